// Text and screen tags: fonts of the page and of the choice labels, alignment, badge, clearing and pictures.
#include "AcessoDeTeste.h"
#include "motor/FixtureLivro.h"
#include "motor/Numeros.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixture_livro::Diferentes;
using fixture_livro::Livro;

namespace {

// Silver, the colour "<bkg=C0C0C0>" gives; it reads the same in either byte order.
constexpr QRgb Prata = 0xC0C0C0;

// A picture of one colour written by Qt's own writers, so the reader under test meets a foreign file.
QString GravaFigura(const QTemporaryDir& dir, const QString& nome, QSize tamanho, QColor cor, const char* formato)
{
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(cor);
    // A failed write fails the test but still returns the name.
    EXPECT_TRUE(img.save(dir.filePath(nome), formato));
    return nome;
}

// Whether every pixel of `r` is within a few levels of `cor` (JPEG is lossy).
bool Perto(const QImage& img, const QRect& r, QColor cor)
{
    // Samples every seventh pixel in each direction from the top-left corner, allowing 6 levels
    // per channel.
    for (int y = r.top(); y <= r.bottom(); y += 7)
        for (int x = r.left(); x <= r.right(); x += 7) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - cor.red()) > 6 || std::abs(c.green() - cor.green()) > 6 || std::abs(c.blue() - cor.blue()) > 6)
                return false;
        }
    return true;
}

} // namespace

// A digit as the operator aims the tag at that choice label. "<sze212>" gives label 2 12 points
// and "<ink3FFFFFF>" makes label 3 white. "<bld1>" and "<itl2>" turn bold and italic on for labels
// 1 and 2, with no value needed.
TEST(TagsTela, FontesDaPaginaEDosRotulos)
{
    Livro l;
    Jogo& j = l.jogo;
    j.RodaTags(QStringLiteral("<sze212><ink3FFFFFF><ndf4Courier New><bld1><itl2><sze5 30><ink9000000>"));
    EXPECT_EQ(j.vista().Escolhas[2].fonte.pontos, 12);
    EXPECT_EQ(j.vista().Escolhas[3].fonte.cor, 0xFFFFFFu);
    EXPECT_EQ(j.vista().Escolhas[4].fonte.nome, QStringLiteral("Courier New"));
    EXPECT_TRUE(j.vista().Escolhas[1].fonte.negrito);
    EXPECT_TRUE(j.vista().Escolhas[2].fonte.italico);
    // Untouched: the page text, and the labels' defaults (Times New Roman 13 points, bold, navy).
    EXPECT_EQ(j.fonteTela(), (Fonte{QStringLiteral("MS Sans Serif"), 8, 0x000000}));
    EXPECT_EQ(j.vista().Escolhas[1].fonte.pontos, 13);
    // "800000" read as blue, green, red is navy.
    EXPECT_EQ(CorHex(j.vista().Escolhas[4].fonte.cor), QStringLiteral("800000"));
    EXPECT_EQ(j.vista().Escolhas[4].fonte.nome, QStringLiteral("Courier New"));

    // "+" and "-" are for the page text only: no tag takes a style off a label.
    j.RodaTags(QStringLiteral("<bld+><itl+><bld-><itl->"));
    EXPECT_FALSE(j.fonteTela().negrito || j.fonteTela().italico);
    EXPECT_TRUE(j.vista().Escolhas[1].fonte.negrito);
    EXPECT_TRUE(j.vista().Escolhas[2].fonte.italico);
    // With "=" and "+", the same tags reach the page font.
    j.RodaTags(QStringLiteral("<bld+><itl+><ndf=Times New Roman><sze=20><ink=0000FF>"));
    EXPECT_EQ(j.fonteTela(), (Fonte{QStringLiteral("Times New Roman"), 20, 0x0000FF, true, true}));
}

