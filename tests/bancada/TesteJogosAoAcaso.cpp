// The random play-tester: what it counts, when it stops, and that a seed repeats a run.
#include "bancada/JogosAoAcaso.h"
#include "motor/Despejo.h"
#include "motor/FixtureLivro.h"
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <numeric>

using fixture_livro::Livro;

namespace {

// Page 0 carries `pagina0`; the force is 1 of 1, so one hit kills; 999 and every page in
// `outras` follow.
QStringList Montado(const QStringList& pagina0, const QStringList& outras = {})
{
    QStringList l{QStringLiteral("/*<aln=e><ndf=arial><sze=14><frc*1><frc=1><pts=1>"), QStringLiteral("@000")};
    l << pagina0 << QString() << outras;
    l << QStringLiteral("@999") << QStringLiteral("Morreu.") << QStringLiteral("/Voltar :0") << QString()
      << QStringLiteral("@FIM");
    return l;
}

RelatorioJogos Joga(const QStringList& linhas, int jogos, uint32_t semente = 11)
{
    Livro l(linhas);
    return JogaAoAcaso(l.texto, QDir::tempPath() + QStringLiteral("/quelar-sem-pasta/"), jogos, semente);
}

int Soma(const std::map<int, int>& m)
{
    return std::accumulate(m.begin(), m.end(), 0, [](int s, const auto& par) { return s + par.second; });
}

} // namespace

TEST(JogosAoAcaso, LutaAteVencerOuMorrer)
{
    const RelatorioJogos r = Joga(Montado({"Um ogro!", "%Lutar :1"}, {"@001", "Venceu.", "/Ficar :1", ""}), 300);
    EXPECT_EQ(r.jogos, 300);
    // Every game ends on the won page (whose only choice stays there) or on the death page.
    EXPECT_EQ(r.finais.size(), 2u);
    EXPECT_EQ(Soma(r.finais), 300);
    const RelatorioJogos::Luta& luta = r.lutas.at(0);
    EXPECT_EQ(luta.lutas, 300);
    EXPECT_EQ(luta.vitorias, r.finais.at(1));
    EXPECT_EQ(r.finais.at(999), 300 - luta.vitorias);
    EXPECT_GT(luta.vitorias, 0);
    EXPECT_LT(luta.vitorias, 300);
    // A won fight leaves the single point of força.
    EXPECT_DOUBLE_EQ(luta.ForcaMedia(), double(luta.vitorias) / luta.lutas);
    EXPECT_EQ(r.alcancadas, (std::set<int>{0, 1, 999}));
    EXPECT_TRUE(r.nunca.isEmpty());
    EXPECT_GT(r.pausasMs, 0);
}

TEST(JogosAoAcaso, TesteDeDadoContaCadaSaida)
{
    const RelatorioJogos r = Joga(
        Montado({"Sorte!", "?Tentar :2,3,2"}, {"@002", "A.", "/Fica :2", "", "@003", "B.", "/Fica :3", ""}), 200);
    const std::map<int, int>& saidas = r.testes.at(0);
    EXPECT_EQ(saidas.size(), 2u); // faces 0 and 2 both lead to page 2
    EXPECT_EQ(Soma(saidas), 200);
    EXPECT_EQ(r.finais.at(2), saidas.at(2));
    EXPECT_EQ(r.finais.at(3), saidas.at(3));
    EXPECT_EQ(r.nunca, QList<int>{999});
}

TEST(JogosAoAcaso, ParaNaRepeticaoENoLimiteDeCliques)
{
    // A choice back to page 0 would make an end of the book: these go round between 1 and 2.
    const RelatorioJogos voltas = Joga(
        Montado({"Ida.", "/Ir :1"}, {"@001", "Ida.", "/Ir :2", "", "@002", "Volta.", "/Voltar :1", ""}), 3);
    EXPECT_EQ(voltas.paradosPorRepeticao, 3);
    EXPECT_TRUE(voltas.finais.empty());

    // A choice to a missing page presents nothing: only the click limit stops the game.
    const RelatorioJogos nada = Joga(Montado({"Parado.", "/Ir :5"}), 2);
    EXPECT_EQ(nada.paradosPorCliques, 2);
    EXPECT_EQ(nada.alcancadas, std::set<int>{0});
}

