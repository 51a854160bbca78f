// Text layout and drawing: where lines start, justification, tags inside drawn lines, line advance.
#include "AcessoDeTeste.h"
#include "motor/FixtureLivro.h"
#include <QSet>
#include <gtest/gtest.h>

using fixture_livro::ColunasComTinta;
using fixture_livro::InicioDaTinta;
using fixture_livro::Largura;
using fixture_livro::Livro;

namespace {

// Black 14-point Arial on white, left margin 10, the pen on the first line.
struct Tela : Livro {
    Tela()
    {
        jogo.RodaTags(QStringLiteral("/*<ndf=Arial><sze=14><ink=000000>"));
        AcessoDeTeste::estado(jogo).CanetaY = 10;
    }
    Fonte Com(bool negrito, int pontos = 14) const
    {
        Fonte f = jogo.fonteTela();
        f.negrito = negrito;
        f.pontos = pontos;
        return f;
    }
    // Ink columns of the line drawn at y 10.
    std::pair<int, int> Tinta() const { return ColunasComTinta(jogo.telao().imagem, 0xFFFFFF, 10, 10 + 19); }
};

} // namespace

TEST(Desenho, InicioDaLinhaPorAlinhamento)
{
    const QString curta = QStringLiteral("Havia uma vez");
    const QString larga = QString(60, u'M'); // wider than 620 pixels
    const struct {
        int alinha;
        const QString& texto;
        int margem;
    } casos[] = {
        {0, curta, 10}, {1, curta, 10}, {2, curta, 10}, {0, curta, 40}, {2, curta, 40}, {1, larga, 10},
    };
    for (const auto& c : casos) {
        Tela t;
        AcessoDeTeste::estado(t.jogo).Alinha = Alinhamento(c.alinha);
        AcessoDeTeste::estado(t.jogo).MargemEsq = c.margem;
        const int w = Largura(t.jogo.fonteTela(), c.texto);
        const int espaco = 640 - 2 * c.margem;
        const int inicio = c.alinha == 0 ? c.margem : c.alinha == 1 ? c.margem + (espaco - w) / 2 : c.margem + espaco - w;
        t.Desenha(c.texto);
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.alinha).arg(c.texto).arg(c.margem).toStdString());
        EXPECT_EQ(t.jogo.estado().CanetaX, inicio + w);
        EXPECT_EQ(t.jogo.estado().CanetaY, 10 + 19);
        const auto [esquerda, direita] = t.Tinta();
        if (inicio >= 0) {
            EXPECT_NEAR(esquerda, InicioDaTinta(t.jogo.fonteTela(), c.texto[0], inicio), 1);
            EXPECT_LE(direita, inicio + w);
        } else {
            // Cut at both edges of the picture.
            EXPECT_LT(inicio, 0);
            EXPECT_LE(esquerda, 2); // the gap between two "M"s at most
            EXPECT_GE(direita, 637);
        }
    }
    // A right-aligned line ends at 640 - MargemEsq whatever its font.
    Tela t;
    AcessoDeTeste::estado(t.jogo).Alinha = Alinhamento::Direita;
    t.Desenha(QStringLiteral("fim <sze=20>GRANDE"));
    EXPECT_EQ(t.jogo.estado().CanetaX, 630);
}