// Alignment takes the full word or its first letter, with "*" as well as "=". Values are compared
// exactly, so "Central", an empty value or a trailing blank leave the starting 7.
TEST(TagsTela, Alinhamento)
{
    const struct {
        const char* tag;
        int alinha; // starting from 7, which no value sets
    } casos[] = {
        {"<aln=esquerda>", 0},  {"<aln=e>", 0}, {"<aln=central>", 1}, {"<aln=c>", 1},       {"<aln=direita>", 2}, {"<aln=d>", 2},
        {"<aln=justifica>", 3}, {"<aln*j>", 3}, {"<aln=x>", 7},       {"<aln=Central>", 7}, {"<aln=>", 7},        {"<aln=c >", 7},
    };
    for (const auto& c : casos) {
        Livro l;
        AcessoDeTeste::estado(l.jogo).Alinha = Alinhamento(7);
        l.jogo.RodaTags(QString::fromUtf8(c.tag));
        EXPECT_EQ(int(l.jogo.estado().Alinha), c.alinha) << c.tag;
    }
}

// "nrv" places the badge at "x,y". x must lie in 0..694 and y in 0..388, otherwise the badge goes
// to (2, 386). A missing part counts as 0, so "10" gives (10, 0) and ",5" gives (0, 5), but a
// blank before a number makes it invalid. Numbers wrap at 32 bits: 4294967306 − 4294967296 = 10.
TEST(TagsTela, PosicaoDoDistintivo)
{
    const struct {
        const char* valor;
        int x, y;
    } casos[] = {
        {"0,0", 0, 0}, {"694,388", 694, 388}, {"695,0", 2, 386}, {"0,389", 2, 386},       {"10, 20", 2, 386},
        {"10", 10, 0}, {"-1,0", 2, 386},      {",5", 0, 5},      {"4294967306,1", 10, 1}, // 32 bits wrap
    };
    for (const auto& c : casos) {
        Livro l;
        l.jogo.RodaTags(QStringLiteral("<nrv=%1>").arg(QString::fromUtf8(c.valor)));
        EXPECT_EQ(l.jogo.vista().Distintivo, QPoint(c.x, c.y)) << c.valor;
    }
}

TEST(TagsTela, LimpaComBordaEPreenchimento)
{
    // The screen is 640 by 425: the text area is the top 345 rows and the choices area the 80 rows
    // below.
    const QRect tudo(0, 0, 640, 425), texto(0, 0, 640, 345), escolhas(0, 345, 640, 80);
    const QColor azul(0, 0, 255);
    {
        // Before any "bkg": white inside a one-pixel black border, on both pictures.
        Livro l;
        // Blue first, so any pixel the clear does not touch stays visibly blue.
        AcessoDeTeste::telao(l.jogo).imagem.fill(azul);
        AcessoDeTeste::buf(l.jogo).imagem.fill(azul);
        l.jogo.RodaTags(QStringLiteral("<cls=>"));
        for (const QImage* img : {&l.jogo.telao().imagem, &l.jogo.buf().imagem}) {
            EXPECT_EQ(Diferentes(*img, tudo.adjusted(1, 1, -1, -1), 0xFFFFFF), 0);
            for (const QRect& borda : {QRect(0, 0, 640, 1), QRect(0, 424, 640, 1), QRect(0, 0, 1, 425), QRect(639, 0, 1, 425)})
                EXPECT_EQ(Diferentes(*img, borda, 0x000000), 0);
        }
    }
    // "cls=" clears everything, "cls_" the choices area and "cls-" the text area, each in the
    // "bkg" colour. "cls*" and a bare "cls" clear nothing.
    const struct {
        const char* tags;
        QRect limpa; // silver; everything else stays blue
    } casos[] = {
        {"<bkg=C0C0C0><cls=>", tudo},    {"<bkg=C0C0C0><cls_>", escolhas}, {"<bkg=C0C0C0><cls->", texto},
        {"<bkg=C0C0C0><cls*>", QRect()}, {"<bkg=C0C0C0><cls>", QRect()},
    };
    for (const auto& c : casos) {
        Livro l;
        AcessoDeTeste::telao(l.jogo).imagem.fill(azul);
        AcessoDeTeste::buf(l.jogo).imagem.fill(azul);
        l.jogo.RodaTags(QString::fromUtf8(c.tags));
        SCOPED_TRACE(c.tags);
        EXPECT_EQ(l.jogo.corCaderno(), 0xC0C0C0u);
        for (const QImage* img : {&l.jogo.telao().imagem, &l.jogo.buf().imagem}) {
            int erradas = 0;
            for (int y = 0; y < 425; ++y)
                for (int x = 0; x < 640; ++x)
                    erradas += (img->pixel(x, y) & 0xFFFFFF) != (c.limpa.contains(x, y) ? Prata : 0x0000FF);
            EXPECT_EQ(erradas, 0);
        }
    }
}

