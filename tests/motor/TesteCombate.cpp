// Dice and fights: exchanges, opponents, death pages, helps, dice tests and the animation's pauses.
#include "AcessoDeTeste.h"
#include "motor/Erro.h"
#include "motor/FixtureLivro.h"
#include "motor/LivroDeLuta.h"
#include <algorithm>
#include <gtest/gtest.h>

using fixture_livro::Livro;
using fixture_livro::Modo;

namespace {

// Counts the recorded pauses that last exactly ms milliseconds. The tables below expect a set
// number of 350 ms and 400 ms pauses for each exchange.
int Conta(const std::vector<int>& pausas, int ms)
{
    return int(std::count(pausas.begin(), pausas.end(), ms));
}

// One scripted exchange: the draws that drive it, and what it must leave behind (page, whose turn
// it is, the player's strength, the sounds played, the one-die label and the pause counts).
struct Troca {
    const char* nome;
    std::vector<int> sorteios; // from faces 0: 2 gives the player's roll face 1, 0 face 2, 1 face 0
    int pagina;
    // In the table this is 255 in every row where the opponent rolls last, and 0 otherwise.
    int vezOgro;
    int forca;
    QStringList sons;
    const char* palavra; // what one-die mode leaves in `RotuloDefesa`
    // Decides which of the two-dice labels must end white and which must end in 0x000080.
    bool ogroRolaPorUltimo;
    int pausas350, pausas400;
};

// Example: "JogadorAcerta" uses one draw of 2, so the player's roll lands on face 1 (a hit). The
// game goes to page 10, strength stays 6, only "morre.wav" plays, and there are two 350 ms pauses.
// In "OgroAcertaEAtacaDeNovo" the hit costs one strength, so 6 drops to 5.
const Troca Trocas[] = {
    {"JogadorAcerta", {2}, 10, 0, 6, {"morre.wav"}, "Bati", false, 2, 0},
    {"OgroDefende", {0}, 0, 0, 6, {"defende.wav"}, "Defendeu", false, 2, 0},
    {"OgroRevidaJogadorDefende", {1, 2}, 0, 255, 6, {"defende.wav", "defendo.wav"}, "Defendi", true, 5, 1},
    // Hit once (face 1), then the opponent attacks again and the player parries.
    {"OgroAcertaEAtacaDeNovo", {1, 1, 1}, 0, 255, 5, {"defende.wav", "morro.wav", "defendo.wav"}, "Defendi", true, 7, 1},
    {"JogadorRevidaEAcerta", {1, 0, 2}, 10, 0, 6, {"defende.wav", "defendo.wav", "morre.wav"}, "Bati", false, 8, 2},
};

// The parameter is the fight mode, 1 or 2, which is written into the book's "<std%1>" tag.
class TrocaDeLuta : public ::testing::TestWithParam<int> {};
// Played straight, and through a save and a load after every step.
class Luta : public ::testing::TestWithParam<Modo> {};
class TesteDado : public ::testing::TestWithParam<Modo> {};
class RitmoDosDados : public ::testing::TestWithParam<Modo> {};

TEST_P(TrocaDeLuta, CadaRamoEmCadaModo)
{
    const int modo = GetParam();
    for (const Troca& t : Trocas) {
        SCOPED_TRACE(t.nome);
        // Each row gets a fresh book, so no state from the previous exchange carries over.
        Livro l(LivroDeLuta(QStringLiteral("/*<std%1>").arg(modo)));
        l.Comeca();
        // The draws must be queued before the choice, because choice 1 starts the exchange at
        // once.
        l.mundo.DefineSorteios(t.sorteios);
        l.jogo.Escolhe(1);

        const EstadoJogo& e = l.jogo.estado();
        EXPECT_EQ(e.Pagina, t.pagina);
        EXPECT_EQ(e.VezOgro, t.vezOgro);
        EXPECT_EQ(l.jogo.vista().Forca.valor, t.forca);
        EXPECT_EQ(l.jogo.variaveis().ForcaAtual, t.forca);
        EXPECT_EQ(l.SonsTocados(), t.sons);
        // Every listed draw is used, and no more, so the row's script is followed exactly.
        EXPECT_EQ(l.mundo.sorteios, int(t.sorteios.size()));
        EXPECT_EQ(Conta(l.mundo.pausas, 350), t.pausas350);
        EXPECT_EQ(Conta(l.mundo.pausas, 400), t.pausas400);
        // The cursor is hidden once during the exchange and is visible again afterwards.
        EXPECT_EQ(l.mundo.cursorEscondido, 1);
        EXPECT_TRUE(l.mundo.cursorVisivel);
        // One-die mode writes the word from the table into the defence label. Two-die mode shows
        // ">>>" instead, and the two label colours show which die rolled last.
        if (modo == 1) {
            EXPECT_EQ(l.jogo.vista().Defesa.texto, QString::fromUtf8(t.palavra));
            EXPECT_EQ(l.jogo.vista().Defesa.cor, 0x000080u);
            if (!t.ogroRolaPorUltimo) {
                EXPECT_EQ(e.FaceAt, e.FaceDf); // the single die's result is the attack's
            }
        } else {
            EXPECT_EQ(l.jogo.vista().Defesa.texto, QStringLiteral(">>>"));
            EXPECT_EQ(l.jogo.vista().Defesa.cor, t.ogroRolaPorUltimo ? 0xFFFFFFu : 0x000080u);
            EXPECT_EQ(l.jogo.vista().Ataque.cor, t.ogroRolaPorUltimo ? 0x000080u : 0xFFFFFFu);
        }
    }
}

// Names the instances UmDado for mode 1 and DoisDados for mode 2.
INSTANTIATE_TEST_SUITE_P(Modos, TrocaDeLuta, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "UmDado" : "DoisDados"; });