TEST(Desenho, JustificadaEsticaCadaEspaco)
{
    const struct {
        const char* texto;
        int espacos;
    } casos[] = {
        {"um dois tres quatro", 3},
        {"palavra", 0}, // drawn left-aligned
        {"uma linha larga demais para caber inteira na tela de seiscentos e quarenta pixels de largura", 15},
    };
    for (const auto& c : casos) {
        Tela t;
        AcessoDeTeste::estado(t.jogo).Alinha = Alinhamento::Justificado;
        const QString texto = QString::fromUtf8(c.texto);
        const int w = Largura(t.jogo.fonteTela(), texto);
        const int folga = c.espacos ? (620 - w) / c.espacos : 0;
        t.Desenha(texto);
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(AcessoDeTeste::espacos(t.jogo), c.espacos);
        EXPECT_EQ(t.jogo.estado().CanetaX, 10 + w + c.espacos * folga);
        EXPECT_NEAR(t.Tinta().first, InicioDaTinta(t.jogo.fonteTela(), texto[0], 10), 1);
        if (folga <= 4)
            continue; // a negative gap makes words overlap
        // The last word starts after every gap, and the stretched space before it is blank.
        const qsizetype ultimo = texto.lastIndexOf(u' ') + 1;
        const int x = 10 + Largura(t.jogo.fonteTela(), texto.left(ultimo)) + c.espacos * folga;
        const int tinta = InicioDaTinta(t.jogo.fonteTela(), texto[ultimo], x);
        EXPECT_NEAR(ColunasComTinta(t.jogo.telao().imagem.copy(tinta - 1, 0, 640, 425), 0xFFFFFF, 10, 29).first, 1, 1);
        EXPECT_EQ(fixture_livro::Diferentes(t.jogo.telao().imagem, QRect(x - folga + 2, 10, folga - 3, 19), 0xFFFFFF), 0);
    }
}

TEST(Desenho, TagsNoMeioDaLinha)
{
    const struct {
        const char* linha;
        bool negritoAntes;
        int alinha;
        std::vector<std::pair<const char*, bool>> trechos; // drawn text and whether in bold, 14 points
        bool negritoDepois;
    } casos[] = {
        {"Fim<bld->.", true, 0, {{"Fim", true}, {".", false}}, false},
        {"palavra<bld+>", false, 0, {{"palavra", false}, {" ", true}}, true}, // past the end a blank is drawn
        {"<bld+><itl+>texto", false, 0, {{"<itl+>texto", true}}, true},       // the second tag is text
        {"a<xyz=1>b", false, 0, {{"ab", false}}, false},
        {"a < b", false, 0, {{"a  ", false}}, false}, // "<" swallows up to ">" or the end of the line
        {"a <", false, 0, {{"a <", false}}, false},   // a last "<" is drawn
        {"<bld+><", false, 2, {{"<", true}}, true},   // measured as it is drawn
    };
    for (const auto& c : casos) {
        Tela t;
        AcessoDeTeste::estado(t.jogo).Alinha = Alinhamento(c.alinha);
        AcessoDeTeste::fonteTela(t.jogo).negrito = c.negritoAntes;
        int w = 0;
        for (const auto& [texto, negrito] : c.trechos)
            w += Largura(t.Com(negrito), QString::fromUtf8(texto));
        t.Desenha(QString::fromUtf8(c.linha));
        SCOPED_TRACE(c.linha);
        EXPECT_EQ(t.jogo.estado().CanetaX, (c.alinha == 2 ? 630 - w : 10) + w);
        EXPECT_EQ(t.jogo.fonteTela().negrito, c.negritoDepois);
        EXPECT_FALSE(t.jogo.fonteTela().italico);
        EXPECT_GT(t.jogo.estado().PosLinha, int(strlen(c.linha)));
    }
}

TEST(Desenho, CentradaComTamanhoNoMeio)
{
    Tela t;
    AcessoDeTeste::estado(t.jogo).Alinha = Alinhamento::Centro;
    AcessoDeTeste::estado(t.jogo).Entrelinha = 2;
    const int w = Largura(t.Com(false), QStringLiteral("Texto ")) + Largura(t.Com(false, 20), QStringLiteral("Grande"));
    const int inicio = 10 + (620 - w) / 2;
    t.Desenha(QStringLiteral("Texto <sze=20>Grande"));
    EXPECT_EQ(t.jogo.estado().CanetaX, inicio + w);
    EXPECT_EQ(t.jogo.estado().CanetaY, 10 + 27 + 2); // the height of the font after the line
    EXPECT_EQ(t.jogo.fonteTela().pontos, 20);
    EXPECT_NEAR(t.Tinta().first, InicioDaTinta(t.Com(false), u'T', inicio), 1);
}

