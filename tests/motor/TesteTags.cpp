// The tag scanner and dispatch: reading one tag, whole-line runs, value reading, guarded and unguarded failures.
#include "AcessoDeTeste.h"
#include "motor/FixtureLivro.h"
#include "motor/Numeros.h"
#include <gtest/gtest.h>

using fixture_livro::Livro;

// Each case puts a line and a 1-based read position straight into the state, asks ProximaTag for
// the next tag, and checks four things: its three-letter name, its operator character, its value
// and where PosLinha is left. "ab<mgl=12>cd<aln=c>x" read from position 5 skips the first tag,
// because its "<" lies before 5, and stops at 20, just past the second ">". With ">" as the
// operator, the value runs to the next ">": "<cls>abc>def" gives "abc" and position 10.
TEST(Tags, LeUmaTagDaPosicao)
{
    const struct {
        const char* linha;
        int pos;
        const char* nome;
        // QChar() stands for no operator, as in "xy<ab", where the line ends after the name.
        QChar oper;
        const char* valor;
        // PosLinha after the call; when no tag is found it stays where it was.
        int posDepois;
    } casos[] = {
        {"<itl+>", 1, "itl", u'+', "", 7},
        {"<frc+12>", 1, "frc", u'+', "12", 9},
        {"<cls>abc>def", 1, "cls", u'>', "abc", 10},
        {"<fnd fundo.bmp>", 1, "fnd", u' ', "fundo.bmp", 16},
        {"/*<som=a.wav", 1, "som", u'=', "a.wa", 13}, // left open: the line's last character is lost
        {"ab<mgl=12>cd<aln=c>x", 5, "aln", u'=', "c", 20},
        {"xy<ab", 1, "ab", QChar(), "", 9},
        {"sem tags", 1, "", QChar(), "", 1},
        {"<aln=c>", 7, "", QChar(), "", 7}, // on the last character: nothing is read
    };
    for (const auto& c : casos) {
        Livro l;
        AcessoDeTeste::estado(l.jogo).LinhaAtual = QString::fromUtf8(c.linha);
        AcessoDeTeste::estado(l.jogo).PosLinha = c.pos;
        const std::optional<TagLida> t = l.jogo.ProximaTag();
        SCOPED_TRACE(c.linha);
        // The first character of the expected name decides whether a tag must come back.
        EXPECT_EQ(t.has_value(), *c.nome != 0);
        EXPECT_EQ(t ? t->nome : QString(), QString::fromUtf8(c.nome));
        EXPECT_EQ(l.jogo.estado().PosLinha, c.posDepois);
        // Operator and value are compared only when a tag was read.
        if (t) {
            EXPECT_EQ(t->oper, c.oper);
            EXPECT_EQ(t->valor, QString::fromUtf8(c.valor));
        }
    }
}

// Each template the editor offers must parse as one tag named by the three letters after "<". It
// must also run through Executa inside Relato, which takes any report it raises, and leave
// PosLinha one past the template's last character.
TEST(Tags, ModelosDoEditorSaoTagsDoMesmoNome)
{
    const char* modelos[] = {"<abr=arq.jpg ou bmp>",
                             "<fnd=arq.jpg ou bmp>",
                             "<cls=>",
                             "<ndf=>",
                             "<sze=>",
                             "<bkg=>",
                             "<ink=>",
                             "<aln=e>",
                             "<aln=d>",
                             "<aln=c>",
                             "<aln=j>",
                             "<itl+>",
                             "<itl->",
                             "<bld+>",
                             "<bld->",
                             "<som=>",
                             "<frc+1>",
                             "<frc-1>",
                             "<pdr+1>",
                             "<pdr-1>",
                             "<srt+1>",
                             "<srt-1>"};
    for (const char* m : modelos) {
        Livro l;
        AcessoDeTeste::estado(l.jogo).LinhaAtual = QString::fromUtf8(m);
        AcessoDeTeste::estado(l.jogo).PosLinha = 1;
        const std::optional<TagLida> t = l.jogo.ProximaTag();
        ASSERT_TRUE(t) << m;
        Livro::Relato([&] { l.jogo.Executa(*t); }); // "<sze=>" and "<ink=>" report their empty number
        EXPECT_EQ(t->nome, QString::fromUtf8(m + 1, 3)) << m;
        // For example, "<cls=>" is 6 characters long, so PosLinha must be 7.
        EXPECT_EQ(l.jogo.estado().PosLinha, int(strlen(m)) + 1) << m;
    }
}

// RodaTags runs every tag of a line in order and skips the text between them. The state each tag
// leaves carries over to the next call.
TEST(Tags, LinhaInteira)
{
    Livro l;
    Jogo& j = l.jogo;
    // Starting from Direita makes the change to Esquerda visible.
    AcessoDeTeste::estado(j).Alinha = Alinhamento::Direita;
    const QString cabecalho = QStringLiteral("/*<aln=esquerda><ndf=arial><sze=14>");
    j.RodaTags(cabecalho);
    EXPECT_EQ(j.estado().Alinha, Alinhamento::Esquerda);
    EXPECT_EQ(j.fonteTela().nome, QStringLiteral("arial"));
    EXPECT_EQ(j.fonteTela().pontos, 14);
    EXPECT_EQ(j.estado().PosLinha, cabecalho.size() + 1); // just past the line

    j.RodaTags(QStringLiteral("/*<cls=>   "));
    EXPECT_EQ(j.estado().PosLinha, 9); // the blanks hold no "<": the run stops after "cls"
    // Before any "bkg", a clear leaves a black border, so the corner pixel is black.
    EXPECT_EQ(j.telao().imagem.pixel(0, 0), qRgb(0, 0, 0));

    // Text ahead of the first "<" is passed over.
    j.RodaTags(QStringLiteral("/*xyz<sze=12>"));
    EXPECT_EQ(j.fonteTela().pontos, 12);

    // Names and values are compared exactly, case included; an unknown name does nothing.
    j.RodaTags(QStringLiteral("/*<ALN=c><aln=Central><SZE=20><xyz=1>"));
    // The earlier Esquerda and 12 points still stand.
    EXPECT_EQ(j.estado().Alinha, Alinhamento::Esquerda);
    EXPECT_EQ(j.fonteTela().pontos, 12);
}

