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
    return {{"nome", f.nome}, {"pontos", f.pontos}, {"cor", CorHex(f.cor)}, {"negrito", f.negrito},
            {"italico", f.italico}};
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
        a["legenda"] = jogo.Acoes[k].legenda;
        a["visivel"] = jogo.Acoes[k].visivel;
        a["DestAcao"] = e.DestAcao[k];
        acoes.append(a);
        fontes.append(DeFonte(jogo.Acoes[k].fonte));
    }
    o["acoes"] = acoes;
    o["fontesAcoes"] = fontes;
    o["fonte"] = DeFonte(jogo.FonteTela);

    o["Forca"] = DeMedidor(jogo.Forca);
    o["Poder"] = DeMedidor(jogo.Poder);
    o["Sorte"] = DeMedidor(jogo.Sorte);
    o["Ogro"] = DeMedidor(jogo.Ogro);

    const std::pair<const char*, const Rotulo*> rotulos[] = {
        {"LabTit", &jogo.RotuloTitulo}, {"LabPag", &jogo.RotuloPagina},   {"LabPer", &jogo.RotuloPersonagem},   {"LabDf", &jogo.RotuloDefesa},
        {"LabAt", &jogo.RotuloAtaque},   {"LbnOgro", &jogo.RotuloNomeOgro}, {"LbfOgro", &jogo.RotuloForcaOgro}, {"Lb2", &jogo.LegendaForca},
        {"Lb3", &jogo.LegendaPoder},       {"Lb4", &jogo.LegendaSorte}};
    for (const auto& [nome, rotulo] : rotulos)
        o[nome] = DeRotulo(*rotulo);

    o["Abook"] = QJsonObject{{"pagina", int(jogo.Caderno.pagina)}, {"cor", CorHex(jogo.Caderno.cor)}};
    o["Aber"] = QJsonObject{{"x", jogo.Aber.pos.x()},
                            {"y", jogo.Aber.pos.y()},
                            {"largura", jogo.Aber.imagem.width()},
                            {"altura", jogo.Aber.imagem.height()}};
    o["Image2"] = QJsonObject{{"x", jogo.Distintivo.x()}, {"y", jogo.Distintivo.y()}};
    o["Wb1"] = QJsonObject{{"top", jogo.TopoWeb}};
    o["Web1"] = QJsonObject{{"x", jogo.AreaWeb.x()}, {"y", jogo.AreaWeb.y()}, {"largura", jogo.AreaWeb.width()},
                            {"altura", jogo.AreaWeb.height()}};
    o["Muda"] = QJsonObject{{"habilitado", jogo.MudaHabilitado}};
    o["BaixandoJogo"] = jogo.BaixandoJogo;
    o["Image8"] = QJsonObject{{"largura", jogo.Folha.width()}, {"altura", jogo.Folha.height()}};
    o["dados"] = QJsonObject{{"DadoAt", jogo.DadoAtVisivel}, {"DadoDf", jogo.DadoDfVisivel},
                             {"corLabAt", CorHex(jogo.RotuloAtaque.cor)}, {"corLabDf", CorHex(jogo.RotuloDefesa.cor)}};

    const Variaveis& v = jogo.Vars;
    o["variaveis"] = QJsonObject{{"Label2", QString::number(v.ForcaMax)},   {"Label4", QString::number(v.ForcaAtual)},
                                 {"Label6", QString::number(v.PoderMax)},   {"Label8", QString::number(v.PoderAtual)},
                                 {"Label10", QString::number(v.SorteMax)},  {"Label12", QString::number(v.SorteAtual)},
                                 {"Label14", QString::number(v.Sorteado)}};
    return o;
}

QJsonObject DespejaMundo(const MundoGravador& mundo)
{
    QJsonArray sons;
    for (const auto& s : mundo.sons)
        sons.append(QJsonObject{{"jogador", s.jogador == 1 ? "Toca" : "Toca2"},
                                {"acao", s.toca ? "toca" : "fecha"},
                                {"arquivo", s.arquivo}});
    return {{"sons", sons},
            {"navegacoes", QJsonArray::fromStringList(mundo.navegacoes)},
            {"pausas_ms", double(mundo.pausasMs)},
            {"sorteios", mundo.sorteios}};
}