TEST(Desenho, AvancoDeLinha)
{
    const struct {
        const char* linha;
        int pontos, entrelinha, avanco;
    } casos[] = {
        {"", 14, 0, 19}, {"texto", 14, 0, 19}, {"texto", 14, -5, 14}, {"", 8, 3, 14}, {"x<sze=20>", 14, 0, 27}, {"x", -14, 0, 19},
    };
    for (const auto& c : casos) {
        Tela t;
        AcessoDeTeste::fonteTela(t.jogo).pontos = c.pontos;
        AcessoDeTeste::estado(t.jogo).Entrelinha = c.entrelinha;
        const QImage antes = t.jogo.telao().imagem.copy();
        t.Desenha(QString::fromUtf8(c.linha));
        EXPECT_EQ(t.jogo.estado().CanetaY, 10 + c.avanco) << c.linha << " " << c.pontos;
        if (!*c.linha) { // an empty line only moves the pen down
            EXPECT_EQ(t.jogo.estado().CanetaX, 10);
            EXPECT_EQ(t.jogo.telao().imagem, antes);
        }
    }
}

TEST(Desenho, CorDaTintaSoNosGlifos)
{
    const struct {
        const char* tinta;
        QRgb forte; // the glyphs' colour
    } casos[] = {{"0000FF", qRgb(255, 0, 0)}, {"FF0000", qRgb(0, 0, 255)}, {"000000", qRgb(0, 0, 0)}};
    for (const auto& c : casos) {
        Tela t;
        AcessoDeTeste::telao(t.jogo).imagem.fill(QColor(192, 192, 192));
        t.Desenha(QStringLiteral("<ink=%1>MMMM  MMMM").arg(QString::fromUtf8(c.tinta)));
        int iguais = 0, outras = 0;
        for (int y = 0; y < 425; ++y)
            for (int x = 0; x < 640; ++x) {
                const QRgb p = t.jogo.telao().imagem.pixel(x, y);
                iguais += (p & 0xFFFFFF) == (c.forte & 0xFFFFFF);
                // Anti-aliased edges blend ink and silver channel by channel: channels with the
                // same ink value stay equal, and each moves from 192 towards its ink value only.
                const int q[3] = {qRed(p), qGreen(p), qBlue(p)}, f[3] = {qRed(c.forte), qGreen(c.forte), qBlue(c.forte)};
                for (int i = 0; i < 3; ++i) {
                    outras += f[i] == 255 ? q[i] < 192 : q[i] > 192;
                    for (int k = i + 1; k < 3; ++k)
                        outras += f[i] == f[k] && q[i] != q[k];
                }
            }
        EXPECT_GT(iguais, 40) << c.tinta;
        EXPECT_EQ(outras, 0) << c.tinta;
        // Transparent: the blanks between the words paint no box.
        const int x = 10 + 1 + Largura(t.jogo.fonteTela(), QStringLiteral("MMMM "));
        EXPECT_EQ(t.jogo.telao().imagem.pixel(x, 20), qRgb(192, 192, 192)) << c.tinta;
    }
}

