// The section numbers: the numbering file read, the shuffle's rules on a large made-up book, the
// numbers kept from one edition to the next, pins, and draws as tables for real dice.
#include "edicao/Dados.h"
#include "edicao/Numeracao.h"
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// A book of `n` pages, each leading to up to four pages drawn from `semente`.
GrafoSecoes Grafo(int n, uint32_t semente)
{
    // A fixed seed gives the same graph on every run.
    std::mt19937 g(semente);
    GrafoSecoes grafo;
    for (int p = 0; p < n; ++p)
        grafo.paginas << p;
    // The bound is drawn anew on each pass, yet 1 + g() % 4 never exceeds 4, so each page gets one
    // to four destinations, which may repeat or point back to itself.
    for (int p = 0; p < n; ++p)
        for (int k = 0; k < 1 + int(g() % 4); ++k)
            grafo.destinos[p] << int(g() % n);
    return grafo;
}

void ConfereNumeros(const GrafoSecoes& grafo, const Numeracao& n)
{
    // Every page has a section, page 0 is section 1, no section is given twice, and the smallest
    // is 1; gaps between numbers are not checked.
    ASSERT_EQ(n.secaoDe.size(), size_t(grafo.paginas.size()));
    EXPECT_EQ(n.secaoDe.at(0), 1);
    std::set<int> vistos;
    // insert's second member is false when the number was already in the set.
    for (const auto& [pagina, secao] : n.secaoDe)
        EXPECT_TRUE(vistos.insert(secao).second) << "a seção " << secao << " foi dada duas vezes";
    EXPECT_EQ(*vistos.begin(), 1);
}

struct CasoArquivo {
    const char* nome;
    QByteArray bytes;
    std::map<int, int> secoes;
    QString erro; // the start of the only error, or empty
};

class NumeracaoArquivo : public testing::TestWithParam<CasoArquivo> {};

TEST_P(NumeracaoArquivo, LeOuRecusaCadaLinha)
{
    const CasoArquivo& c = GetParam();
    const ArquivoNumeracao a = LeNumeracao(c.bytes);
    EXPECT_EQ(a.secoes, c.secoes);
    if (c.erro.isEmpty()) {
        EXPECT_TRUE(a.erros.isEmpty()) << a.erros.join(u'\n').toStdString();
    } else {
        // An expected error allows exactly one message and checks only its start.
        ASSERT_EQ(a.erros.size(), 1);
        EXPECT_TRUE(a.erros[0].startsWith(c.erro)) << a.erros[0].toStdString();
    }
}