TEST_P(Luta, OgroNumeradoCaiNoTerceiroGolpeESomeDaPagina)
{
    Livro l(LivroDeLuta("/*<std1>"), GetParam());
    l.Comeca();
    Jogo& j = l.jogo;
    EXPECT_TRUE(j.vista().Ogro.visivel);
    // The numbered opponent starts with 3 strength, so it takes three hits to fall.
    EXPECT_EQ(j.vista().Ogro.valor, 3);
    // Each draw makes the player's roll end on face 1 (a hit) from where the last one left the die.
    l.mundo.DefineSorteios({2, 1, 1});
    // After the first two hits the opponent still stands. The page stays 0 and it is the player's
    // turn again.
    for (int restante : {2, 1}) {
        l.Escolhe(2);
        EXPECT_EQ(j.vista().Ogro.valor, restante);
        EXPECT_EQ(j.estado().ForcaOgro[1], restante);
        EXPECT_EQ(j.estado().Pagina, 0);
        EXPECT_EQ(j.estado().VezOgro, 0);
    }
    // The third hit brings the opponent's strength to 0, hides its gauge and moves the game to
    // page 10.
    l.Escolhe(2);
    EXPECT_EQ(j.estado().ForcaOgro[1], 0);
    EXPECT_FALSE(j.vista().Ogro.visivel);
    EXPECT_EQ(j.estado().Pagina, 10);

    // Back on page 0, the fallen opponent's choice 2 is gone: it is hidden and its caption is
    // empty.
    l.Escolhe(1); // back to page 0
    EXPECT_EQ(j.estado().Pagina, 0);
    EXPECT_TRUE(j.vista().Escolhas[1].visivel);
    EXPECT_FALSE(j.vista().Escolhas[2].visivel);
    EXPECT_TRUE(j.vista().Escolhas[2].legenda.isEmpty());
}

TEST_P(Luta, PaginaDeMortePorModo)
{
    struct Caso {
        const char* marcador;
        int pers;
        int pagina;
    };
    // Per the table, "?=" with character 5 leads to page 999 and "?+" with character 5 to page
    // 950. "?+" with a character out of range falls back to 999.
    const Caso casos[] = {{"@000 ?=", 5, 999}, {"@000 ?+", 5, 950}, {"@000 ?+", 9, 999}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.marcador + std::to_string(c.pers));
        // A character outside 1 to 8 is no state a game can be saved in.
        if (c.pers > 8 && GetParam() == Modo::SalvaEAbre)
            continue;
        // The opponent hits with the first draw pair, so with strength 1 that single hit is enough
        // to bring the player to 0.
        Livro l(LivroDeLuta("/*<std1><prs%5><frc=1>", c.marcador), GetParam());
        l.Comeca();
        // A number outside 1 to 8 cannot come from a book; it is put here to check the fallback.
        AcessoDeTeste::estado(l.jogo).PersAtual = uint8_t(c.pers);
        l.mundo.DefineSorteios({1, 1}); // the opponent strikes back and hits
        l.Escolhe(1);
        EXPECT_EQ(l.jogo.vista().Forca.valor, 0);
        EXPECT_EQ(l.jogo.variaveis().ForcaAtual, 0);
        EXPECT_EQ(l.jogo.estado().Pagina, c.pagina);
        // After landing on the death page, the search line is back at the start of the pages.
        EXPECT_EQ(l.jogo.estado().LinhaBusca, l.jogo.estado().LinhaPaginas);
        EXPECT_EQ(l.jogo.vista().Pagina.texto, QStringLiteral("Página: %1").arg(c.pagina));
    }
}

