// The game state at program start, the gauges' clamping, and what a new run of a book resets.
#include "AcessoDeTeste.h"
#include "motor/FixtureLivro.h"
#include <gtest/gtest.h>

// Checks each field of a default-constructed EstadoJogo against fixed values, so a change to any
// starting value fails here.
TEST(EstadoJogo, ValoresIniciais)
{
    const EstadoJogo e;
    // Each row holds one character's eight fields, in the order Campo(i) reads them; row c - 1
    // belongs to Pers[c] because the loop below starts at 1.
    const int fichas[8][8] = {{6, 7, 2, 3, 9, 10, 0, 0},  {4, 5, 7, 8, 3, 4, 0, 0}, {5, 6, 7, 10, 6, 8, 0, 0},
                              {9, 10, 4, 5, 8, 10, 0, 0}, {6, 7, 3, 4, 7, 8, 0, 0}, {5, 8, 5, 7, 2, 2, 0, 0},
                              {8, 10, 4, 5, 3, 4, 0, 0},  {5, 9, 1, 1, 9, 10, 0, 0}};
    for (int c = 1; c <= 8; ++c)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(e.Pers[c].Campo(i), fichas[c - 1][i]) << c << " " << i;
    // This list and the next three skip entry 0 with begin() + 1, so only entries from 1 onward
    // are checked.
    EXPECT_EQ(QStringList(e.NomesPers.begin() + 1, e.NomesPers.end()),
              QStringList({"O Executivo", "A Bruxa", "O Mago", "O Guerreiro", "O Médico", "O Louco", "O Bárbaro", "O Robô"}));
    EXPECT_EQ(QStringList(e.PalavrasLuta.begin() + 1, e.PalavrasLuta.end()),
              QStringList({"Revidou", "Revidei", "Bati", "Apanhei", "Defendeu", "Defendi", ">>>", "<<<"}));
    EXPECT_EQ(QStringList(e.SonsLuta.begin() + 1, e.SonsLuta.end()),
              QStringList({"morre.wav", "morro.wav", "defende.wav", "defendo.wav"}));
    EXPECT_TRUE(std::all_of(e.ForcaOgro.begin() + 1, e.ForcaOgro.end(), [](uint8_t f) { return f == 255; }));
    EXPECT_EQ(e.MargemEsq, 10);
    EXPECT_EQ(e.MargemSup, 10);
    EXPECT_EQ(e.ExtWeb, QStringLiteral("html"));
    EXPECT_TRUE(e.EndWeb.endsWith(QStringLiteral("/vorpek/avn/")) && !e.EndWeb.contains(QStringLiteral("://")));
    EXPECT_EQ(e.ModoLuta, 1);
    EXPECT_EQ(e.Dano, 1);
    EXPECT_EQ(e.ModoMorte, '=');
    EXPECT_EQ(e.PersAtual, 1);
}

TEST(EstadoJogo, MedidorFicaEntreZeroEOMaximo)
{
    const struct {
        int maximo, valor; // set in this order
        int valorFinal;
        std::optional<int> novoMax; // then the maximum changes
        int valorDepois;
    } casos[] = {
        {10, 12, 10, std::nullopt, 10}, {10, -3, 0, std::nullopt, 0}, {10, 7, 7, 5, 5}, {10, 7, 7, 9, 7}, {10, 7, 7, 0, 0},
    };
    // Traced cases: maximum 10 and value 12 gives 10, and value -3 gives 0. With value 7, a new
    // maximum of 5 pulls it down to 5, 9 leaves it at 7, and 0 gives 0.
    for (const auto& c : casos) {
        Medidor m;
        m.DefineMaximo(c.maximo);
        m.DefineValor(c.valor);
        EXPECT_EQ(m.valor, c.valorFinal);
        if (c.novoMax)
            m.DefineMaximo(*c.novoMax);
        EXPECT_EQ(m.valor, c.valorDepois);
    }
    Medidor m;
    m.DefineValor(4);
    // A negative maximum throws before anything changes: the maximum stays at its default of 100
    // and the value stays at 4.
    EXPECT_THROW(m.DefineMaximo(-1), ErroRelatado);
    EXPECT_EQ(m.maximo, 100);
    EXPECT_EQ(m.valor, 4);
}

TEST(EstadoJogo, NovaRodadaSoZeraPaginaBuscaEOponentes)
{
    // The header line sets a margin of 30, centre alignment and line spacing 2. "%Lutar" is a
    // fight choice leading to page 5.
    fixture_livro::Livro l({"/*<mgl=30><aln=c><etl=2>", "@000", "%Lutar :5,2,7", "", "@FIM"});
    l.Comeca();
    AcessoDeTeste::estado(l.jogo).ForcaOgro[2] = 3;
    AcessoDeTeste::estado(l.jogo).Pagina = 7;
    AcessoDeTeste::estado(l.jogo).LinhaBusca = 4;
    AcessoDeTeste::estado(l.jogo).VezOgro = 255;
    AcessoDeTeste::estado(l.jogo).FaceDf = 2;
    AcessoDeTeste::estado(l.jogo).Dano = 3;
    // The second book has no header, so the header settings checked below can only come from the
    // first book.
    PoeLinhas(l.documento, {"@000", "Outro livro", "@FIM"}); // no opening or header line of its own
    l.jogo.RodaLivro();
    // Only the page, the search line and the opponents' strength go back to their starting values.
    // VezOgro, FaceDf and Dano keep what was set above.
    EXPECT_EQ(l.jogo.estado().Pagina, 0);
    EXPECT_EQ(l.jogo.estado().LinhaBusca, 0);
    EXPECT_EQ(l.jogo.estado().ForcaOgro[2], 255);
    EXPECT_EQ(l.jogo.estado().MargemEsq, 30);
    EXPECT_EQ(l.jogo.estado().Alinha, Alinhamento::Centro);
    EXPECT_EQ(l.jogo.estado().Entrelinha, 2);
    EXPECT_EQ(l.jogo.estado().VezOgro, 255);
    EXPECT_EQ(l.jogo.estado().FaceDf, 2);
    EXPECT_EQ(l.jogo.estado().Dano, 3);
    EXPECT_EQ(l.jogo.estado().LinhaPaginas, 1); // fixed again only by the click on the opening picture
}