// A bitmap "fnd" resets the font, so a "sze" before it is lost (8 points) while one after it
// holds; a JPEG keeps the font either way. The extension decides the reader: "fundo.BMP" is a
// bitmap read as JPEG, so it fails.
TEST(TagsTela, FundoJpegEBitmap)
{
    QTemporaryDir dir;
    GravaFigura(dir, QStringLiteral("fundo.jpg"), {640, 425}, QColor(200, 60, 40), "JPG");
    GravaFigura(dir, QStringLiteral("fundo.bmp"), {640, 425}, QColor(20, 200, 90), "BMP");
    // The same bitmap under an upper-case extension.
    QFile::copy(dir.filePath(QStringLiteral("fundo.bmp")), dir.filePath(QStringLiteral("fundo.BMP")));
    const struct {
        const char* tags;
        int pontos;
        QColor telao, buf; // invalid: the picture was not replaced
    } casos[] = {
        {"/*<sze=14><fnd=fundo.bmp>", 8, QColor(20, 200, 90), QColor(20, 200, 90)},
        {"/*<fnd=fundo.bmp><sze=14>", 14, QColor(20, 200, 90), QColor(20, 200, 90)},
        {"/*<sze=14><fnd=fundo.jpg>", 14, QColor(200, 60, 40), QColor(200, 60, 40)},
        {"/*<fnd=fundo.jpg><sze=14>", 14, QColor(200, 60, 40), QColor(200, 60, 40)},
        // Failures paint the screen in the page-area colour and keep the page background.
        {"/*<sze=14><bkg=C0C0C0><fnd=nada.jpg>", 14, QColor(192, 192, 192), QColor(0, 0, 255)},
        {"/*<sze=14><bkg=C0C0C0><fnd=fundo.BMP>", 14, QColor(192, 192, 192), QColor(0, 0, 255)}, // read as JPEG
    };
    for (const auto& c : casos) {
        Livro l;
        l.jogo.MudaDirJogo(dir.path() + u'/');
        AcessoDeTeste::telao(l.jogo).imagem.fill(Qt::blue);
        AcessoDeTeste::buf(l.jogo).imagem.fill(Qt::blue);
        l.jogo.RodaTags(QString::fromUtf8(c.tags));
        SCOPED_TRACE(c.tags);
        EXPECT_EQ(l.jogo.fonteTela().pontos, c.pontos);
        EXPECT_TRUE(Perto(l.jogo.telao().imagem, {0, 0, 640, 425}, c.telao));
        EXPECT_TRUE(Perto(l.jogo.buf().imagem, {0, 0, 640, 425}, c.buf));
    }

    // A bitmap brings fresh canvases: default font, white fill, black outline; a JPEG keeps them.
    Livro l;
    l.jogo.MudaDirJogo(dir.path() + u'/');
    l.jogo.RodaTags(QStringLiteral("/*<ndf=arial><sze=14><ink=0000FF><bkg=C0C0C0><fnd=fundo.jpg>"));
    EXPECT_EQ(l.jogo.fonteTela(), (Fonte{QStringLiteral("arial"), 14, 0x0000FF}));
    // The JPEG also keeps the brush colour "bkg" set.
    EXPECT_EQ(l.jogo.telao().corPincel, 0xC0C0C0u);
    l.jogo.RodaTags(QStringLiteral("<fnd=fundo.bmp><cls_>"));
    EXPECT_EQ(l.jogo.fonteTela(), (Fonte{QStringLiteral("MS Sans Serif"), 8, 0x000000}));
    // "cls_" after the bitmap fills the choices area with white, and buf shows black at row 345,
    // the top edge of that area.
    EXPECT_EQ(l.jogo.telao().imagem.pixel(320, 400), qRgb(255, 255, 255));
    EXPECT_EQ(l.jogo.buf().imagem.pixel(320, 345), qRgb(0, 0, 0));
    EXPECT_EQ(l.jogo.corCaderno(), 0xC0C0C0u); // the notebook keeps the colour "bkg" gave it

    // The page background survives a failed "fnd": the next page starts from it.
    Livro p({"/*<fnd=fundo.jpg>", "@000", "<fnd=nada.jpg>", "/A :1", "", "@001", "um", "@FIM"});
    p.jogo.MudaDirJogo(dir.path() + u'/');
    p.Comeca();
    // 0xB5A294 read as blue, green, red gives red 0x94, green 0xA2, blue 0xB5.
    EXPECT_TRUE(Perto(p.jogo.telao().imagem, {0, 0, 640, 425}, QColor(0x94, 0xA2, 0xB5)));
    p.jogo.Escolhe(1);
    EXPECT_TRUE(Perto(p.jogo.telao().imagem, {0, 100, 640, 325}, QColor(200, 60, 40))); // below the page's text
}

