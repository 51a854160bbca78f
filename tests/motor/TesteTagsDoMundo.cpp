// Sounds, pauses, the in-page browser and the marker codes of a page's marker line.
#include "AcessoDeTeste.h"
#include "motor/FixtureLivro.h"
#include <gtest/gtest.h>

using fixture_livro::Livro;

namespace {

// One sound call as "toca 1 x.wav" or "fecha 2 x.wav", the player by its number.
QString Chamada(int jogador, bool toca, const QString& arquivo)
{
    // For example, Chamada(1, true, "x.wav") gives "toca 1 x.wav".
    return QStringLiteral("%1 %2 %3").arg(toca ? "toca" : "fecha").arg(jogador).arg(arquivo);
}
QString Toca(int jogador, const char* nome)
{
    return Chamada(jogador, true, QString::fromUtf8(nome));
}
// The name defaults to empty, for a player closed while it held no file.
QString Fecha(int jogador, const char* nome = "")
{
    return Chamada(jogador, false, QString::fromUtf8(nome));
}

// Turns every recorded sound call into the same text, so a whole sequence compares as one
// QStringList.
QStringList Chamadas(const MundoGravador& mundo)
{
    QStringList r;
    for (const auto& s : mundo.sons)
        r << Chamada(s.jogador, s.toca, s.arquivo);
    return r;
}

} // namespace

// Each case sets what players 1 and 2 hold, runs the tags, then checks the close and play calls
// and what each player holds afterwards. A new sound goes to player 1 when it is idle and
// otherwise to player 2, with a close before each play. "off" closes player 2 when player 1 is
// busy and player 1 otherwise. An empty value makes no call at all. With player 1 on "a.wav",
// three sounds in a row each replace the last one on player 2.
TEST(TagsDoMundo, DoisJogadores)
{
    const struct {
        const char* tocaAntes;  // on `Toca`, empty when idle
        const char* toca2Antes; // on `Toca2`
        const char* tags;
        QStringList chamadas;
        const char* tocaDepois;
        const char* toca2Depois;
    } casos[] = {
        {"", "", "<som=x.wav>", {Fecha(1), Toca(1, "x.wav")}, "x.wav", ""},
        {"", "", "<som=x.wav><som=y.wav>", {Fecha(1), Toca(1, "x.wav"), Fecha(2), Toca(2, "y.wav")}, "x.wav", "y.wav"},
        {"", "b.wav", "<som=x.wav>", {Fecha(1), Toca(1, "x.wav")}, "x.wav", "b.wav"},
        {"", "b.wav", "<som=off>", {Fecha(1)}, "", "b.wav"},
        {"a.wav", "", "<som=off>", {Fecha(2)}, "a.wav", ""},
        {"a.wav", "b.wav", "<som=off>", {Fecha(2, "b.wav")}, "a.wav", ""},
        {"a.wav",
         "",
         "<som=x.wav><som=y.wav><som=z.wav>",
         {Fecha(2), Toca(2, "x.wav"), Fecha(2, "x.wav"), Toca(2, "y.wav"), Fecha(2, "y.wav"), Toca(2, "z.wav")},
         "a.wav",
         "z.wav"},
        {"a.wav", "", "<som=>", {}, "a.wav", ""},
    };
    for (const auto& c : casos) {
        Livro l;
        // Players are numbered 1 and 2, as in the call strings.
        l.mundo.tocando[1] = QString::fromUtf8(c.tocaAntes);
        l.mundo.tocando[2] = QString::fromUtf8(c.toca2Antes);
        l.jogo.RodaTags(QString::fromUtf8(c.tags));
        SCOPED_TRACE(c.tags);
        EXPECT_EQ(Chamadas(l.mundo), c.chamadas);
        EXPECT_EQ(l.mundo.tocando[1], QString::fromUtf8(c.tocaDepois));
        EXPECT_EQ(l.mundo.tocando[2], QString::fromUtf8(c.toca2Depois));
    }
}