TEST(JogosAoAcaso, ErrosRelatadosComSuaLinha)
{
    const RelatorioJogos r = Joga(Montado({"Texto <sze=abc>.", "/Fim :999"}), 4);
    ASSERT_EQ(r.erros.size(), 1);
    EXPECT_EQ(r.erros[0].linha + 1, 3);
    EXPECT_EQ(r.erros[0].texto, QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_EQ(r.erros[0].vezes, 4);
    // The page stopped before its choices: the game has no way on there.
    EXPECT_EQ(r.finais.at(0), 4);
}

TEST(JogosAoAcaso, SaltosSemFimNaoSaoJogados)
{
    const RelatorioJogos r = Joga(Montado({"x", "/Ir :5"}, {"@005 rnd=1,0,5", "y", "/v :0", ""}), 5);
    EXPECT_EQ(r.jogos, 0);
    EXPECT_FALSE(r.recusa.isEmpty());
}

TEST(JogosAoAcaso, MesmaSementeMesmoRelatorioEmJsonComAsChavesCombinadas)
{
    const QString aventura = QStringLiteral(QUELAR_FIXTURES "/../assets/exemplos/caverna/");
    QTextDocument documento;
    ASSERT_TRUE(CarregaLivro(aventura + QStringLiteral("caverna.txt"), documento));
    TextoLivro texto(&documento);
    const QJsonObject a = RelatorioEmJson(JogaAoAcaso(texto, aventura, 150, 42));
    const QJsonObject b = RelatorioEmJson(JogaAoAcaso(texto, aventura, 150, 42));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.keys(), QStringList({"erros", "finais", "jogos", "lutas", "paginas_alcancadas", "paginas_nunca", "testes"}));
    EXPECT_EQ(a["jogos"].toInt(), 150);
    const QJsonObject grumbo = a["lutas"]["16"].toObject();
    EXPECT_EQ(grumbo.keys(), QStringList({"forca_media", "lutas", "vitorias"}));
    EXPECT_GT(grumbo["lutas"].toInt(), 0);
    EXPECT_TRUE(a["testes"]["11"].toObject().contains("12"));
    EXPECT_EQ(a["paginas_alcancadas"].toArray().size() + a["paginas_nunca"].toArray().size(), 27);
}

TEST(JogosAoAcaso, EnsaioMedeComoOJogoSemPintar)
{
    // The same game twice, with the same draws and clicks: painted, and rehearsed.
    const QString pasta = QStringLiteral(QUELAR_FIXTURES "/../assets/exemplos/caverna/");
    QTextDocument documento;
    ASSERT_TRUE(CarregaLivro(pasta + QStringLiteral("caverna.txt"), documento));
    TextoLivro texto(&documento);
    MundoGravador mundoPintado, mundoEnsaiado;
    mundoPintado.DefineSemente(5);
    mundoEnsaiado.DefineSemente(5);
    Jogo pintado(texto, mundoPintado), ensaiado(texto, mundoEnsaiado);
    Ensaio ensaio;
    ensaiado.Ensaia(ensaio);
    for (Jogo* j : {&pintado, &ensaiado}) {
        j->MudaDirJogo(pasta);
        j->RodaLivro();
        j->ComecaJogo();
    }
    for (int clique = 0; clique < 40; ++clique) {
        EXPECT_EQ(DespejaJogo(pintado), DespejaJogo(ensaiado)) << clique;
        EXPECT_EQ(DespejaMundo(mundoPintado), DespejaMundo(mundoEnsaiado)) << clique;
        EXPECT_NE(pintado.telao().imagem, ensaiado.telao().imagem) << clique; // only the painted one has text
        int k = 1;
        while (k < 4 && !pintado.vista().Escolhas[k].visivel)
            ++k;
        pintado.Escolhe(k);
        ensaiado.Escolhe(k);
    }
    EXPECT_GT(ensaio.figuras.size(), 0);
}
