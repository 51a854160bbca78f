// The game state as one JSON object, read alike by authors, tests and the play tool.
#include "motor/Despejo.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include "motor/Numeros.h"
#include <QJsonArray>

namespace {

QJsonObject Numeros(const NumerosAcao& n)
{
    return {{"Num1", n.Num1}, {"Num2", n.Num2}, {"Num3", n.Num3}};
}

QJsonObject DeMedidor(const Medidor& m)
{
    return {{"valor", m.valor}, {"maximo", m.maximo}, {"largura", m.largura}, {"visivel", m.visivel}};
}

QJsonObject DeRotulo(const Rotulo& r)
{
    return {{"texto", r.texto}, {"visivel", r.visivel}};
}

QJsonObject DeFonte(const Fonte& f)
{
    return {{"nome", f.nome}, {"pontos", f.pontos}, {"cor", CorHex(f.cor)}, {"negrito", f.negrito}, {"italico", f.italico}};
}

template <typename T>
QJsonArray DeLista(const T& lista, int primeiro)
{
    QJsonArray a;
    for (size_t i = size_t(primeiro); i < lista.size(); ++i)
        a.append(lista[i]);
    return a;
}

} // namespace

QJsonObject DespejaJogo(const Jogo& jogo)
{
    const EstadoJogo& e = jogo.Estado;
    QJsonObject o{
        {"Pagina", e.Pagina},
        {"LinhaBusca", e.LinhaBusca},
        {"LinhaPaginas", e.LinhaPaginas},
        {"LinhaVarre", e.LinhaVarre},
        {"CanetaX", e.CanetaX},
        {"CanetaY", e.CanetaY},
        {"Alinha", int(e.Alinha)},
        {"MargemEsq", e.MargemEsq},
        {"MargemSup", e.MargemSup},
        {"Entrelinha", e.Entrelinha},
        {"EndWeb", e.EndWeb},
        {"ExtWeb", e.ExtWeb},
        {"DeslocWeb", e.DeslocWeb},
        {"ModoMorte", QString(QChar(e.ModoMorte))},
        {"Dano", e.Dano},
        {"ModoLuta", e.ModoLuta},
        {"VezOgro", e.VezOgro},
        {"DadoRola", e.DadoRola},
        {"FaceAt", e.FaceAt},
        {"FaceDf", e.FaceDf},
        {"SorteAjuda", e.SorteAjuda},
        {"PoderAjuda", e.PoderAjuda},
        {"PersAtual", e.PersAtual},
        {"ForcaOgro", DeLista(std::vector<int>(e.ForcaOgro.begin(), e.ForcaOgro.end()), 1)},
        {"NomesPers", DeLista(e.NomesPers, 1)},
        {"PalavrasLuta", DeLista(e.PalavrasLuta, 1)},
        {"SonsLuta", DeLista(e.SonsLuta, 1)},
        {"NumAtivo", Numeros(e.NumAtivo)},
    };
    QJsonArray pers;
    for (int c = 1; c <= 8; ++c) {
        QJsonArray ficha;
        for (int i = 0; i < FichaPers::NumCampos; ++i)
            ficha.append(e.Pers[c].Campo(i));
        pers.append(ficha);
    }
    o["Pers"] = pers;

    QJsonArray acoes, fontes;
    for (int k = 1; k <= 4; ++k) {
        QJsonObject a = Numeros(e.NumAcao[k]);
        a["legenda"] = jogo.painel.Escolhas[k].legenda;
        a["visivel"] = jogo.painel.Escolhas[k].visivel;
        a["DestAcao"] = e.DestAcao[k];
        acoes.append(a);
        fontes.append(DeFonte(jogo.painel.Escolhas[k].fonte));
    }
    o["acoes"] = acoes;
    o["fontesAcoes"] = fontes;
    o["fonte"] = DeFonte(jogo.FonteTela);

    o["Forca"] = DeMedidor(jogo.painel.Forca);
    o["Poder"] = DeMedidor(jogo.painel.Poder);
    o["Sorte"] = DeMedidor(jogo.painel.Sorte);
    o["Ogro"] = DeMedidor(jogo.painel.Ogro);

    const std::pair<const char*, const Rotulo*> rotulos[] = {
        {"LabTit", &jogo.painel.Titulo},     {"LabPag", &jogo.painel.Pagina},    {"LabPer", &jogo.painel.Personagem},
        {"LabDf", &jogo.painel.Defesa},      {"LabAt", &jogo.painel.Ataque},     {"LbnOgro", &jogo.painel.NomeOgro},
        {"LbfOgro", &jogo.painel.ForcaOgro}, {"Lb2", &jogo.painel.LegendaForca}, {"Lb3", &jogo.painel.LegendaPoder},
        {"Lb4", &jogo.painel.LegendaSorte}};
    for (const auto& [nome, rotulo] : rotulos)
        o[nome] = DeRotulo(*rotulo);

    o["Abook"] = QJsonObject{{"pagina", int(jogo.Caderno.pagina)}, {"cor", CorHex(jogo.Caderno.cor)}};
    o["Aber"] = QJsonObject{{"x", jogo.Aber.pos.x()},
                            {"y", jogo.Aber.pos.y()},
                            {"largura", jogo.Aber.imagem.width()},
                            {"altura", jogo.Aber.imagem.height()}};
    o["Image2"] = QJsonObject{{"x", jogo.painel.Distintivo.x()}, {"y", jogo.painel.Distintivo.y()}};
    o["Wb1"] = QJsonObject{{"top", jogo.painel.TopoWeb}};
    o["Web1"] = QJsonObject{{"x", jogo.painel.AreaWeb.x()},
                            {"y", jogo.painel.AreaWeb.y()},
                            {"largura", jogo.painel.AreaWeb.width()},
                            {"altura", jogo.painel.AreaWeb.height()}};
    o["Muda"] = QJsonObject{{"habilitado", jogo.painel.MudaHabilitado}};
    o["BaixandoJogo"] = jogo.BaixandoJogo;
    o["Image8"] = QJsonObject{{"largura", jogo.Folha.width()}, {"altura", jogo.Folha.height()}};
    o["dados"] = QJsonObject{{"DadoAt", jogo.painel.DadoAtVisivel},
                             {"DadoDf", jogo.painel.DadoDfVisivel},
                             {"corLabAt", CorHex(jogo.painel.Ataque.cor)},
                             {"corLabDf", CorHex(jogo.painel.Defesa.cor)}};

    const Variaveis& v = jogo.Vars;
    o["variaveis"] = QJsonObject{{"Label2", QString::number(v.ForcaMax)},  {"Label4", QString::number(v.ForcaAtual)},
                                 {"Label6", QString::number(v.PoderMax)},  {"Label8", QString::number(v.PoderAtual)},
                                 {"Label10", QString::number(v.SorteMax)}, {"Label12", QString::number(v.SorteAtual)},
                                 {"Label14", QString::number(v.Sorteado)}};
    return o;
}

QJsonObject DespejaMundo(const MundoGravador& mundo)
{
    QJsonArray sons;
    for (const auto& s : mundo.sons)
        sons.append(QJsonObject{
            {"jogador", s.jogador == 1 ? "Toca" : "Toca2"}, {"acao", s.toca ? "toca" : "fecha"}, {"arquivo", s.arquivo}});
    return {{"sons", sons},
            {"navegacoes", QJsonArray::fromStringList(mundo.navegacoes)},
            {"pausas_ms", double(mundo.pausasMs)},
            {"sorteios", mundo.sorteios}};
}

QJsonArray DespejaSalvos(const QList<SalvoComNome>& salvos)
{
    QJsonArray lista;
    for (const SalvoComNome& s : salvos)
        lista.append(QJsonObject{{"nome", s.nome},
                                 {"pers", s.pers},
                                 {"nomePers", s.nomePers},
                                 {"pagina", s.pagina},
                                 {"data", s.data.toString(Qt::ISODate)},
                                 {"miniatura", QJsonObject{{"largura", s.miniatura.width()}, {"altura", s.miniatura.height()}}},
                                 {"danificado", s.danificado}});
    return lista;
}