// A sound's path is the game folder followed by the value as written, subfolder included. Each
// sound plays after one more repaint: the count is 1 at the first sound and 2 at the second.
TEST(TagsDoMundo, SomDaPastaDoJogoDepoisDeRepintar)
{
    struct MundoComCaminhos : MundoGravador {
        QStringList caminhos;
        std::vector<int> repinturasAoTocar;
        // Records the full path and the repaint count seen at this moment, then lets the recorder
        // log the call as usual.
        void TocaArquivo(int jogador, const QString& nome, const QString& caminho) override
        {
            caminhos << caminho;
            repinturasAoTocar.push_back(repinturas);
            MundoGravador::TocaArquivo(jogador, nome, caminho);
        }
    } mundo;
    // The Jogo is built by hand so it can be given this derived world instead of the fixture's.
    QTextDocument documento;
    TextoLivro texto(&documento);
    Jogo jogo(texto, mundo);
    // The folder keeps its trailing slash: "/livros/caverna/" plus "sons/x.wav" makes the expected
    // path.
    jogo.MudaDirJogo(QStringLiteral("/livros/caverna/"));
    jogo.RodaTags(QStringLiteral("<som=sons/x.wav><som=y.wav>"));
    EXPECT_EQ(mundo.caminhos, QStringList({"/livros/caverna/sons/x.wav", "/livros/caverna/y.wav"}));
    EXPECT_EQ(mundo.repinturasAoTocar, std::vector<int>({1, 2}));
}

// "slp" pauses for the value in seconds, passed on as milliseconds. A zero, negative or unreadable
// value makes no pause, and a leading blank is allowed. 3000000 seconds is 3000000000 ms, more
// than 32 signed bits hold, so it comes out as INT32_MAX.
TEST(TagsDoMundo, Pausas)
{
    const struct {
        const char* tags;
        std::vector<int> pausas;
        int repinturas;
    } casos[] = {
        {"<som=x.wav><slp=2>", {2000}, 1}, // the sound's repaint shows the page before the pause
        {"<slp=2>", {2000}, 0},            // the pause itself repaints nothing
        {"<slp*1>", {1000}, 0},
        {"<slp=0>", {}, 0},
        {"<slp=-3>", {}, 0},
        {"<slp=abc><slp= 1>", {1000}, 0},
        {"<slp=3000000>", {INT32_MAX}, 0},
    };
    for (const auto& c : casos) {
        Livro l;
        l.jogo.RodaTags(QString::fromUtf8(c.tags));
        EXPECT_EQ(l.mundo.pausas, c.pausas) << c.tags;
        EXPECT_EQ(l.mundo.repinturas, c.repinturas) << c.tags;
    }
}

// The codes "@+" and "@-" on page 123's marker line drive the in-page browser. "@+" navigates to
// the address, then the page number, then the extension; "@-" moves the panel's top to 1000.
// "<web.htm>" swaps the extension and "<web=...>" the address. "<web->" widens the panel to {-2,
// -2, 660, 351}, "<web+>" brings back {0, 0, 640, 345}, and "<web#...>" changes nothing.
TEST(TagsDoMundo, NavegadorDaPagina)
{
    // A fresh EstadoJogo gives the address the game starts with.
    const QString base = EstadoJogo().EndWeb;
    const struct {
        const char* tags; // run before the page is presented
        const char* marcador;
        QStringList navegacoes;
        int topo;
        QRect web1;
    } casos[] = {
        {"", "@123 @+", {base + "123.html"}, 0, {0, 0, 640, 345}},
        {"<web.htm>", "@123 @+", {base + "123.htm"}, 0, {0, 0, 640, 345}},
        {"<web=http://livros.test/avn/>", "@123 @+", {"http://livros.test/avn/123.html"}, 0, {0, 0, 640, 345}},
        {"<web->", "@123 @+", {base + "123.html"}, 0, {-2, -2, 660, 351}},
        {"<web-><web+>", "@123 @+", {base + "123.html"}, 0, {0, 0, 640, 345}},
        {"<web#x.htm>", "@123 @+", {base + "123.html"}, 0, {0, 0, 640, 345}},
        {"", "@123 @+ @-", {base + "123.html"}, 1000, {0, 0, 640, 345}},
        {"", "@123 @-", {}, 1000, {0, 0, 640, 345}},
    };
    for (const auto& c : casos) {
        // Page 123 carries the case's marker line; page 124 has none of the codes.
        Livro l({QString::fromUtf8(c.marcador), "texto", "@124", "outra", "@FIM"});
        l.jogo.RodaTags(QString::fromUtf8(c.tags));
        AcessoDeTeste::estado(l.jogo).Pagina = 123;
        l.jogo.MostraPagina();
        SCOPED_TRACE(c.marcador);
        EXPECT_EQ(l.mundo.navegacoes, c.navegacoes);
        EXPECT_EQ(l.jogo.vista().TopoWeb, c.topo);
        EXPECT_EQ(l.jogo.vista().AreaWeb, c.web1);
        // Each navigation comes with one browser stop and one HTTP stop, so both counts equal the
        // number of navigations.
        EXPECT_EQ(l.mundo.paradasNavegador, int(c.navegacoes.size()));
        EXPECT_EQ(l.mundo.paradasHttp, int(c.navegacoes.size()));
        // A page without codes leaves the panel where it was.
        AcessoDeTeste::estado(l.jogo).Pagina = 124;
        l.jogo.MostraPagina();
        EXPECT_EQ(l.jogo.vista().TopoWeb, c.topo);
    }
}