TEST(Desenho, TamanhoRuimParaAPaginaNaquelePonto)
{
    Livro l({"/*<ndf=Arial><sze=14>", "@000", "um", "dois <sze=abc>tres", "quatro", "/A :1", "", "@FIM"});
    l.jogo.RodaLivro();
    EXPECT_EQ(Livro::Relato([&] { l.jogo.ComecaJogo(); }), QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_EQ(l.jogo.estado().CanetaY, 10 + 19); // "dois" was drawn, its line never finished
    EXPECT_FALSE(l.jogo.vista().Escolhas[1].visivel);
    EXPECT_NEAR(ColunasComTinta(l.jogo.telao().imagem, 0xFFFFFF, 29, 48).first,
                InicioDaTinta(Fonte{QStringLiteral("Arial"), 14}, u'd', 10), 1);    // "dois"
    EXPECT_EQ(ColunasComTinta(l.jogo.telao().imagem, 0xFFFFFF, 48, 425).first, -1); // no "quatro"
}

TEST(Desenho, MargensEEntrelinhaEnormesNaoDaoAVolta)
{
    constexpr int maximo = INT32_MAX, minimo = INT32_MIN;
    const QString texto = QStringLiteral("Havia uma vez");
    const struct {
        int alinha, margem, entrelinha;
    } casos[] = {
        {1, 1'500'000'000, 0}, {0, maximo, 0},  {2, minimo, 0},       {2, maximo, 0},
        {0, 10, maximo},       {0, 10, minimo}, {0, 10, maximo - 20},
    };
    for (const auto& c : casos) {
        Tela t;
        AcessoDeTeste::estado(t.jogo).Alinha = Alinhamento(c.alinha);
        AcessoDeTeste::estado(t.jogo).MargemEsq = c.margem;
        AcessoDeTeste::estado(t.jogo).Entrelinha = c.entrelinha;
        const int64_t w = Largura(t.jogo.fonteTela(), texto), m = c.margem, espaco = 640 - 2 * m;
        const int64_t inicio = c.alinha == 0 ? m : c.alinha == 1 ? m + (espaco - w) / 2 : m + espaco - w;
        const auto noInt = [](int64_t v) { return std::clamp<int64_t>(v, minimo, maximo); };
        t.Desenha(texto);
        t.Desenha(texto);
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.alinha).arg(c.margem).arg(c.entrelinha).toStdString());
        EXPECT_EQ(t.jogo.estado().CanetaX, noInt(inicio + w));
        EXPECT_EQ(t.jogo.estado().CanetaY, noInt(noInt(10 + 19 + int64_t(c.entrelinha)) + 19 + c.entrelinha));
    }
}

TEST(Desenho, TamanhoEnormeDaUmaAlturaNoIntervalo)
{
    const struct {
        int pontos, altura;
    } casos[] = {{14, 19}, {-14, 19}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}, {1'700'000'000, INT32_MAX}};
    for (const auto& c : casos)
        EXPECT_EQ((Fonte{QStringLiteral("Arial"), c.pontos}.AlturaPixels()), c.altura) << c.pontos;
}

// Strokes kept instead of painted paint, once asked for, the very pixels painting at once gives:
// glyph runs in several fonts and colours, a character no font of the line has, rectangles and
// a failed background. Nothing reaches the picture before it is asked for, and a new picture
// drops the strokes meant for the old one.
TEST(Desenho, TracosGuardadosPintamOMesmo)
{
    const char* linhas[] = {
        "Havia uma vez",
        "um <bld+>drag\xc3\xa3o<bld-> e <ink=0000FF>azul<itl+> torto",
        "neve \xe2\x98\x83 e \xf0\x9f\x90\x89 fora da fonte",
        "antes<cls_>depois<cls->fim",
        "sem<fnd=nao-existe.bmp>fundo",
    };
    QSet<Pincelada::Tipo> tipos;
    for (const char* linha : linhas) {
        SCOPED_TRACE(linha);
        Tela direta, adiada;
        adiada.jogo.AdiaTela();
        const QImage antes = adiada.jogo.telao().imagem;
        direta.Desenha(QString::fromUtf8(linha));
        adiada.Desenha(QString::fromUtf8(linha));
        for (const Pincelada& p : adiada.jogo.TracosDaTela())
            tipos << p.tipo;
        EXPECT_FALSE(direta.jogo.telao().imagem == antes);
        EXPECT_TRUE(adiada.jogo.telao().imagem == antes) << "painted before it was asked for";
        EXPECT_EQ(adiada.jogo.estado().CanetaX, direta.jogo.estado().CanetaX);
        EXPECT_TRUE(adiada.jogo.TelaPintada() == direta.jogo.telao().imagem);
        EXPECT_TRUE(adiada.jogo.TracosDaTela().isEmpty());
        EXPECT_TRUE(adiada.jogo.buf().imagem == direta.jogo.buf().imagem);
    }
    EXPECT_EQ(tipos.size(), 4) << "every kind of stroke was drawn";
    Tela t;
    t.jogo.AdiaTela();
    const QImage vazia = t.jogo.telao().imagem;
    t.Desenha(QStringLiteral("texto"));
    t.jogo.PoeTela(vazia);
    EXPECT_TRUE(t.jogo.TracosDaTela().isEmpty());
    EXPECT_TRUE(t.jogo.TelaPintada() == vazia);
}