// The cases fit centring the picture in 780 by 425 with truncating division: (780 − 300) / 2 = 240
// and (425 − 200) / 2 = 112. For the 781 by 426 picture, (780 − 781) / 2 truncates to 0.
TEST(TagsTela, FiguraDeAberturaEPainel)
{
    QTemporaryDir dir;
    GravaFigura(dir, QStringLiteral("abre.jpg"), {300, 200}, Qt::red, "JPG");
    GravaFigura(dir, QStringLiteral("ABRE2.JPG"), {781, 426}, Qt::red, "JPG");
    GravaFigura(dir, QStringLiteral("abre.bmp"), {101, 51}, Qt::green, "BMP");
    GravaFigura(dir, QStringLiteral("painel.bmp"), {139, 425}, Qt::green, "BMP");
    const struct {
        const char* tag;
        QRect aber;
    } casos[] = {
        {"<abr=abre.jpg>", {240, 112, 300, 200}},
        {"<abr=ABRE2.JPG>", {0, 0, 781, 426}}, // -1 div 2 truncates to 0
        {"<abr=abre.bmp>", {339, 187, 101, 51}},
        {"<abr=nada.jpg>", {250, 160, 266, 81}}, // unchanged
    };
    for (const auto& c : casos) {
        Livro l;
        l.jogo.MudaDirJogo(dir.path() + u'/');
        l.jogo.RodaTags(QString::fromUtf8(c.tag));
        EXPECT_EQ(QRect(l.jogo.aber().pos, l.jogo.aber().imagem.size()), c.aber) << c.tag;
    }
    Livro l;
    l.jogo.MudaDirJogo(dir.path() + u'/');
    l.jogo.RodaTags(QStringLiteral("<pan=painel.bmp>"));
    // "pan" loads the side panel; a failed load keeps the previous one.
    EXPECT_EQ(l.jogo.painel().pixel(70, 200), qRgb(0, 255, 0));
    l.jogo.RodaTags(QStringLiteral("<pan=nada.bmp>"));
    EXPECT_EQ(l.jogo.painel().pixel(70, 200), qRgb(0, 255, 0));
}

// "mgt" on page 0 changes MargemSup at once, but the page keeps its pen: after two lines, CanetaY
// is the old margin of 10 plus 2 h. Page 1, one line long, starts from 40 and ends at 40 + h.
TEST(TagsTela, MargemSuperiorValeNaPaginaSeguinte)
{
    Livro l({"@000", "a<mgt=40>b", "c", "/A :1", "", "@001", "d", "@FIM"});
    l.Comeca();
    const int h = l.jogo.fonteTela().AlturaPixels();
    EXPECT_EQ(l.jogo.estado().MargemSup, 40);
    EXPECT_EQ(l.jogo.estado().CanetaY, 10 + 2 * h);
    l.jogo.Escolhe(1);
    EXPECT_EQ(l.jogo.estado().CanetaY, 40 + h);
}