// Spaces around both numbers and "\r\n" endings are accepted, and "#" lines and blank lines are
// skipped. A bad line is reported while the good lines before it are kept, and 1000 is refused
// with the form message rather than a range one. Page 0 and section 1 belong only to each other,
// and on a repeated page or section the first line stands.
INSTANTIATE_TEST_SUITE_P(
    Numeracao, NumeracaoArquivo,
    testing::Values(
        CasoArquivo{"linhas", "0=1\n12=40\r\n 7 = 3 \n", {{0, 1}, {12, 40}, {7, 3}}, {}},
        CasoArquivo{"comentarios", "# fixas\n\n5=9\n", {{5, 9}}, {}},
        CasoArquivo{"forma", "5=9\nabc\n", {{5, 9}}, QStringLiteral("linha 2: \"abc\" não é PAGINA=SECAO")},
        CasoArquivo{"pagina_grande", "1000=5\n", {}, QStringLiteral("linha 1: \"1000=5\" não é PAGINA=SECAO")},
        CasoArquivo{"secao_zero", "4=0\n", {}, QStringLiteral("linha 1: a seção 0 não existe")},
        CasoArquivo{"pagina_zero", "0=7\n", {}, QStringLiteral("linha 1: a página 0 é sempre a seção 1")},
        CasoArquivo{"secao_um", "3=1\n", {}, QStringLiteral("linha 1: a seção 1 é sempre a página 0")},
        CasoArquivo{"pagina_duas_vezes", "3=5\n3=6\n", {{3, 5}}, QStringLiteral("linha 2: a página 3 já tem a seção 5")},
        CasoArquivo{"secao_duas_vezes", "3=5\n4=5\n", {{3, 5}}, QStringLiteral("linha 2: a seção 5 já é da página 3")}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Numeracao, ArquivoEscritoLidoDeVolta)
{
    // Page 999 may take section 2, and the comment line comes back alongside the numbers.
    const std::map<int, int> secoes{{0, 1}, {3, 17}, {999, 2}};
    const ArquivoNumeracao a = LeNumeracao(EscreveNumeracao(secoes, {QStringLiteral("# minhas")}));
    EXPECT_EQ(a.secoes, secoes);
    EXPECT_EQ(a.comentarios, QStringList{QStringLiteral("# minhas")});
}

TEST(Numeracao, SorteioDeUmLivroGrandeCumpreAsRegras)
{
    // 600 pages built with seed 11, numbered with seed 42 and nothing kept.
    const GrafoSecoes grafo = Grafo(600, 11);
    const Numeracao n = Numera(grafo, {}, 42);
    ConfereNumeros(grafo, n);
    EXPECT_TRUE(n.avisos.isEmpty()) << n.avisos.mid(0, 3).join(u'\n').toStdString();
    EXPECT_EQ(QuebrasDasRegras(grafo, n.secaoDe), QStringList());
    // The numbering depends only on the graph, the kept numbers and the seed: the same seed gives
    // the same result, and seed 43 gives a different one.
    EXPECT_EQ(Numera(grafo, {}, 42).secaoDe, n.secaoDe) << "a mesma semente dá a mesma numeração";
    EXPECT_NE(Numera(grafo, {}, 43).secaoDe, n.secaoDe);
}

TEST(Numeracao, SegundaEdicaoComPaginaNovaGuardaOsNumeros)
{
    GrafoSecoes grafo = Grafo(80, 5);
    // The 80 pages take sections 1 to 80. The new page 500, led to from page 7, gets 81, and every
    // earlier page keeps its number although the seed changes to 2.
    const Numeracao primeira = Numera(grafo, {}, 1);
    grafo.paginas << 500;
    grafo.destinos[7] << 500;
    const Numeracao segunda = Numera(grafo, primeira.secaoDe, 2);
    ConfereNumeros(grafo, segunda);
    for (const auto& [pagina, secao] : primeira.secaoDe)
        EXPECT_EQ(segunda.secaoDe.at(pagina), secao) << "página " << pagina;
    EXPECT_EQ(segunda.secaoDe.at(500), 81);
}

TEST(Numeracao, PaginaFixadaFicaOndeOAutorPos)
{
    const GrafoSecoes grafo = Grafo(50, 9);
    // Page 10 is pinned to 50, the top of 50 sections, and page 20 to 2, next to page 0's fixed 1.
    const Numeracao n = Numera(grafo, {{10, 50}, {20, 2}}, 3);
    ConfereNumeros(grafo, n);
    EXPECT_EQ(n.secaoDe.at(10), 50);
    EXPECT_EQ(n.secaoDe.at(20), 2);
}

TEST(Numeracao, PaginaTiradaLiberaONumero)
{
    GrafoSecoes grafo = Grafo(30, 4);
    const Numeracao primeira = Numera(grafo, {}, 8);
    const int livre = primeira.secaoDe.at(29);
    // Page 29 is the last of pages 0 to 29. It is dropped with its entry and every link to it, and
    // page 40 is added behind page 3.
    grafo.paginas.removeLast();
    for (auto& [p, destinos] : grafo.destinos)
        destinos.removeAll(29);
    grafo.destinos.erase(29);
    grafo.paginas << 40;
    grafo.destinos[3] << 40;
    const Numeracao segunda = Numera(grafo, primeira.secaoDe, 8);
    // With the same seed and the old numbers kept, the one freed number goes to the new page.
    EXPECT_EQ(segunda.secaoDe.at(40), livre);
    EXPECT_TRUE(segunda.avisos.contains(QStringLiteral("a página 29 não está mais na edição: a seção %1 fica livre").arg(livre)));
}

TEST(Numeracao, LivroPequenoDizOndeAsRegrasNaoCabem)
{
    GrafoSecoes grafo;
    // Three pages, with page 0 leading to both others: sections 1 to 3 leave the rules no room, so
    // numbering still completes but warns, and the first warning names section 1.
    grafo.paginas = {0, 1, 2};
    grafo.destinos[0] = {1, 2};
    const Numeracao n = Numera(grafo, {}, 1);
    ConfereNumeros(grafo, n);
    ASSERT_FALSE(n.avisos.isEmpty());
    EXPECT_TRUE(n.avisos[0].startsWith(QStringLiteral("a seção 1 manda para a seção ")));
    EXPECT_TRUE(n.avisos[0].endsWith(QStringLiteral("não deixam outro arranjo")));
}

struct CasoDado {
    const char* nome;
    int n;
    QList<int> destinos; // by draw; -1 stays
    QStringList faces;
    QList<int> linhas;
    bool doisDados, aproximada;
};

class TabelaDeDados : public testing::TestWithParam<CasoDado> {};

TEST_P(TabelaDeDados, CadaSorteioNumaLinha)
{
    const CasoDado& c = GetParam();
    // The lambda gives the destination of draw r, counted from 0 to n-1.
    const TabelaDado t = TabelaDeSorteio(c.n, [&](int r) { return c.destinos[r]; });
    QStringList faces;
    QList<int> linhas;
    for (const auto& [f, d] : t.linhas) {
        faces << f;
        linhas << d;
    }
    EXPECT_EQ(faces, c.faces);
    EXPECT_EQ(linhas, c.linhas);
    EXPECT_EQ(t.doisDados, c.doisDados);
    EXPECT_EQ(t.aproximada, c.aproximada);
}

constexpr int DeNovo = TabelaDado::RolaDeNovo;

// Three draws share one die at two faces each. Four draws get 1, 2, 3–4, and the leftover 5–6
// means roll again. Draws that all stay give no table. Ten and forty draws move to two dice, and
// forty draws with one destination are expected as a single approximate line, 1–36.
INSTANTIATE_TEST_SUITE_P(
    Dados, TabelaDeDados,
    testing::Values(
        CasoDado{"tres_faces", 3, {30, 31, 32}, {"1–2", "3–4", "5–6"}, {30, 31, 32}, false, false},
        CasoDado{"um_em_tres", 3, {5, -1, -1}, {"1–2", "3–6"}, {5, -1}, false, false},
        CasoDado{"quatro", 4, {-1, 9, -1, -1}, {"1", "2", "3–4", "5–6"}, {-1, 9, -1, DeNovo}, false, false},
        CasoDado{"nunca", 2, {-1, -1}, {}, {}, false, false},
        CasoDado{"dez", 10, {7, 7, 7, -1, -1, -1, -1, -1, -1, -1}, {"1–9", "10–30", "31–36"}, {7, -1, DeNovo}, true, false},
        CasoDado{"quarenta", 40, QList<int>(40, 3), {"1–36"}, {3}, true, true}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