TEST_P(Luta, CursorVoltaQuandoAPaginaFalha)
{
    // Choice 1 is a fight that draw 2 wins, leading to page 10. Page 10's choice has a target that
    // is not a page number, so drawing it throws. The cursor must still be restored after the
    // throw.
    Livro l({"@000", "%Lutar :10", "", "@010", "/Volta :x", "", "@FIM"}, GetParam());
    l.Comeca();
    l.mundo.DefineSorteios({2});
    EXPECT_THROW(l.Escolhe(1), ErroRelatado);
    EXPECT_EQ(l.mundo.cursorEscondido, 1);
    EXPECT_TRUE(l.mundo.cursorVisivel);
}

// Clicks that reach the game while an exchange animates start nothing.
TEST(TrocaAnimada, CliqueDuranteATrocaEIgnorado)
{
    // Calls Escolhe(1) from inside every pause, as a click arriving mid-animation would. The test
    // then checks that only one draw was used and that the cursor was hidden only once, so none of
    // these nested calls started anything.
    struct MundoQueClica : MundoGravador {
        Jogo* jogo = nullptr;
        void Pausa(int ms) override
        {
            MundoGravador::Pausa(ms);
            jogo->Escolhe(1);
        }
    };
    QTextDocument documento;
    PoeLinhas(documento, LivroDeLuta("/*<std1>"));
    TextoLivro texto(&documento);
    MundoQueClica mundo;
    Jogo jogo(texto, mundo);
    // The pointer is set once the game exists and before any pause can happen.
    mundo.jogo = &jogo;
    jogo.RodaLivro();
    jogo.ComecaJogo();
    mundo.DefineSorteios({0});
    jogo.Escolhe(1);
    EXPECT_EQ(mundo.sorteios, 1);
    EXPECT_EQ(mundo.cursorEscondido, 1);
}