// Codes after the page number: "*", "&" and "$" followed by "+" or "-" move força, poder and sorte
// by one, clamped to the gauge, so seven "&-" from 5 stop at 0. "?" sets ModoMorte to the next
// character, and the last one wins. "#" after a blank plays the rest of the line plus ".wav", and
// codes in that rest still count.
TEST(TagsDoMundo, CodigosDoMarcador)
{
    const struct {
        const char* marcador;
        int forca, poder, sorte; // each starting at 5 of 10
        char modoMorte;          // starting at "="
        QStringList sons;
    } casos[] = {
        {"@007 *+ &- #trovao", 6, 4, 5, '=', {"trovao.wav"}},
        {"@999", 5, 5, 5, '=', {}},
        {"@010 ?+", 5, 5, 5, '+', {}},
        {"@010 ?+?=", 5, 5, 5, '=', {}},
        {"@001 *+*+$-", 7, 5, 4, '=', {}},
        {"@001*+", 6, 5, 5, '=', {}}, // the fifth character, right after the number, counts
        {"@001 &-&-&-&-&-&-&-", 5, 0, 5, '=', {}},
        {"@001 #som$+ *+", 6, 5, 6, '=', {"som$+ *+.wav"}}, // codes inside the sound name count too
        {"@001#x", 5, 5, 5, '=', {}},                       // "#" needs a blank before it
        {"@001 # ", 5, 5, 5, '=', {" .wav"}},
    };
    for (const auto& c : casos) {
        Livro l({QString::fromUtf8(c.marcador), "texto", "@FIM"});
        Vista& painel = AcessoDeTeste::vista(l.jogo);
        // Every gauge starts at 5 of 10.
        for (Medidor* m : {&painel.Forca, &painel.Poder, &painel.Sorte}) {
            m->maximo = 10;
            m->valor = 5;
        }
        // The variables are emptied so the refresh can be seen.
        AcessoDeTeste::variaveis(l.jogo) = {};
        // The page number is the three digits after "@": "@007" gives 7.
        AcessoDeTeste::estado(l.jogo).Pagina = QString::fromUtf8(c.marcador).mid(1, 3).toInt();
        l.jogo.MostraPagina();
        SCOPED_TRACE(c.marcador);
        EXPECT_EQ(l.jogo.vista().Forca.valor, c.forca);
        EXPECT_EQ(l.jogo.vista().Poder.valor, c.poder);
        EXPECT_EQ(l.jogo.vista().Sorte.valor, c.sorte);
        EXPECT_EQ(l.jogo.estado().ModoMorte, c.modoMorte);
        QStringList tocados;
        for (const auto& s : l.mundo.sons)
            if (s.toca)
                tocados << s.arquivo;
        EXPECT_EQ(tocados, c.sons);
        // The variables window is refreshed even when the line carries nothing.
        EXPECT_EQ(l.jogo.variaveis().ForcaAtual, c.forca);
        EXPECT_EQ(l.jogo.variaveis().PoderMax, 10);
        EXPECT_EQ(l.jogo.variaveis().SorteAtual, c.sorte);
        // The character's record is not written.
        EXPECT_EQ(l.jogo.estado().Pers[1].ForcaAtual, 6);
    }
}