// Each case runs a line inside Relato, then checks the report and four values the line may have
// changed; the margins start at 10 and 10 and the notebook colour at 0xB5A294. "<mgl=$1E>" shows
// hex is read: 0x1E is 30. "<etl=abc>" leaves Entrelinha at 0 rather than its starting 5, and the
// line still goes on.
TEST(Tags, FalhasGuardadasENaoGuardadas)
{
    const struct {
        const char* linha;
        const char* erro; // nullptr: no error report
        int margemEsq, margemSup, entrelinha;
        uint32_t fundo;
    } casos[] = {
        // "sze" and "ink" end the whole operation: the rest of the line is not run.
        {"/*<sze=abc><mgl=30>", "'abc' is not a valid integer value", 10, 10, 5, 0xB5A294},
        {"/*<ink=xyz><mgl=30>", "'$xyz' is not a valid integer value", 10, 10, 5, 0xB5A294},
        {"/*<sze=14 ><mgl=30>", "'14 ' is not a valid integer value", 10, 10, 5, 0xB5A294},
        // Every other tag gives up silently and the line goes on.
        {"/*<mgl=abc><mgt=30>", nullptr, 10, 30, 5, 0xB5A294},
        {"/*<mgt=1e><etl=abc><mgl=30>", nullptr, 30, 10, 0, 0xB5A294},
        {"/*<bkg=zz><mgl=$1E>", nullptr, 30, 10, 5, 0xB5A294},
        {"/*<fnd=nada.bmp><abr=nada.jpg><pan=nada.jpg><mgl=30>", nullptr, 30, 10, 5, 0xB5A294},
        {"/*<bkg=0000FF><slp=x><mgl=30>", nullptr, 30, 10, 5, 0x0000FF},
    };
    for (const auto& c : casos) {
        Livro l;
        // Entrelinha starts at 5 so a change to it shows.
        AcessoDeTeste::estado(l.jogo).Entrelinha = 5;
        const std::optional<QString> erro = Livro::Relato([&] { l.jogo.RodaTags(QString::fromUtf8(c.linha)); });
        SCOPED_TRACE(c.linha);
        // An absent report and a nullptr message both become "none", so one comparison covers
        // both. The message for "ink" quotes "$xyz" because the value gets a "$" in front before
        // it is read as a number.
        EXPECT_EQ(erro.value_or(QStringLiteral("none")), QString::fromUtf8(c.erro ? c.erro : "none"));
        EXPECT_EQ(l.jogo.estado().MargemEsq, c.margemEsq);
        EXPECT_EQ(l.jogo.estado().MargemSup, c.margemSup);
        EXPECT_EQ(l.jogo.estado().Entrelinha, c.entrelinha);
        EXPECT_EQ(l.jogo.corCaderno(), c.fundo);
    }
}

// LeInteiro accepts optional leading blanks and a sign, then decimal digits or hex digits after
// "$", "x", "X" or "0x". Everything after that must be digits, so trailing or inner blanks fail.
// Decimal values must fit in 32 signed bits, while hex of up to eight digits wraps: "$FFFFFFFF" is
// -1, and nine digits fail. The sign comes before the prefix: "-$10" is -16.
TEST(Tags, NumerosComoOsLivrosEscrevem)
{
    const struct {
        const char* texto;
        // nullopt: the text is refused.
        std::optional<int32_t> valor;
    } casos[] = {
        {"12", 12},
        {"  12", 12},
        {"+7", 7},
        {"-7", -7},
        {"$1F", 31},
        {"x1f", 31},
        {"X1F", 31},
        {"0x1F", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"abc", std::nullopt},
        {"1F", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LeInteiro(QString::fromUtf8(c.texto)), c.valor) << c.texto;
}

// The six hex digits of "ink" are read as blue, green, red, so "0000FF" is red and "123456" gives
// red 0x56, green 0x34, blue 0x12. CorHex writes the colour back in the same order, upper case.
TEST(Tags, CoresLidasAzulVerdeVermelho)
{
    const struct {
        const char* valor;
        QColor cor;
    } casos[] = {
        {"000000", Qt::black}, {"FFFFFF", Qt::white}, {"C0C0C0", QColor(192, 192, 192)}, {"0000FF", Qt::red},
        {"FF0000", Qt::blue},  {"00ff00", Qt::green}, {"800000", QColor(0, 0, 128)},     {"123456", QColor(0x56, 0x34, 0x12)},
    };
    for (const auto& c : casos) {
        Livro l;
        l.jogo.RodaTags(QStringLiteral("<ink=%1>").arg(QString::fromUtf8(c.valor)));
        EXPECT_EQ(ParaQColor(l.jogo.fonteTela().cor), c.cor) << c.valor;
        EXPECT_EQ(CorHex(l.jogo.fonteTela().cor), QString::fromUtf8(c.valor).toUpper());
    }
}