TEST(ContaGiros, AjudasDaSorteEDoPoder)
{
    struct Caso {
        const char* nome;
        uint8_t vezOgro;
        bool sorte, poder;
        int valor, maximo; // of the helping gauge
        uint8_t face;      // both dice's faces
        std::vector<int> sorteios;
        int base;
        int giros;
        int sorteiosUsados;
    };
    // With no help, the rows give the base plus the first draw: 3 + 1 = 4 turns, or 3 + 0 = 3. A
    // help that works adds to this, as 3 + 1 gives 6 in SorteCheiaLevaAFace0, and its check may
    // use a second draw.
    const Caso casos[] = {
        {"SemAjuda", 255, false, false, 0, 0, 0, {1}, 3, 4, 1},
        {"SorteCheiaLevaAFace0", 255, true, false, 10, 10, 0, {1, 9}, 3, 6, 2},
        {"SorteZeroDeDezFalha", 255, true, false, 0, 10, 0, {1, 1}, 3, 4, 2},
        {"SorteZeroDeDezUmaVezEmDez", 255, true, false, 0, 10, 0, {1, 0}, 3, 6, 2},
        {"SorteMaximaZeroSempreAjuda", 255, true, false, 0, 0, 0, {1}, 3, 6, 1},
        {"JaNaFace0NaoSorteiaDeNovo", 255, true, false, 10, 10, 0, {0}, 3, 3, 1},
        {"SorteNaoAjudaOJogador", 0, true, false, 10, 10, 0, {1}, 5, 6, 1},
        {"PoderCheioLevaAFace1", 0, false, true, 3, 3, 0, {0, 2}, 5, 7, 2},
        {"PoderFracoFalha", 0, false, true, 1, 3, 0, {0, 2}, 5, 5, 2},
        {"PoderContaComFaceAt", 0, false, true, 3, 3, 2, {0}, 5, 5, 1},
        {"PoderNaoAjudaOOgro", 255, false, true, 3, 3, 0, {0}, 5, 5, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Livro l({"@000", "@FIM"});
        Jogo& j = l.jogo;
        AcessoDeTeste::estado(j).VezOgro = c.vezOgro;
        AcessoDeTeste::estado(j).SorteAjuda = c.sorte;
        AcessoDeTeste::estado(j).PoderAjuda = c.poder;
        AcessoDeTeste::estado(j).FaceAt = AcessoDeTeste::estado(j).FaceDf = c.face;
        // Only the helping gauge is set: Poder when power helps, Sorte otherwise.
        Medidor& m = c.poder ? AcessoDeTeste::vista(j).Poder : AcessoDeTeste::vista(j).Sorte;
        m.maximo = c.maximo;
        m.valor = c.valor;
        l.mundo.DefineSorteios(c.sorteios);
        EXPECT_EQ(j.ContaGiros(12, c.base), c.giros);
        EXPECT_EQ(l.mundo.sorteios, c.sorteiosUsados);
    }
}

TEST_P(TesteDado, SorteCheiaLevaTodoTesteAFace0)
{
    // Every first draw from 0 to 11 must end on page 40 when luck is full.
    for (int sorteio = 0; sorteio < 12; ++sorteio) {
        SCOPED_TRACE(sorteio);
        Livro l(LivroDeLuta("/*<std1><srt~><srt*10><srt=10>"), GetParam());
        l.Comeca();
        l.mundo.DefineSorteios({sorteio, 0});
        l.Escolhe(3);
        EXPECT_EQ(l.jogo.estado().Pagina, 40);
    }
}

TEST_P(TesteDado, FaceDecideAPaginaNosDoisModos)
{
    struct Caso {
        int modo;
        uint8_t dadoRola, faceAt, faceDf;
        int sorteio; // r = sorteio + 5 face changes
        int pagina;
        uint8_t faceAtFinal, faceDfFinal;
    };
    // Faces cycle through 3. In row 3 the attack die goes from face 0 through 2 + 5 = 7 changes,
    // and 7 mod 3 = 1, which gives page 41. In row 4 the defence die goes from 0 through 5 changes
    // to face 2, which gives page 42.
    const Caso casos[] = {
        {1, 0, 0, 2, 0, 41, 0, 1}, // FaceDf 2 and 5 changes end on face 1
        {1, 0, 0, 0, 1, 40, 0, 0},
        {2, 0, 0, 2, 2, 41, 1, 2}, // the attack die turns
        {2, 1, 1, 0, 0, 42, 1, 2}, // the defence die turns
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.modo) + "/" + std::to_string(c.dadoRola));
        Livro l(LivroDeLuta(QStringLiteral("/*<std%1>").arg(c.modo)), GetParam());
        l.Comeca();
        EstadoJogo& e = AcessoDeTeste::estado(l.jogo);
        e.DadoRola = c.dadoRola;
        e.FaceAt = c.faceAt;
        e.FaceDf = c.faceDf;
        l.mundo.DefineSorteios({c.sorteio});
        l.Escolhe(3);
        EXPECT_EQ(e.Pagina, c.pagina);
        EXPECT_EQ(e.FaceAt, c.faceAtFinal);
        EXPECT_EQ(e.FaceDf, c.faceDfFinal);
        EXPECT_EQ(e.VezOgro, 0);
        EXPECT_EQ(e.LinhaBusca, e.LinhaPaginas);
        EXPECT_EQ(l.SonsTocados(), QStringList{"defende.wav"});
        EXPECT_EQ(Conta(l.mundo.pausas, 350), 2);
        // Unlike a fight exchange, this dice test never hides the cursor.
        EXPECT_EQ(l.mundo.cursorEscondido, 0);
        EXPECT_EQ(l.jogo.vista().Defesa.texto, c.modo == 1 ? QString() : QStringLiteral(">>>"));
    }
}

// 16 turns take 384 pauses (24 per turn) adding up to 1272 ms. FaceDf 0 moved 16 times lands on 16
// mod 3 = 1, which is the 48-pixel-wide frame at x 48.
TEST(RolaDado, DezesseisGirosPausam1272msEm384Passos)
{
    Livro l({"@000", "@FIM"});
    Jogo& j = l.jogo;
    AcessoDeTeste::estado(j).Giros = 16;
    AcessoDeTeste::estado(j).FaceDf = 0;
    j.RolaDado();
    EXPECT_EQ(l.mundo.pausas.size(), 384u);
    EXPECT_EQ(l.mundo.pausasMs, 1272);
    EXPECT_EQ(l.mundo.pausas.front(), 2); // it starts fast and slows down
    EXPECT_EQ(l.mundo.pausas.back(), 5);
    EXPECT_EQ(j.estado().Giros, 0);
    EXPECT_EQ(j.estado().FaceDf, 1);
    EXPECT_EQ(j.dadoDf(), j.matDadDf().copy(48, 0, 48, 35));
}

