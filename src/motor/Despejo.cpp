// The game state as one JSON object, read alike by authors, tests and the play tool.
#include "motor/Despejo.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include "motor/Numeros.h"
#include <QJsonArray>

namespace {

// The three numbers of an action, keyed by the same names they have in the game state.
QJsonObject Numeros(const NumerosAcao& n)
{
    return {{"Num1", n.Num1}, {"Num2", n.Num2}, {"Num3", n.Num3}};
}

// A meter goes out with its value, its maximum, its drawn width and whether it shows.
QJsonObject DeMedidor(const Medidor& m)
{
    return {{"valor", m.valor}, {"maximo", m.maximo}, {"largura", m.largura}, {"visivel", m.visivel}};
}

QJsonObject DeRotulo(const Rotulo& r)
{
    return {{"texto", r.texto}, {"visivel", r.visivel}};
}

// The colour is written as hex text by CorHex; the other fields go out as they are.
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

// Reads the game only through its const accessors. Each key is named after the state or panel
// field it holds, so a reader can match the dump to the code.
QJsonObject DespejaJogo(const Jogo& jogo)
{
    const EstadoJogo& e = jogo.estado();
    const Vista& painel = jogo.vista();
    // ForcaOgro is first copied into a vector of int, so DeLista appends each strength as a plain
    // number. ModoMorte goes out as a one-character string.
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
    // Characters 1 to 8 only; slot 0 is skipped. Each character is an array of its
    // FichaPers::NumCampos fields, in the order Campo numbers them.
    QJsonArray pers;
    for (int c = 1; c <= 8; ++c) {
        QJsonArray ficha;
        for (int i = 0; i < FichaPers::NumCampos; ++i)
            ficha.append(e.Pers[c].Campo(i));
        pers.append(ficha);
    }
    o["Pers"] = pers;

    QJsonArray acoes, fontes;
    // The four choices 1 to 4. Each object joins the action's numbers with its button's caption,
    // its visibility and DestAcao. The button fonts go in a parallel array, so fontesAcoes[i]
    // belongs to acoes[i].
    for (int k = 1; k <= 4; ++k) {
        QJsonObject a = Numeros(e.NumAcao[k]);
        a["legenda"] = painel.Escolhas[k].legenda;
        a["visivel"] = painel.Escolhas[k].visivel;
        a["DestAcao"] = e.DestAcao[k];
        acoes.append(a);
        fontes.append(DeFonte(painel.Escolhas[k].fonte));
    }
    o["acoes"] = acoes;
    o["fontesAcoes"] = fontes;
    o["fonte"] = DeFonte(jogo.fonteTela());

    o["Forca"] = DeMedidor(painel.Forca);
    o["Poder"] = DeMedidor(painel.Poder);
    o["Sorte"] = DeMedidor(painel.Sorte);
    o["Ogro"] = DeMedidor(painel.Ogro);

    // Pairs each output key with the panel label it describes, so one loop writes all ten labels
    // the same way.
    const std::pair<const char*, const Rotulo*> rotulos[] = {{"LabTit", &painel.Titulo},     {"LabPag", &painel.Pagina},
                                                             {"LabPer", &painel.Personagem}, {"LabDf", &painel.Defesa},
                                                             {"LabAt", &painel.Ataque},      {"LbnOgro", &painel.NomeOgro},
                                                             {"LbfOgro", &painel.ForcaOgro}, {"Lb2", &painel.LegendaForca},
                                                             {"Lb3", &painel.LegendaPoder},  {"Lb4", &painel.LegendaSorte}};
    for (const auto& [nome, rotulo] : rotulos)
        o[nome] = DeRotulo(*rotulo);

    // The notebook's tab goes out as an int, and its colour as hex.
    o["Abook"] = QJsonObject{{"pagina", int(jogo.aba())}, {"cor", CorHex(jogo.corCaderno())}};
    o["Aber"] = QJsonObject{{"x", jogo.aber().pos.x()},
                            {"y", jogo.aber().pos.y()},
                            {"largura", jogo.aber().imagem.width()},
                            {"altura", jogo.aber().imagem.height()}};
    o["Image2"] = QJsonObject{{"x", painel.Distintivo.x()}, {"y", painel.Distintivo.y()}};
    o["Wb1"] = QJsonObject{{"top", painel.TopoWeb}};
    o["Web1"] = QJsonObject{{"x", painel.AreaWeb.x()},
                            {"y", painel.AreaWeb.y()},
                            {"largura", painel.AreaWeb.width()},
                            {"altura", painel.AreaWeb.height()}};
    o["Muda"] = QJsonObject{{"habilitado", painel.MudaHabilitado}};
    o["BaixandoJogo"] = jogo.baixandoJogo();
    // Only the sheet's size is dumped, never its pixels.
    o["Image8"] = QJsonObject{{"largura", jogo.folha().width()}, {"altura", jogo.folha().height()}};
    o["dados"] = QJsonObject{{"DadoAt", painel.DadoAtVisivel},
                             {"DadoDf", painel.DadoDfVisivel},
                             {"corLabAt", CorHex(painel.Ataque.cor)},
                             {"corLabDf", CorHex(painel.Defesa.cor)}};

    const Variaveis& v = jogo.variaveis();
    // The seven variables go out as decimal strings rather than numbers, under the Label keys
    // listed here.
    o["variaveis"] = QJsonObject{{"Label2", QString::number(v.ForcaMax)},  {"Label4", QString::number(v.ForcaAtual)},
                                 {"Label6", QString::number(v.PoderMax)},  {"Label8", QString::number(v.PoderAtual)},
                                 {"Label10", QString::number(v.SorteMax)}, {"Label12", QString::number(v.SorteAtual)},
                                 {"Label14", QString::number(v.Sorteado)}};
    return o;
}

// Sound events stay in the order they were recorded. Player 1 becomes "Toca" and any other value
// "Toca2"; a play becomes "toca" and anything else "fecha".
QJsonObject DespejaMundo(const MundoGravador& mundo)
{
    QJsonArray sons;
    for (const auto& s : mundo.sons)
        sons.append(QJsonObject{
            {"jogador", s.jogador == 1 ? "Toca" : "Toca2"}, {"acao", s.toca ? "toca" : "fecha"}, {"arquivo", s.arquivo}});
    // The pause count is turned into a double, since a JSON number is a double.
    return {{"sons", sons},
            {"navegacoes", QJsonArray::fromStringList(mundo.navegacoes)},
            {"pausas_ms", double(mundo.pausasMs)},
            {"sorteios", mundo.sorteios}};
}

// Keeps the list's order. The date is ISO 8601 text, the thumbnail is reduced to its width and
// height, and a damaged save is still listed, with its flag set.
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
