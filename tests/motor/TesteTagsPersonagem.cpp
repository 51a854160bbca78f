// Character, dice and combat tags: gauges, characters, fight settings, dice strips.
#include "AcessoDeTeste.h"
#include "motor/FixtureLivro.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixture_livro::Livro;

namespace {

// A book of one page, enough for tags that show a character.
const QStringList UmaPagina = {"@000", "Texto", "@FIM"};

// Each tag works on one gauge set to 5 of 7, and the test checks the gauge, character 1's record
// and the variables window. "+" and "-" add or subtract, clamped to 0 and the maximum. "=" sets
// the value, also clamped. "*" sets value and maximum together, so "<frc*4>" leaves 4 of 4. A
// negative "*" or an unreadable number stops before storing. The other operators change no value
// but still store. Huge operands stay clamped: "+2147483647" and "--2147483648" both give 7.
TEST(TagMedidor, OperadoresGuardamNoRegistroDoPersonagem)
{
    struct Caso {
        const char* linha;
        int medidor; // 0 força, 1 poder, 2 sorte: the gauge the tag names
        int valor, maximo;
        bool guarda; // the tag got as far as storing the gauge into the record
    };
    // Each starts with the named gauge at 5 of 7 and character 1's record untouched.
    const Caso casos[] = {
        {"<frc+3>", 0, 7, 7, true},     {"<frc-9>", 0, 0, 7, true},          {"<frc*4>", 0, 4, 4, true},
        {"<frc*-1>", 0, 5, 7, false},   {"<frc=2>", 0, 2, 7, true},          {"<frc=99>", 0, 7, 7, true},
        {"<frc=abc>", 0, 5, 7, false},  {"<frc+2147483647>", 0, 7, 7, true}, {"<frc--2147483648>", 0, 7, 7, true},
        {"<frc#Vida:>", 0, 5, 7, true}, {"<frc~>", 0, 5, 7, true},           {"<frc?1>", 0, 5, 7, true},
        {"<pdr+1>", 1, 6, 7, true},     {"<pdr*x>", 1, 5, 7, false},         {"<srt-1>", 2, 4, 7, true},
        {"<srt=0>", 2, 0, 7, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        Livro l(UmaPagina);
        Jogo& j = l.jogo;
        // medidorDe picks the gauge by the case's number.
        Medidor& m = AcessoDeTeste::medidorDe(j, c.medidor);
        m.maximo = 7;
        m.valor = 5;
        // A copy of the record taken beforehand, showing which cases leave it alone.
        const FichaPers antes = j.estado().Pers[1];
        j.RodaTags(c.linha);
        EXPECT_EQ(m.valor, c.valor);
        EXPECT_EQ(m.maximo, c.maximo);
        const FichaPers& ficha = j.estado().Pers[1];
        // The record holds each gauge as a pair of fields: 2 × n is the current value and 2 × n +
        // 1 the maximum, so poder (1) uses fields 2 and 3.
        EXPECT_EQ(ficha.Campo(2 * c.medidor), c.guarda ? c.valor : antes.Campo(2 * c.medidor));
        EXPECT_EQ(ficha.Campo(2 * c.medidor + 1), c.guarda ? c.maximo : antes.Campo(2 * c.medidor + 1));
        if (c.guarda) {
            // The window is checked only when the tag stored.
            const int atuais[] = {j.variaveis().ForcaAtual, j.variaveis().PoderAtual, j.variaveis().SorteAtual};
            const int maximos[] = {j.variaveis().ForcaMax, j.variaveis().PoderMax, j.variaveis().SorteMax};
            EXPECT_EQ(atuais[c.medidor], c.valor);
            EXPECT_EQ(maximos[c.medidor], c.maximo);
        }
        // None of these tags moves the help counters, "<frc~>" included.
        EXPECT_EQ(j.estado().SorteAjuda, 0);
        EXPECT_EQ(j.estado().PoderAjuda, 0);
    }
}

// On these gauges, "#" sets the caption, "%" the width and "$" the fore and back colours written
// as "fore,back". "~" turns a help counter on and "!" turns it off; "<srt!>" clears only sorte's
// counter.
TEST(TagMedidor, LegendaLarguraCoresEAjudas)
{
    Livro l(UmaPagina);
    Jogo& j = l.jogo;
    j.RodaTags("/*<frc#Vida:><pdr#Magia:><srt#Azar:><pdr%30><srt$00FF00,000080>");
    EXPECT_EQ(j.vista().LegendaForca.texto, QStringLiteral("Vida:"));
    EXPECT_EQ(j.vista().LegendaPoder.texto, QStringLiteral("Magia:"));
    EXPECT_EQ(j.vista().LegendaSorte.texto, QStringLiteral("Azar:"));
    EXPECT_EQ(j.vista().Poder.largura, 30);
    EXPECT_EQ(j.vista().Sorte.corFrente, 0x00FF00u);
    EXPECT_EQ(j.vista().Sorte.corFundo, 0x000080u);

    j.RodaTags("/*<srt~><pdr~>");
    EXPECT_EQ(j.estado().SorteAjuda, 1);
    EXPECT_EQ(j.estado().PoderAjuda, 1);
    j.RodaTags("/*<srt!>");
    EXPECT_EQ(j.estado().SorteAjuda, 0);
    EXPECT_EQ(j.estado().PoderAjuda, 1);
    // A bad back colour keeps the fore colour already read.
    j.RodaTags("/*<frc$0000FF,xyz>");
    EXPECT_EQ(j.vista().Forca.corFrente, 0x0000FFu);
    // 0x804000 is the back colour força had before the tag.
    EXPECT_EQ(j.vista().Forca.corFundo, 0x804000u);
}

// Each case starts on page 3 with character 1 at força 2 of 7, while character 1's record holds
// page 0 and força 6. "*" stores the live character into its record, then selects the number. "%"
// selects without storing. An unreadable number ends the tag before MostraPers. A number with no
// character behind it keeps character 1, and "%260" is taken modulo 256, landing on 4.
TEST(TagPrs, OperadoresDePersonagem)
{
    struct Caso {
        const char* linha;
        int pers;          // `PersAtual` afterwards
        int paginaSalva1;  // character 1's stored page afterwards
        int forcaRegistro; // character 1's stored força afterwards
        int forcaViva;     // the live gauge afterwards
        bool mostra;       // `MostraPers` ran
    };
    // Character 1 stands on page 3 with força 2 of 7 (stored: page 0, força 6).
    const Caso casos[] = {
        {"<prs*3>", 3, 3, 2, 5, true},                                   // stores character 1, shows character 3 (força 5 of 6)
        {"<prs*9>", 1, 3, 2, 2, true},                                   // stores and stays
        {"<prs*x>", 1, 3, 2, 2, false},                                  // stores, then the bad number ends the tag
        {"<prs%4>", 4, 0, 6, 9, true},                                   // selects without storing
        {"<prs%9>", 1, 0, 6, 6, true},                                   // no such character: stays, shown again from its record
        {"<prs%0>", 1, 0, 6, 6, true},  {"<prs%260>", 4, 0, 6, 9, true}, // taken as a byte
        {"<prs%x>", 1, 0, 6, 2, false}, {"<prs#Ana>", 1, 0, 6, 6, true}, {"<prs?>", 1, 0, 6, 6, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        Livro l(UmaPagina);
        Jogo& j = l.jogo;
        // Page and live força are set apart from the record's values, so storing shows in both.
        AcessoDeTeste::estado(j).Pagina = 3;
        AcessoDeTeste::vista(j).Forca.DefineValor(2);
        j.RodaTags(c.linha);
        const EstadoJogo& e = j.estado();
        EXPECT_EQ(e.PersAtual, c.pers);
        EXPECT_EQ(e.Pers[1].PaginaSalva, c.paginaSalva1);
        EXPECT_EQ(e.Pers[1].ForcaAtual, c.forcaRegistro);
        EXPECT_EQ(j.vista().Forca.valor, c.forcaViva);
        EXPECT_EQ(j.variaveis().ForcaAtual, c.mostra ? c.forcaViva : 0); // refreshed by `MostraPers` only
        // When MostraPers does not run, the label keeps its starting name.
        EXPECT_EQ(j.vista().Personagem.texto, c.mostra ? e.NomesPers[c.pers] : QStringLiteral("O Executivo"));
        EXPECT_EQ(e.Pagina, 3); // the story stays on its page
    }
}

// "%2" selects character 2, "#Ana" names it and updates the label, and "-" and "+" turn the change
// button off and on. A portrait loads only from a file whose ".bmp" is lower case. On success the
// 37 by 46 picture goes into the gallery at x 37, leaves the columns before it untouched, and
// becomes the photo. A failed load leaves the gallery exactly as it was.
TEST(TagPrs, NomeBotaoERetrato)
{
    QTemporaryDir pasta;
    QImage vermelho(37, 46, QImage::Format_RGB32);
    vermelho.fill(Qt::red);
    ASSERT_TRUE(vermelho.save(pasta.filePath("ana.bmp"), "BMP"));
    ASSERT_TRUE(vermelho.save(pasta.filePath("ana.BMP"), "BMP")); // not "bmp": read as JPEG, fails

    Livro l(UmaPagina);
    Jogo& j = l.jogo;
    // The path ends in the separator because file names are appended to it.
    j.MudaDirJogo(pasta.path() + QDir::separator());
    j.RodaTags("/*<prs%2><prs#Ana><prs->");
    EXPECT_EQ(j.estado().NomesPers[2], QStringLiteral("Ana"));
    EXPECT_EQ(j.vista().Personagem.texto, QStringLiteral("Ana"));
    EXPECT_FALSE(j.vista().MudaHabilitado);
    j.RodaTags("/*<prs+>");
    EXPECT_TRUE(j.vista().MudaHabilitado);

    const QImage antes = j.galeria();
    for (const char* falha : {"/*<prs=ana.BMP>", "/*<prs=nada.bmp>"}) {
        j.RodaTags(falha);
        EXPECT_EQ(j.galeria(), antes) << falha;
    }
    j.RodaTags("/*<prs=ana.bmp>");
    EXPECT_EQ(j.galeria().copy(37, 0, 37, 46), vermelho);
    EXPECT_EQ(j.galeria().copy(0, 0, 37, 46), antes.copy(0, 0, 37, 46));
    EXPECT_EQ(j.foto(), vermelho);
}

// "pts" sets Dano, and an unreadable value keeps the old 3. "std" picks the fight mode: 2 shows
// both dice, 1 only defence. "std9" keeps mode 1 but still re-applies the visibility. "vdd-" hides
// both dice and labels; "vdd+" or "vdd?" shows again what the mode allows.
TEST(TagsDeLuta, DanoModoEVisibilidadeDosDados)
{
    Livro l(UmaPagina);
    Jogo& j = l.jogo;
    j.RodaTags("/*<pts=3><pts=x>");
    EXPECT_EQ(j.estado().Dano, 3);

    struct Passo {
        const char* linha;
        int modo;
        bool at, df; // attack and defence dice (and their labels) shown
    };
    const Passo passos[] = {
        {"<std2>", 2, true, true},   {"<vdd->", 2, false, false}, {"<vdd+>", 2, true, true},
        {"<std1>", 1, false, true},  {"<vdd->", 1, false, false}, {"<vdd+>", 1, false, true},
        {"<vdd->", 1, false, false}, {"<std9>", 1, false, true},  {"<vdd?>", 1, false, true},
    };
    // Odd values, set once before the first step, so the reset these tags do can be seen: VezOgro
    // and DadoRola come back as 0 and the defence label's colour as 0x000080.
    AcessoDeTeste::estado(j).VezOgro = 255;
    AcessoDeTeste::estado(j).DadoRola = 1;
    AcessoDeTeste::vista(j).Defesa.texto = QStringLiteral("x");
    AcessoDeTeste::vista(j).Ataque.cor = AcessoDeTeste::vista(j).Defesa.cor = 0x123456;
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.linha);
        j.RodaTags(p.linha);
        EXPECT_EQ(j.estado().ModoLuta, p.modo);
        EXPECT_EQ(j.vista().DadoAtVisivel, p.at);
        EXPECT_EQ(j.vista().Ataque.visivel, p.at);
        EXPECT_EQ(j.vista().DadoDfVisivel, p.df);
        EXPECT_EQ(j.vista().Defesa.visivel, p.df);
        EXPECT_EQ(j.estado().VezOgro, 0);
        EXPECT_EQ(j.estado().DadoRola, 0);
        EXPECT_EQ(j.vista().Defesa.cor, 0x000080u);
    }
    // After the steps, the defence label reads ">>>" and the attack label is white.
    EXPECT_EQ(j.vista().Defesa.texto, QStringLiteral(">>>"));
    EXPECT_EQ(j.vista().Ataque.cor, 0xFFFFFFu);
}

// The three-letter name carries the word's digit: "df3" sets word 3 and "df0" all eight. The next
// character is only the operator, so in "<df8x<<>" the value "<<" goes to word 8. For "dfs" the
// operator is the digit, and it points one slot further: "1" fills sound 2 and "3" fills sound 4.
// Slots 1 and 3 keep their starting sounds.
TEST(TagsDeLuta, PalavrasESons)
{
    Livro l(UmaPagina);
    Jogo& j = l.jogo;
    j.RodaTags("/*<df0=...>");
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(j.estado().PalavrasLuta[n], QStringLiteral("...")) << n;
    j.RodaTags("/*<df3=Golpe!><df8x<<>");
    EXPECT_EQ(j.estado().PalavrasLuta[3], QStringLiteral("Golpe!"));
    EXPECT_EQ(j.estado().PalavrasLuta[8], QStringLiteral("<<"));
    EXPECT_EQ(j.estado().PalavrasLuta[2], QStringLiteral("..."));

    // A fresh EstadoJogo gives the sounds the slots start with.
    const EstadoJogo inicial;
    j.RodaTags("/*<dfs1grito.wav><dfs4x.wav><dfs=y.wav><dfs3ai.wav>");
    EXPECT_EQ(j.estado().SonsLuta[1], inicial.SonsLuta[1]);
    EXPECT_EQ(j.estado().SonsLuta[2], QStringLiteral("grito.wav"));
    EXPECT_EQ(j.estado().SonsLuta[3], inicial.SonsLuta[3]);
    EXPECT_EQ(j.estado().SonsLuta[4], QStringLiteral("ai.wav"));
}

// "fdd" loads the defence dice strip and "fda" the attack one, each from the game folder. The
// shown die is then redrawn from its strip.
TEST(TagsDeLuta, FaixasDosDados)
{
    QTemporaryDir pasta;
    QImage faixa(192, 35, QImage::Format_RGB32);
    faixa.fill(Qt::blue);
    ASSERT_TRUE(faixa.save(pasta.filePath("azul.bmp"), "BMP"));
    QImage pequena(48, 35, QImage::Format_RGB32);
    pequena.fill(Qt::green);
    ASSERT_TRUE(pequena.save(pasta.filePath("verde.bmp"), "BMP"));
    ASSERT_TRUE(faixa.save(pasta.filePath("azul.jpg"), "BMP")); // read as JPEG by its name: fails

    Livro l(UmaPagina);
    Jogo& j = l.jogo;
    j.MudaDirJogo(pasta.path() + QDir::separator());
    // Face 1 makes the shown defence die the 48-pixel cell starting at x 48 of the 192-pixel
    // strip.
    AcessoDeTeste::estado(j).FaceDf = 1;
    const QImage ataque = j.matDadAt();
    j.RodaTags("/*<fdd=azul.bmp>");
    EXPECT_EQ(j.matDadDf(), faixa);
    EXPECT_EQ(j.matDadAt(), ataque);
    EXPECT_EQ(j.dadoDf(), faixa.copy(48, 0, 48, 35)); // the dice are drawn again

    // A smaller picture covers only its own size; a missing or undecodable one changes nothing.
    j.RodaTags("/*<fda=verde.bmp><fda=nada.bmp><fda=azul.jpg>");
    EXPECT_EQ(j.matDadAt().copy(0, 0, 48, 35), pequena);
    EXPECT_EQ(j.matDadAt().copy(48, 0, 144, 35), ataque.copy(48, 0, 144, 35));
    EXPECT_EQ(j.dadoAt(), pequena);
}

} // namespace