// In mode 2 with DadoRola 0, only the attack die turns: 0 plus 4 changes gives face 1. The defence
// die keeps face 2, the frame at x 96.
TEST(RolaDado, DoisDadosGiraODadoDeAtaque)
{
    Livro l({"@000", "@FIM"});
    Jogo& j = l.jogo;
    AcessoDeTeste::estado(j).ModoLuta = 2;
    AcessoDeTeste::estado(j).DadoRola = 0;
    AcessoDeTeste::estado(j).FaceAt = 0;
    AcessoDeTeste::estado(j).FaceDf = 2;
    AcessoDeTeste::estado(j).Giros = 4;
    j.RolaDado();
    EXPECT_EQ(j.estado().FaceAt, 1);
    EXPECT_EQ(j.estado().FaceDf, 2);
    EXPECT_EQ(j.dadoAt(), j.matDadAt().copy(48, 0, 48, 35));
    EXPECT_EQ(j.dadoDf(), j.matDadDf().copy(96, 0, 48, 35));
}

} // namespace

// The dice's pace changes only the waiting: the same draws give the same fight, frame for frame
// in what it leaves, whether the dice roll slowly, quickly or not at all.
TEST_P(RitmoDosDados, MesmaLutaNosTresRitmos)
{
    // Everything one game leaves that can be seen, gathered so that runs at different paces can be
    // compared field by field.
    struct Partida {
        Vista painel;
        QStringList sons;
        int sorteios = 0, pagina = 0, faceAt = 0, faceDf = 0, forcaOgro = 0, pausa = 0;
        QImage dadoAt, dadoDf;
        std::vector<int> pausas;
        long long pausasMs = 0;
    };
    for (const int modo : {1, 2}) {
        SCOPED_TRACE(modo);
        // Plays one game at the given pace. The fixed seed makes each run draw the same numbers.
        const auto joga = [modo, comoJoga = GetParam()](RitmoDados ritmo) {
            Livro l(LivroDeLuta(QStringLiteral("/*<std%1>").arg(modo)), comoJoga);
            l.Comeca();
            l.jogo.MudaRitmoDosDados(ritmo);
            l.mundo.DefineSemente(20261213);
            // Fights the opponent with choice 2 at most 12 times, stopping as soon as the page
            // leaves 0.
            for (int i = 0; i < 12 && l.jogo.estado().Pagina == 0; ++i)
                l.Escolhe(2); // the numbered opponent, until it falls or the player does
            l.Escolhe(3);     // and a dice test
            const EstadoJogo& e = l.jogo.estado();
            return Partida{l.jogo.vista(), l.SonsTocados(), l.mundo.sorteios, e.Pagina,        e.FaceAt,       e.FaceDf,
                           e.ForcaOgro[1], e.Pausa,         l.jogo.dadoAt(),  l.jogo.dadoDf(), l.mundo.pausas, l.mundo.pausasMs};
        };
        const Partida animados = joga(RitmoDados::Animados);
        // Makes sure the animated run drew and waited enough that the comparison below tests
        // something real.
        ASSERT_GT(animados.sorteios, 2);
        ASSERT_GT(animados.pausasMs, 1000);
        for (const RitmoDados ritmo : {RitmoDados::Rapidos, RitmoDados::SemAnimacao}) {
            SCOPED_TRACE(NomeDoRitmo(ritmo).toStdString());
            const Partida p = joga(ritmo);
            EXPECT_TRUE(p.painel == animados.painel);
            EXPECT_EQ(p.sons, animados.sons);
            EXPECT_EQ(p.sorteios, animados.sorteios);
            EXPECT_EQ(p.pagina, animados.pagina);
            EXPECT_EQ(p.faceAt, animados.faceAt);
            EXPECT_EQ(p.faceDf, animados.faceDf);
            EXPECT_EQ(p.forcaOgro, animados.forcaOgro);
            EXPECT_EQ(p.pausa, animados.pausa);
            EXPECT_EQ(p.dadoAt, animados.dadoAt);
            EXPECT_EQ(p.dadoDf, animados.dadoDf);
            if (ritmo == RitmoDados::Rapidos) {
                EXPECT_EQ(p.pausasMs, animados.pausasMs / 4); // what is left over is carried, not lost
                EXPECT_LT(p.pausas.size(), animados.pausas.size());
            } else {
                EXPECT_TRUE(p.pausas.empty()) << p.pausas.size() << " pauses";
            }
        }
    }
}

// Each suite runs both straight through and through a save and a load after every step.
INSTANTIATE_TEST_SUITE_P(Modos, Luta, ::testing::Values(Modo::Direto, Modo::SalvaEAbre), fixture_livro::NomeDoModo);
INSTANTIATE_TEST_SUITE_P(Modos, TesteDado, ::testing::Values(Modo::Direto, Modo::SalvaEAbre), fixture_livro::NomeDoModo);
INSTANTIATE_TEST_SUITE_P(Modos, RitmoDosDados, ::testing::Values(Modo::Direto, Modo::SalvaEAbre), fixture_livro::NomeDoModo);
