// The program's own artwork, drawn with QPainter so no picture file has to ship.
#include "arte/Pele.h"
#include "arte/Padroes.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// ---- Palette: slate greys around the page colour, navy for ink and edges, brass for accents.
constexpr QRgb Magenta = qRgb(255, 0, 255);   // cut out of the window
// Besides being the skin's page colour, this is the canvas of most button pictures, so the corners
// their rounded bodies leave unpainted blend into the page around them.
constexpr QRgb Ardosia = qRgb(148, 162, 181); // the page colour read back from the skin
constexpr QRgb ArdosiaClara = qRgb(200, 210, 223);
constexpr QRgb ArdosiaEscura = qRgb(98, 113, 138);
constexpr QRgb Marinho = qRgb(27, 42, 74);
constexpr QRgb MarinhoMedio = qRgb(50, 72, 116);
constexpr QRgb MarinhoProfundo = qRgb(12, 19, 36);
constexpr QRgb Ouro = qRgb(201, 166, 90);
constexpr QRgb OuroClaro = qRgb(244, 222, 150);
constexpr QRgb OuroEscuro = qRgb(140, 104, 42);
constexpr QRgb Pergaminho = qRgb(246, 238, 218);
constexpr QRgb PergaminhoSombra = qRgb(201, 182, 140);
constexpr QRgb Marfim = qRgb(252, 250, 244);
constexpr QRgb Vinho = qRgb(104, 28, 38);
constexpr QRgb VinhoEscuro = qRgb(58, 16, 24);
constexpr QRgb PlacaTopo = qRgb(206, 214, 226); // light plates of the character panel
constexpr QRgb PlacaBase = qRgb(180, 191, 206);
// BotaoMuda fills its canvas with this, so the antialiased corners of its rounded body fade into
// the plate behind it instead of into the page colour.
constexpr QRgb PlacaMuda = qRgb(185, 195, 210); // the plate's shade where the next-character button sits

// ---- Skin geometry.
constexpr int LarguraPele = 790;
// The skin is 790 x 483 pixels; the bar and notebook outlines below are built from these sizes.
constexpr int AlturaPele = 483;
// Right of PeAba the bar's top edge runs at this row; left of FimAba the outline runs at row 1
// instead, which forms the raised tab.
constexpr int TopoBarra = 17;      // top edge of the bar; the tab rises above it on the left
// The bar's outline stops at this row and the notebook's starts one row below it, at 57; Recorta
// also turns this whole row magenta, so the two shapes never touch.
constexpr int FendaBarra = 56;     // the one-pixel gap between bar and notebook
// Between FimAba and PeAba a cubic curve drops from row 1 to TopoBarra, here from (204, 1) to
// (236, 17).
constexpr int FimAba = 204;        // the tab's top edge starts falling here
constexpr int PeAba = 236;         // and meets the bar here
// PintaBarra draws an etched divider 8 pixels to the left of this, at x 232.
constexpr int PrimeiroBotao = 240; // the labelled image buttons start here
// Both window buttons are 25 wide judging by SinaisJanela, whose glyph centres sit 12.5 in, at x
// 732.5 and 762.5; a divider is etched 8 pixels to the left of the minimise button.
constexpr int BotaoMinimiza = 720;
constexpr int BotaoEncerra = 750;

// Opaque by default; a smaller alfa gives a translucent pen or brush, for example Cor(Ouro, 120)
// for the panel's faint hairlines.
QColor Cor(QRgb rgb, int alfa = 255)
{
    QColor c = QColor::fromRgb(rgb);
    c.setAlpha(alfa);
    return c;
}

// Uses RGB32 unless told otherwise, so the picture has no alpha channel; DesenhaDistintivoPadrao
// asks for ARGB32 so a transparent fill stays transparent.
QImage Tela(int largura, int altura, QRgb fundo, QImage::Format formato = QImage::Format_RGB32)
{
    QImage imagem(largura, altura, formato);
    imagem.fill(fundo);
    return imagem;
}

void Suaviza(QPainter& p)
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
}

// Sizes are in pixels rather than points, so the lettering is the same size in the picture
// whatever the screen resolution; espaco adds that many pixels between letters.
QFont Fonte(const QString& familia, int pixels, QFont::Weight peso = QFont::Normal, bool italico = false, qreal espaco = 0)
{
    QFont f(familia);
    f.setPixelSize(pixels);
    f.setWeight(peso);
    f.setItalic(italico);
    f.setLetterSpacing(QFont::AbsoluteSpacing, espaco);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Bold unless told otherwise; every title and logo word uses this face.
QFont Serifa(int pixels, QFont::Weight peso = QFont::Bold, bool italico = false)
{
    return Fonte(QStringLiteral("Liberation Serif"), pixels, peso, italico);
}

// Text outline whose ink is centred on x, sitting on the baseline y.
QPainterPath TextoCentrado(const QString& texto, const QFont& fonte, qreal x, qreal base)
{
    QPainterPath caminho;
    // The text is laid out from x 0 and then moved, so the ink rather than the advance width is
    // centred: ink spanning 2 to 50 with x 100 gets moved by 74.
    caminho.addText(0, base, fonte, texto);
    caminho.translate(x - caminho.boundingRect().center().x(), 0);
    return caminho;
}

// The gradient runs along fixed painter coordinates, so each shape has to pass its own top and
// bottom or its fill shows only part of the range.
QLinearGradient Vertical(qreal topo, qreal base, QRgb cima, QRgb baixo)
{
    QLinearGradient g(0, topo, 0, base);
    g.setColorAt(0, Cor(cima));
    g.setColorAt(1, Cor(baixo));
    return g;
}

// Light brass at the top, mid brass at 55%, dark at the bottom; callers pass the ink's own top and
// bottom so each word or shape gets the whole sweep.
QLinearGradient Dourado(qreal topo, qreal base)
{
    QLinearGradient g(0, topo, 0, base);
    g.setColorAt(0, Cor(OuroClaro));
    g.setColorAt(0.55, Cor(Ouro));
    g.setColorAt(1, Cor(OuroEscuro));
    return g;
}

// Letters pressed into the surface: a light edge below dark ink.
void TextoGravado(QPainter& p, const QPainterPath& texto, QRgb tinta, QRgb brilho)
{
    p.setPen(Qt::NoPen);
    // The light copy goes one pixel lower and the ink is then drawn over it, so only a one-pixel
    // light rim shows along the bottom of each letter.
    p.setBrush(Cor(brilho, 200));
    p.drawPath(texto.translated(0, 1));
    p.setBrush(Cor(tinta));
    p.drawPath(texto);
}

// Gilded letters with a soft drop shadow, for the dark plates.
void TextoDourado(QPainter& p, const QPainterPath& texto, qreal sombra)
{
    const QRectF caixa = texto.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    // The shadow goes down by sombra pixels first, so the gilded letters cover all of it except
    // the offset sliver.
    p.drawPath(texto.translated(0, sombra));
    // The gradient spans the text's own bounding box, so short and tall words are shaded alike
    // from top to bottom.
    p.setBrush(Dourado(caixa.top(), caixa.bottom()));
    p.setPen(QPen(Cor(OuroEscuro, 150), 0.6));
    p.drawPath(texto);
}

// A filled diamond whose half diagonal is raio; fillPath leaves the painter's pen and brush
// untouched.
void Losango(QPainter& p, QPointF centro, qreal raio, const QColor& cor)
{
    QPainterPath l;
    l.moveTo(centro.x(), centro.y() - raio);
    l.lineTo(centro.x() + raio, centro.y());
    l.lineTo(centro.x(), centro.y() + raio);
    l.lineTo(centro.x() - raio, centro.y());
    l.closeSubpath();
    p.fillPath(l, cor);
}

// A hairline with a small diamond in the middle, or two hairlines flanking a gap.
void Filete(QPainter& p, qreal y, qreal x0, qreal x1, const QColor& cor, qreal vao = 0)
{
    // With a gap, the lines stop vao/2 either side of the middle and a small diamond sits 3 pixels
    // outside each end: x0 30, x1 272 and vao 100 give lines ending at 101 and starting at 201,
    // with diamonds at 98 and 204. Without a gap they stop 6 pixels short of the middle so the
    // diamond of radius 3 has room.
    const qreal meio = (x0 + x1) / 2;
    p.setPen(QPen(cor, 1));
    if (vao > 0) {
        p.drawLine(QPointF(x0, y), QPointF(meio - vao / 2, y));
        p.drawLine(QPointF(meio + vao / 2, y), QPointF(x1, y));
        Losango(p, QPointF(meio - vao / 2 - 3, y), 2.2, cor);
        Losango(p, QPointF(meio + vao / 2 + 3, y), 2.2, cor);
    } else {
        p.drawLine(QPointF(x0, y), QPointF(meio - 6, y));
        p.drawLine(QPointF(meio + 6, y), QPointF(x1, y));
        Losango(p, QPointF(meio, y), 3, cor);
    }
}

// ---- Buttons: one body shared by every button picture, in three looks.
enum class Estado { Solto, Premido, Realce };

// The two ends of the body's vertical gradient, top and bottom, plus the colour of its one-pixel
// outline.
struct Tinta {
    QRgb topo, base, borda;
};

// Light buttons stand on the page colour; small image buttons are navy capsules.
constexpr Tinta ClaroSolto{qRgb(232, 237, 244), qRgb(170, 183, 201), qRgb(52, 70, 106)};
// The pressed tints put the darker colour at the top, which flips the light so the surface reads
// as sunk in.
constexpr Tinta ClaroPremido{qRgb(136, 151, 173), qRgb(178, 190, 206), qRgb(30, 45, 78)};
constexpr Tinta ClaroRealce{qRgb(244, 247, 251), qRgb(186, 199, 216), qRgb(40, 72, 130)};
constexpr Tinta CapsulaSolta{qRgb(78, 104, 150), qRgb(26, 41, 74), MarinhoProfundo};
constexpr Tinta CapsulaPremida{qRgb(16, 26, 48), qRgb(44, 64, 104), MarinhoProfundo};

// The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp and inside
// the picture.
void CorpoBotao(QPainter& p, const QRectF& area, qreal raio, const Tinta& t, Estado estado)
{
    const QRectF r = area.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Cor(t.borda), 1));
    p.setBrush(Vertical(r.top(), r.bottom(), t.topo, t.base));
    p.drawRoundedRect(r, raio, raio);
    // At least 2 pixels, and as wide as the corner radius, so the highlight or shadow line starts
    // and ends inside the rounded corners.
    const qreal recuo = std::max(raio, 2.0);
    if (estado == Estado::Premido) {
        // A shadow under the top edge reads as pushed in.
        p.setPen(QPen(QColor(0, 0, 0, 70), 1));
        p.drawLine(QPointF(r.left() + recuo, r.top() + 1), QPointF(r.right() - recuo, r.top() + 1));
    } else {
        // The hover look uses a brighter highlight, alpha 200 against 150 for the resting look.
        p.setPen(QPen(QColor(255, 255, 255, estado == Estado::Realce ? 200 : 150), 1));
        p.drawLine(QPointF(r.left() + recuo, r.top() + 1), QPointF(r.right() - recuo, r.top() + 1));
    }
}

// Small capsule buttons: a pale stud that lights up in brass while held.
QImage BotaoCapsula(int largura, int altura, bool premido)
{
    QImage imagem = Tela(largura, altura, Ardosia);
    QPainter p(&imagem);
    Suaviza(p);
    // Half of the height less one makes the ends fully round: a height of 11 gives a radius of 5.
    const qreal raio = (altura - 1) / 2.0;
    CorpoBotao(p, QRectF(0, 0, largura, altura), raio, premido ? CapsulaPremida : CapsulaSolta,
               premido ? Estado::Premido : Estado::Solto);
    // The pressed stud sits half a pixel lower, following the sunken surface.
    const QPointF centro(largura / 2.0, altura / 2.0 + (premido ? 0.5 : 0));
    if (premido) {
        // A brass glow of radius 3.2 that fades to transparent at its edge, in place of the small
        // pale dot of radius 1.5 drawn when the button is up.
        QRadialGradient brilho(centro, 3.2);
        brilho.setColorAt(0, Cor(OuroClaro));
        brilho.setColorAt(0.5, Cor(Ouro));
        brilho.setColorAt(1, Cor(Ouro, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(brilho);
        p.drawEllipse(centro, 3.2, 3.2);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(Cor(ArdosiaClara));
        p.drawEllipse(centro, 1.5, 1.5);
    }
    return imagem;
}

// An ivory box in a navy frame; a navy tick when on.
QImage Caixa(bool marcada)
{
    // A 10 x 10 box; antialiasing is turned on only for the tick, so the frame's straight edges
    // stay crisp.
    QImage imagem = Tela(10, 10, Ardosia);
    QPainter p(&imagem);
    p.setPen(Cor(Marinho));
    p.setBrush(Cor(Marfim));
    // With the one-pixel pen, a 9 x 9 rectangle from the origin covers every edge pixel of the 10
    // x 10 picture.
    p.drawRect(0, 0, 9, 9);
    if (marcada) {
        Suaviza(p);
        p.setPen(QPen(Cor(Marinho), 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(2.3, 5.0), QPointF(4.2, 7.0), QPointF(7.7, 2.6)});
    }
    return imagem;
}

QImage Triangulo(bool paraCima)
{
    // A 13 x 7 arrow whose corners sit on half-pixel positions, so its one-pixel outline stays
    // inside the picture.
    QImage imagem = Tela(13, 7, Ardosia);
    QPainter p(&imagem);
    Suaviza(p);
    QPolygonF t;
    if (paraCima)
        t << QPointF(0.5, 6.5) << QPointF(6.5, 0.5) << QPointF(12.5, 6.5);
    else
        t << QPointF(0.5, 0.5) << QPointF(6.5, 6.5) << QPointF(12.5, 0.5);
    p.setPen(QPen(Cor(MarinhoProfundo), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Vertical(0, 7, MarinhoMedio, Marinho));
    p.drawPolygon(t);
    return imagem;
}

// ---- Icons of the three-frame buttons, drawn on a 32 x 20 frame.
void IconePesquisar(QPainter& p, const QColor& tinta)
{
    // Like the other icons below, it uses coordinates inside one 32 x 20 frame; QuadroBotao moves
    // the painter to each frame before calling.
    p.setPen(QPen(tinta, 1.8));
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QPointF(14.5, 8.5), 4.3, 4.3);
    p.setPen(QPen(tinta, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17.8, 11.8), QPointF(20.8, 14.8));
}

void IconeInserir(QPainter& p, const QColor& tinta)
{
    // An arrow pushing into a text cursor.
    p.setPen(QPen(tinta, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20.5, 4.5), QPointF(20.5, 15.5));
    p.drawLine(QPointF(18.5, 4.5), QPointF(22.5, 4.5));
    p.drawLine(QPointF(18.5, 15.5), QPointF(22.5, 15.5));
    p.setPen(QPen(tinta, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 10), QPointF(15, 10));
    QPolygonF ponta;
    ponta << QPointF(13.5, 6.2) << QPointF(18, 10) << QPointF(13.5, 13.8);
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    p.drawPolygon(ponta);
}

void IconeGravar(QPainter& p, const QColor& tinta)
{
    QPainterPath disco;
    disco.moveTo(10, 3);
    disco.lineTo(20, 3);
    disco.lineTo(23, 6);
    disco.lineTo(23, 17);
    disco.lineTo(10, 17);
    disco.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    p.drawPath(disco);
    p.setBrush(QColor(210, 218, 230));
    p.drawRect(QRectF(12.5, 3, 7, 4.5)); // shutter
    p.setBrush(tinta);
    p.drawRect(QRectF(16.5, 3.8, 2, 3));
    p.setBrush(QColor(250, 250, 252));
    p.drawRect(QRectF(12, 10, 9, 6)); // label
    p.setPen(QPen(QColor(150, 160, 178), 0.8));
    p.drawLine(QPointF(13.5, 12.2), QPointF(19.5, 12.2));
    p.drawLine(QPointF(13.5, 14.2), QPointF(19.5, 14.2));
}

void IconeVer(QPainter& p, const QColor& tinta)
{
    QPainterPath olho;
    olho.moveTo(7.5, 10);
    olho.quadTo(16, 1.5, 24.5, 10);
    olho.quadTo(16, 18.5, 7.5, 10);
    p.setPen(QPen(tinta, 1.5));
    p.setBrush(QColor(252, 252, 255));
    p.drawPath(olho);
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    p.drawEllipse(QPointF(16, 10), 3.4, 3.4);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QPointF(14.9, 8.9), 1.0, 1.0);
}

void IconeInfo(QPainter& p, const QColor& tinta)
{
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    p.drawEllipse(QPointF(16, 10), 7.2, 7.2);
    p.setBrush(QColor(250, 250, 252));
    p.drawEllipse(QPointF(16, 6.4), 1.3, 1.3);
    p.drawRoundedRect(QRectF(14.9, 8.6, 2.2, 6.2), 0.6, 0.6);
}

// The switch has no default, so a value outside the five listed cases draws no glyph at all.
void DesenhaIcone(QPainter& p, Icone icone, const QColor& tinta)
{
    switch (icone) {
    case Icone::Pesquisar: IconePesquisar(p, tinta); break;
    case Icone::Inserir: IconeInserir(p, tinta); break;
    case Icone::Gravar: IconeGravar(p, tinta); break;
    case Icone::Ver: IconeVer(p, tinta); break;
    case Icone::Info: IconeInfo(p, tinta); break;
    }
}

// A light button with a navy glyph; the pressed look moves the glyph with the surface.
void QuadroBotao(QPainter& p, int topo, Estado estado, Icone icone)
{
    // The tint follows the state, and save and restore keep this frame's moves from reaching the
    // next frame drawn on the same painter.
    const Tinta& t = estado == Estado::Premido ? ClaroPremido : estado == Estado::Realce ? ClaroRealce : ClaroSolto;
    p.save();
    p.translate(0, topo);
    CorpoBotao(p, QRectF(0, 0, 32, 20), 4, t, estado);
    if (estado == Estado::Premido)
        p.translate(0.7, 0.7);
    DesenhaIcone(p, icone, Cor(estado == Estado::Realce ? MarinhoMedio : Marinho));
    p.restore();
}

// A circular arrow: the turn passes to the next character.
void SetaCircular(QPainter& p, QPointF centro, qreal raio, const QColor& tinta)
{
    const QRectF arco(centro.x() - raio, centro.y() - raio, 2 * raio, 2 * raio);
    p.setPen(QPen(tinta, 1.8, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise: the arc starts at 100
    // degrees and runs 290 degrees to 30, which leaves a 70 degree opening near the top right.
    p.drawArc(arco, 100 * 16, 290 * 16);
    // Arrow head at the arc's open end, pointing along the turn.
    const qreal a = qDegreesToRadians(100.0);
    // Qt's y axis points down, so the sine is subtracted; this is the arc's start point at 100
    // degrees, just left of the top.
    const QPointF fim(centro.x() + raio * std::cos(a), centro.y() - raio * std::sin(a));
    QPolygonF ponta;
    // The tip lies 3.4 pixels to the right of that point and the base 1.6 to its left, so the head
    // points across the opening.
    ponta << fim + QPointF(3.4, 0) << fim + QPointF(-1.6, -3.2) << fim + QPointF(-1.6, 3.2);
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    p.drawPolygon(ponta);
}

// ---- Skin.
QPainterPath ContornoBarra()
{
    // Traced from the bottom left at the gap row, up and around a rounded corner of radius 9,
    // along the tab at row 1, down the curve to TopoBarra, around a corner of radius 7 and down to
    // the gap row. It keeps to the first pixel in, because Recorta blanks the outermost rows and
    // columns anyway.
    constexpr qreal canto = 9, cantoDireito = 7;
    QPainterPath c;
    c.moveTo(1, FendaBarra);
    c.lineTo(1, 1 + canto);
    c.arcTo(QRectF(1, 1, 2 * canto, 2 * canto), 180, -90);
    c.lineTo(FimAba, 1);
    // Both control points lie 16 pixels level with their ends, so the curve leaves the tab and
    // meets the bar horizontally.
    c.cubicTo(FimAba + 16, 1, PeAba - 16, TopoBarra, PeAba, TopoBarra);
    c.lineTo(LarguraPele - 1 - cantoDireito, TopoBarra);
    c.arcTo(QRectF(LarguraPele - 1 - 2 * cantoDireito, TopoBarra, 2 * cantoDireito, 2 * cantoDireito), 90, -90);
    c.lineTo(LarguraPele - 1, FendaBarra);
    c.closeSubpath();
    return c;
}

// The top is square where it meets the bar; only the two bottom corners are rounded, with a radius
// of 3.
QPainterPath ContornoCorpo()
{
    constexpr qreal canto = 3;
    constexpr qreal topo = FendaBarra + 1, base = AlturaPele - 1, direita = LarguraPele - 1;
    QPainterPath c;
    c.moveTo(1, topo);
    c.lineTo(direita, topo);
    c.lineTo(direita, base - canto);
    c.arcTo(QRectF(direita - 2 * canto, base - 2 * canto, 2 * canto, 2 * canto), 0, -90);
    c.lineTo(1 + canto, base);
    c.arcTo(QRectF(1, base - 2 * canto, 2 * canto, 2 * canto), 270, -90);
    c.closeSubpath();
    return c;
}

// A navy edge with a light bevel just inside it, following the outline.
void Borda(QPainter& p, const QPainterPath& contorno)
{
    p.save();
    // Because of the clip, only the inner half of each stroke shows: 2 pixels of the light pen,
    // then 1 pixel of navy over its outer half, which leaves a navy edge with a one-pixel bevel
    // inside it.
    p.setClipPath(contorno);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Cor(ArdosiaClara), 4));
    p.drawPath(contorno);
    p.setPen(QPen(Cor(Marinho), 2));
    p.drawPath(contorno);
    p.restore();
}

// An etched vertical groove that groups the bar's controls.
void Divisoria(QPainter& p, int x, int topo, int base)
{
    // A dark line with a light one just to its right reads as a groove cut into the surface.
    p.setPen(Cor(ArdosiaEscura));
    p.drawLine(x, topo, x, base);
    p.setPen(Cor(ArdosiaClara));
    p.drawLine(x + 1, topo, x + 1, base);
}

void SinaisJanela(QPainter& p)
{
    // Glyphs over the unlabelled minimise and end buttons.
    p.setPen(QPen(Cor(Marinho), 1.6, Qt::SolidLine, Qt::RoundCap));
    // The minimise sign is a 7-pixel dash at row 28; the end sign is an X from row 22.5 to 28.5.
    const qreal min = BotaoMinimiza + 12.5, fim = BotaoEncerra + 12.5;
    p.drawLine(QPointF(min - 3.5, 28), QPointF(min + 3.5, 28));
    p.drawLine(QPointF(fim - 3, 22.5), QPointF(fim + 3, 28.5));
    p.drawLine(QPointF(fim + 3, 22.5), QPointF(fim - 3, 28.5));
}

void PintaBarra(QPainter& p, const QPainterPath& contorno)
{
    // The border is drawn first, so the band then paints over the border's lower rows, kept to the
    // bar's shape by the clip.
    Borda(p, contorno);
    p.save();
    p.setClipPath(contorno);
    // The bar rests on a navy band edged with a brass hairline.
    constexpr int faixa = 49;
    p.fillRect(QRect(0, faixa, LarguraPele, FendaBarra - faixa), Vertical(faixa, FendaBarra, MarinhoMedio, MarinhoProfundo));
    p.setPen(Cor(Ouro, 210));
    p.drawLine(0, faixa - 1, LarguraPele, faixa - 1);
    p.restore();

    // The dividers are drawn after the clip is restored, at x 232 and 712, 8 pixels left of the
    // first labelled button and of the minimise button.
    Divisoria(p, PrimeiroBotao - 8, 30, 45);
    Divisoria(p, BotaoMinimiza - 8, 23, 45);
    SinaisJanela(p);
}

// Everything outside the outline, plus the frame and the gap under the bar, turns magenta.
void Recorta(QImage& pele, const QPainterPath& barra, const QPainterPath& corpo)
{
    // Both the mask and the skin are RGB32, so each scan line can be read as one QRgb per pixel;
    // any pixel that neither outline covered stays black in the mask.
    QImage mascara = Tela(pele.width(), pele.height(), qRgb(0, 0, 0));
    {
        QPainter p(&mascara); // no antialiasing: the window outline is all or nothing
        p.fillPath(barra, Qt::white);
        p.fillPath(corpo, Qt::white);
    }
    const int l = pele.width(), a = pele.height();
    for (int y = 0; y < a; ++y) {
        const QRgb* m = reinterpret_cast<const QRgb*>(mascara.constScanLine(y));
        QRgb* linha = reinterpret_cast<QRgb*>(pele.scanLine(y));
        // The first and last rows, the gap row 56, and the first and last columns further down are
        // always cut, whatever the mask says.
        const bool corta = y == 0 || y == a - 1 || y == FendaBarra;
        for (int x = 0; x < l; ++x)
            if (corta || x == 0 || x == l - 1 || qRed(m[x]) == 0)
                linha[x] = Magenta;
    }
}

// ---- Logo pieces.
void LivroAberto(QPainter& p, QPointF lombada, qreal meiaLargura, qreal altura, QRgb capa)
{
    // One page edge curve per side; the spine dips so the pages seem to bow.
    auto pagina = [&](qreal lado) {
        // lado is -1 for the left page and +1 for the right. The inner edge starts 12% of the
        // height below the spine, the top bows up to the outer corner at the spine's height, the
        // outer edge slants 2 pixels inward, and the bottom curves back to 112% at the spine. With
        // a spine at (151, 138), a half width of 104 and a height of 100, the right page runs
        // (151, 150), (255, 138), (253, 238), (151, 250).
        const qreal x = lombada.x(), y = lombada.y();
        const qreal fora = x + lado * meiaLargura;
        QPainterPath f;
        f.moveTo(x, y + altura * 0.12);
        f.quadTo(x + lado * meiaLargura * 0.5, y - altura * 0.1, fora, y);
        f.lineTo(fora - lado * 2, y + altura);
        f.quadTo(x + lado * meiaLargura * 0.5, y + altura * 0.92, x, y + altura * 1.12);
        f.closeSubpath();
        return f;
    };
    const QPainterPath esquerda = pagina(-1), direita = pagina(1);

    // Leather cover peeking out around the pages.
    QTransform capaForma;
    // Read right to left: move the point 56% of the way down the spine to the origin, scale by
    // 1.06 and 1.05, then move it back 6 pixels lower. The cover is the pages grown a little and
    // dropped below them, so leather shows around them and underneath.
    capaForma.translate(lombada.x(), lombada.y() + altura * 0.56 + 6);
    capaForma.scale(1.06, 1.05);
    capaForma.translate(-lombada.x(), -(lombada.y() + altura * 0.56));
    QPainterPath couro = capaForma.map(esquerda.united(direita));
    p.setPen(QPen(QColor(0, 0, 0, 140), 1));
    p.setBrush(Vertical(lombada.y(), lombada.y() + altura * 1.2, capa, VinhoEscuro));
    p.drawPath(couro);

    // Stacked leaves under the open pages.
    for (int folha = 3; folha >= 1; --folha) {
        p.setPen(QPen(Cor(PergaminhoSombra), 0.8));
        p.setBrush(Cor(folha == 1 ? Pergaminho : PergaminhoSombra));
        p.drawPath(esquerda.translated(0, folha * 1.6));
        p.drawPath(direita.translated(0, folha * 1.6));
    }
    for (qreal lado : {-1.0, 1.0}) {
        // The gradient runs from the outer edge, in light parchment, to the spine, in shadow, so
        // each page darkens toward the fold.
        QLinearGradient luz(lombada.x() + lado * meiaLargura, 0, lombada.x(), 0);
        luz.setColorAt(0, Cor(Pergaminho));
        luz.setColorAt(0.78, Cor(qRgb(238, 227, 200)));
        luz.setColorAt(1, Cor(PergaminhoSombra));
        p.setPen(QPen(Cor(qRgb(150, 128, 88)), 0.8));
        p.setBrush(luz);
        p.drawPath(lado < 0 ? esquerda : direita);
    }

    // Lines of text, following the bow of the page.
    p.setPen(QPen(QColor(90, 80, 66, 130), 1.1));
    for (int i = 0; i < 8; ++i) {
        // The eight lines sit between 20% and 83% of the height, 9% apart; each begins 12 pixels
        // off the spine, 7% of the height lower than its outer end, and bows up in between, as the
        // page does.
        const qreal y = lombada.y() + altura * (0.2 + i * 0.09);
        for (qreal lado : {-1.0, 1.0}) {
            const qreal dentro = lombada.x() + lado * 12, fora = lombada.x() + lado * (meiaLargura - 13);
            const qreal encurta = (i == 3 || i == 7) ? lado * meiaLargura * 0.35 : 0;
            QPainterPath linha;
            linha.moveTo(dentro, y + altura * 0.07);
            linha.quadTo((dentro + fora) / 2, y - altura * 0.04, fora - encurta, y);
            p.drawPath(linha);
        }
    }
}

void Dado(QPainter& p, QPointF centro, qreal lado, qreal giro, int face)
{
    // Each row lists the pip offsets, in units of one, for that face value; row 0 is empty, so
    // face 0 draws a blank die.
    static const QPointF pontos[7][6] = {{},
                                         {{0, 0}},
                                         {{-1, -1}, {1, 1}},
                                         {{-1, -1}, {0, 0}, {1, 1}},
                                         {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
                                         {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
                                         {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}}};
    p.save();
    p.translate(centro);
    p.rotate(giro);
    const QRectF corpo(-lado / 2, -lado / 2, lado, lado);
    const qreal raio = lado * 0.18;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The shadow is drawn after the rotation, so its offset of (2.5, 4) turns with the die.
    p.drawRoundedRect(corpo.translated(2.5, 4), raio, raio);
    QLinearGradient luz(corpo.topLeft(), corpo.bottomRight());
    luz.setColorAt(0, Cor(Marfim));
    luz.setColorAt(1, Cor(qRgb(210, 204, 188)));
    p.setPen(QPen(Cor(qRgb(120, 112, 96)), 1));
    p.setBrush(luz);
    p.drawRoundedRect(corpo, raio, raio);
    p.setPen(Qt::NoPen);
    p.setBrush(Cor(Marinho));
    for (int i = 0; i < face; ++i)
        p.drawEllipse(pontos[face][i] * lado * 0.27, lado * 0.085, lado * 0.085);
    p.restore();
}

// A sword standing point down, its hilt above.
void Espada(QPainter& p, qreal x, qreal pomo, qreal ponta)
{
    // The guard sits 38 pixels below the pommel's centre; the blade starts 6 below the guard, 18
    // wide, and keeps nearly that width until 26 pixels above the point.
    const qreal guarda = pomo + 38;
    QPolygonF lamina;
    lamina << QPointF(x - 9, guarda + 6) << QPointF(x + 9, guarda + 6) << QPointF(x + 8, ponta - 26) << QPointF(x, ponta)
           << QPointF(x - 8, ponta - 26);
    QLinearGradient aco(x - 9, 0, x + 9, 0);
    aco.setColorAt(0, QColor(238, 242, 248));
    aco.setColorAt(0.5, QColor(200, 208, 220));
    // Jumping from light to dark between 0.50 and 0.51 gives a hard ridge down the middle of the
    // blade instead of a smooth bend.
    aco.setColorAt(0.51, QColor(150, 160, 176));
    aco.setColorAt(1, QColor(118, 128, 146));
    p.setPen(QPen(QColor(40, 48, 66), 1));
    p.setBrush(aco);
    p.drawPolygon(lamina);
    p.setPen(QPen(QColor(100, 110, 130, 180), 1.2));
    p.drawLine(QPointF(x, guarda + 10), QPointF(x, ponta - 34));

    // Grip, wrapped.
    const QRectF punho(x - 4.5, pomo + 6, 9, 30);
    p.setPen(QPen(QColor(30, 16, 10), 1));
    p.setBrush(Vertical(punho.top(), punho.bottom(), qRgb(98, 58, 36), qRgb(58, 32, 20)));
    p.drawRoundedRect(punho, 2, 2);
    p.setPen(QPen(Cor(Ouro, 170), 1));
    // A slanted brass wrap every 5 pixels down the 30-pixel grip.
    for (qreal y = punho.top() + 4; y < punho.bottom() - 2; y += 5)
        p.drawLine(QPointF(punho.left() + 1, y + 2), QPointF(punho.right() - 1, y - 1));

    // Crossguard and pommel in brass.
    p.setPen(QPen(Cor(OuroEscuro), 1));
    p.setBrush(Dourado(guarda - 1, guarda + 8));
    // The crossguard is 76 wide, centred on the blade, with a ball of radius 5 on each end at plus
    // and minus 40.
    p.drawRoundedRect(QRectF(x - 38, guarda - 1, 76, 8), 4, 4);
    p.drawEllipse(QPointF(x - 40, guarda + 3), 5, 5);
    p.drawEllipse(QPointF(x + 40, guarda + 3), 5, 5);
    p.setBrush(Dourado(pomo - 7, pomo + 7));
    p.drawEllipse(QPointF(x, pomo), 7.5, 7.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Cor(Vinho));
    p.drawEllipse(QPointF(x, pomo), 3, 3);
}

// A navy plate with a brass hairline inside its edge.
void PlacaMarinho(QPainter& p, const QRectF& area, qreal raio, qreal recuoFilete)
{
    // The brass line lies recuoFilete pixels inside the edge, and its corner radius shrinks by the
    // same amount but never below 1; passing 0 leaves the line out.
    const QRectF r = area.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Cor(MarinhoProfundo), 1));
    p.setBrush(Vertical(r.top(), r.bottom(), MarinhoMedio, Marinho));
    p.drawRoundedRect(r, raio, raio);
    if (recuoFilete > 0) {
        const qreal d = recuoFilete;
        p.setPen(QPen(Cor(Ouro, 170), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(d, d, -d, -d), std::max(raio - d, 1.0), std::max(raio - d, 1.0));
    }
}

// ---- Character panel pieces.
void Placa(QPainter& p, const QRect& area, QRgb topo, QRgb base, int brilho)
{
    // brilho is the alpha of the highlight line under the top edge; 0 makes that line invisible,
    // as on the panel's dark tray.
    const QRectF r = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Cor(MarinhoProfundo), 1));
    p.setBrush(Vertical(r.top(), r.bottom(), topo, base));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QColor(255, 255, 255, brilho));
    p.drawLine(QPointF(r.left() + 3, r.top() + 1), QPointF(r.right() - 3, r.top() + 1));
}

// A recess for a gauge or a die: darker inside, shadow on top, light lip below.
void Ranhura(QPainter& p, const QRect& area, QRgb fundo)
{
    // The shadow lies on the area's own top and left edges, but the light lip is drawn one pixel
    // outside it, below and to the right, so the recess marks one pixel beyond its rectangle.
    p.fillRect(area, Cor(fundo));
    p.setPen(QColor(0, 0, 0, 90));
    p.drawLine(area.left(), area.top(), area.right(), area.top());
    p.drawLine(area.left(), area.top(), area.left(), area.bottom());
    p.setPen(QColor(255, 255, 255, 110));
    p.drawLine(area.left() + 1, area.bottom() + 1, area.right() + 1, area.bottom() + 1);
    p.drawLine(area.right() + 1, area.top() + 1, area.right() + 1, area.bottom() + 1);
}

} // namespace

static QImage DesenhaPeleJanela()
{
    // The painter is closed at the end of its block before Recorta, since Recorta changes the
    // pixels directly through scan lines.
    QImage pele = Tela(LarguraPele, AlturaPele, Ardosia);
    const QPainterPath barra = ContornoBarra(), corpo = ContornoCorpo();
    {
        QPainter p(&pele);
        Suaviza(p);
        PintaBarra(p, barra);
        Borda(p, corpo);
    }
    Recorta(pele, barra, corpo);
    // This pixel lies inside the bar's rounded top-left corner, close enough to the antialiased
    // border to be tinted by it, so it is set again after painting and cutting to hold exactly
    // Ardosia.
    pele.setPixel(6, 5, Ardosia); // the page colour is read from here
    return pele;
}

namespace {

// A tiny open book in brass, centred on (13, 11): two bowed leaves meeting at the spine.
void LivroAberto(QPainter& p)
{
    // Each leaf starts 0.6 off the spine and reaches 7 out, so the book spans x 6 to 20 and y 5.6
    // to 16.6; IconePrograma centres it by moving (13, 11.1) to the origin.
    for (qreal lado : {-1.0, 1.0}) {
        QPainterPath folha;
        folha.moveTo(13 + lado * 0.6, 7.6);
        folha.quadTo(13 + lado * 3.5, 5.6, 13 + lado * 7, 6.2);
        folha.lineTo(13 + lado * 7, 15.4);
        folha.quadTo(13 + lado * 3.5, 14.8, 13 + lado * 0.6, 16.6);
        folha.closeSubpath();
        p.setPen(QPen(Cor(OuroEscuro), 0.6));
        p.setBrush(Dourado(6, 17));
        p.drawPath(folha);
    }
}

} // namespace

QImage IconePrograma(int lado)
{
    // The picture starts fully transparent, so only the rounded plate shows; the plate's corner
    // radius is 18% of the side.
    QImage imagem(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    Suaviza(p);
    // The inner brass line appears only from 32 pixels up, set side/16 inside the edge: 2 pixels
    // in at 32, 4 at 64.
    PlacaMarinho(p, QRectF(0, 0, lado, lado), lado * 0.18, lado >= 32 ? lado / 16.0 : 0);
    // The title tab's book, grown to fill most of the plate.
    const qreal escala = lado * 0.72 / 14.0;
    // The steps apply in reverse order: the book's centre goes to the origin, is scaled, and then
    // lands on the plate's centre.
    p.translate(lado / 2.0, lado / 2.0);
    p.scale(escala, escala);
    p.translate(-13, -11.1);
    LivroAberto(p);
    return imagem;
}

static QImage DesenhaLogoBarra()
{
    // An 84 x 22 plate: the small book keeps its own coordinates near the left end and the word is
    // centred at x 51.5, to its right.
    QImage imagem = Tela(84, 22, Ardosia);
    QPainter p(&imagem);
    Suaviza(p);
    PlacaMarinho(p, QRectF(0, 0, 84, 22), 4, 2);
    LivroAberto(p);
    TextoDourado(p, TextoCentrado(QStringLiteral("Quelar"), Serifa(16), 51.5, 16.5), 1);
    return imagem;
}

static QImage DesenhaLogoPrincipal()
{
    constexpr int largura = 302, altura = 419;
    QImage imagem = Tela(largura, altura, Ardosia);
    QPainter p(&imagem);
    Suaviza(p);
    const QRectF cartao(3, 3, largura - 6, altura - 6);
    p.setPen(QPen(Cor(MarinhoProfundo), 1));
    p.setBrush(Vertical(cartao.top(), cartao.bottom(), qRgb(46, 68, 112), qRgb(14, 22, 42)));
    // The card is inset by 3 and has a corner radius of 14; the two brass lines inside it, at 6.5
    // and 9.5, use half-pixel offsets so they stay one pixel wide.
    p.drawRoundedRect(cartao.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.setPen(QPen(Cor(Ouro, 190), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(cartao.adjusted(6.5, 6.5, -6.5, -6.5), 9, 9);
    p.setPen(QPen(Cor(Ouro, 80), 1));
    p.drawRoundedRect(cartao.adjusted(9.5, 9.5, -9.5, -9.5), 7, 7);

    const qreal meio = largura / 2.0;
    QRadialGradient aura(QPointF(meio, 185), 140);
    aura.setColorAt(0, QColor(170, 190, 225, 90));
    aura.setColorAt(1, QColor(170, 190, 225, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(aura);
    p.drawEllipse(QPointF(meio, 185), 140, 140);

    // The order of drawing sets the layers: the sword is drawn first, the book over the middle of
    // its blade, then the two dice in front of its lower part.
    Espada(p, meio, 34, 292);
    LivroAberto(p, QPointF(meio, 138), 104, 100, Vinho);
    Dado(p, QPointF(78, 262), 44, -14, 5);
    Dado(p, QPointF(226, 266), 40, 11, 3);

    TextoDourado(p, TextoCentrado(QStringLiteral("Quelar"), Serifa(64), meio, 356), 2);
    const QFont sub = Fonte(QStringLiteral("Liberation Sans"), 14, QFont::Normal, false, 3);
    const QPainterPath legenda = TextoCentrado(QStringLiteral("LIVROS-JOGO"), sub, meio, 386);
    p.setPen(Qt::NoPen);
    p.setBrush(Cor(ArdosiaClara));
    p.drawPath(legenda);
    const QRectF caixa = legenda.boundingRect();
    // The gap is the caption's ink width plus 24, so the hairlines and diamonds frame the spaced
    // capitals at their vertical centre.
    Filete(p, caixa.center().y(), 30, largura - 30, Cor(Ouro, 200), caixa.width() + 24);
    Losango(p, QPointF(meio, 18), 3, Cor(Ouro, 200));
    return imagem;
}

static QImage DesenhaTituloPrincipal()
{
    constexpr int largura = 368;
    QImage imagem = Tela(largura, 92, Ardosia);
    QPainter p(&imagem);
    Suaviza(p);
    const qreal meio = largura / 2.0;
    // Both lines are engraved on the page colour rather than set on a plate; the title sits on
    // baseline 54 and the subtitle on 82.
    TextoGravado(p, TextoCentrado(QStringLiteral("Quelar"), Serifa(58), meio, 54), Marinho, ArdosiaClara);
    const QPainterPath sub = TextoCentrado(QStringLiteral("editor de aventuras"), Serifa(20, QFont::Normal, true), meio, 82);
    TextoGravado(p, sub, MarinhoMedio, ArdosiaClara);
    // The hairlines run at the subtitle's middle, one pixel lower, with a gap 28 wider than its
    // ink.
    Filete(p, sub.boundingRect().center().y() + 1, 14, largura - 14, Cor(Marinho, 200), sub.boundingRect().width() + 28);
    return imagem;
}

static QImage DesenhaAberturaPadrao()
{
    constexpr int largura = 266, altura = 81;
    // The canvas is black, and the plate is inset by 2, so the corners outside its radius of 10
    // stay black.
    QImage imagem = Tela(largura, altura, qRgb(0, 0, 0));
    QPainter p(&imagem);
    Suaviza(p);
    PlacaMarinho(p, QRectF(2, 2, largura - 4, altura - 4), 10, 4);
    const qreal meio = largura / 2.0;
    const QFont marca = Fonte(QStringLiteral("Liberation Sans"), 10, QFont::Bold, false, 4);
    const QPainterPath nome = TextoCentrado(QStringLiteral("QUELAR"), marca, meio, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(Cor(Ouro));
    p.drawPath(nome);
    Filete(p, nome.boundingRect().center().y(), 60, largura - 60, Cor(Ouro, 150), nome.boundingRect().width() + 22);
    const QPainterPath convite = TextoCentrado(QStringLiteral("Clique para começar"), Serifa(25, QFont::Normal, true), meio, 56);
    // The invitation gets a dark copy 1.5 pixels lower first, so the parchment letters stand off
    // the navy.
    p.setBrush(QColor(0, 0, 0, 130));
    p.drawPath(convite.translated(0, 1.5));
    p.setBrush(Cor(Pergaminho));
    p.drawPath(convite);
    return imagem;
}

static QImage DesenhaDistintivoPadrao()
{
    // Unlike the other pictures, this one keeps an alpha channel and starts transparent, so only
    // the plate and the seal are visible.
    QImage imagem = Tela(86, 37, qRgba(0, 0, 0, 0), QImage::Format_ARGB32);
    QPainter p(&imagem);
    Suaviza(p);
    // The plate starts at x 14 so the seal, drawn next over its left end, overlaps it.
    PlacaMarinho(p, QRectF(14, 6, 72, 25), 5, 2);
    TextoDourado(p, TextoCentrado(QStringLiteral("Quelar"), Serifa(14), 61, 22.5), 1);

    // A wax seal overlapping the plate.
    const QPointF selo(18.5, 18.5);
    p.setPen(QPen(Cor(OuroEscuro), 1));
    p.setBrush(Dourado(1, 36));
    // A brass ring of radius 17.5 centred at 18.5 spans rows 1 to 36 of the 37-pixel picture; the
    // wax inside it has a radius of 13.5 and a lighter spot up and to the left of the centre.
    p.drawEllipse(selo, 17.5, 17.5);
    QRadialGradient cera(selo - QPointF(4, 4), 16);
    cera.setColorAt(0, QColor(168, 52, 62));
    cera.setColorAt(1, Cor(VinhoEscuro));
    p.setBrush(cera);
    p.drawEllipse(selo, 13.5, 13.5);
    p.setPen(QPen(Cor(Ouro, 140), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(selo, 11, 11);
    TextoDourado(p, TextoCentrado(QStringLiteral("Q"), Serifa(18), selo.x(), 25), 1);
    return imagem;
}

static QImage DesenhaPainelPadrao()
{
    constexpr int largura = 139, altura = 425;
    QImage imagem = Tela(largura, altura, MarinhoProfundo);
    QPainter p(&imagem);
    // A dark vertical gradient over the whole panel, with a one-pixel outline drawn one pixel
    // inside its edge.
    p.fillRect(imagem.rect(), Vertical(0, altura, qRgb(30, 42, 68), qRgb(14, 21, 38)));
    p.setPen(Cor(qRgb(58, 76, 112)));
    p.drawRect(1, 1, largura - 3, altura - 3);
    Suaviza(p);

    // The panel's stacked plates, from top to bottom; the hairlines further down fall in the gaps
    // between them.
    const QRect cabeca(4, 4, 131, 81), atributos(4, 103, 131, 55), oponente(4, 189, 131, 40);
    const QRect ataque(4, 272, 131, 47), defesa(4, 321, 131, 46), bandeja(4, 389, 131, 30);
    for (const QRect& r : {cabeca, atributos, oponente, defesa})
        Placa(p, r, PlacaTopo, PlacaBase, 150);
    // The attack row is dark so its white caption reads; defence stays light.
    Placa(p, ataque, qRgb(94, 36, 48), VinhoEscuro, 50);
    Placa(p, bandeja, qRgb(18, 27, 47), qRgb(24, 35, 58), 0);
    // Straight one-pixel frames and rules are drawn without antialiasing so they land on whole
    // pixels; Suaviza turns it on again further down for the hairlines.
    p.setRenderHint(QPainter::Antialiasing, false);

    // Portrait frame and the rule above the page number.
    p.setPen(Cor(MarinhoProfundo));
    p.setBrush(Qt::NoBrush);
    p.drawRect(11, 7, 38, 47);
    p.setPen(Cor(Ouro));
    p.drawRect(10, 6, 40, 49);
    p.setPen(Cor(ArdosiaEscura));
    p.drawLine(9, 58, 129, 58);
    p.setPen(QColor(255, 255, 255, 160));
    p.drawLine(9, 59, 129, 59);

    // Four narrow recesses, 73 x 8, on the right of the attributes and opponent plates; the two
    // larger ones below sit in the attack and defence rows.
    for (int y : {112, 127, 142, 214})
        Ranhura(p, QRect(57, y, 73, 8), ArdosiaEscura);
    Ranhura(p, QRect(80, 279, 49, 36), qRgb(36, 12, 18));
    Ranhura(p, QRect(80, 325, 49, 36), ArdosiaEscura);

    Suaviza(p);
    // One hairline between each pair of neighbouring plates: 94 between rows 85 and 103, 173.5
    // between 158 and 189, 250.5 between 229 and 272, and 378 between 367 and 389.
    for (qreal y : {94.0, 173.5, 250.5, 378.0})
        Filete(p, y, 22, largura - 22, Cor(Ouro, 120));
    Losango(p, QPointF(112, 404), 4, Cor(Ouro, 140));
    return imagem;
}

// Drawn once: the window carries a dozen of them.
QImage BtUp()
{
    // Built on the first call only; each caller gets a copy of the same QImage, which Qt shares
    // rather than copying its pixels.
    static const QImage solto = BotaoCapsula(25, 11, false);
    return solto;
}

QImage BtDw()
{
    static const QImage preso = BotaoCapsula(25, 11, true);
    return preso;
}
QImage Bdup()
{
    // Unlike BtUp and BtDw, this and the accessors below draw their picture afresh on every call.
    return BotaoCapsula(14, 11, false);
}
QImage Bddw()
{
    return BotaoCapsula(14, 11, true);
}
QImage Tc0()
{
    return Caixa(false);
}
QImage Tc1()
{
    return Caixa(true);
}
QImage StCima()
{
    return Triangulo(true);
}
QImage StBaixo()
{
    return Triangulo(false);
}

// The label is centred in the button and moves one pixel down, in darker ink, while the button is
// pressed.
QImage BotaoTexto(QSize tamanho, const QString& texto, bool premido)
{
    QImage imagem = Tela(tamanho.width(), tamanho.height(), Ardosia);
    QPainter p(&imagem);
    Suaviza(p);
    CorpoBotao(p, QRectF(QPointF(0, 0), tamanho), 3, premido ? ClaroPremido : ClaroSolto,
               premido ? Estado::Premido : Estado::Solto);
    p.setFont(FonteBotaoTexto());
    p.setPen(Cor(premido ? MarinhoProfundo : Marinho));
    p.drawText(QRectF(QPointF(0, premido ? 1 : 0), tamanho), Qt::AlignCenter, texto);
    return imagem;
}

QFont FonteBotaoTexto()
{
    // The 11-pixel Arial that BotaoTexto writes its labels with.
    return Fonte(QStringLiteral("Arial"), 11);
}

// premida 1 shows the upper arrow pushed and 2 the lower one; any other value shows both up.
QImage CampoNumero(QSize tamanho, QRect cima, QRect baixo, int premida)
{
    QImage imagem = Tela(tamanho.width(), tamanho.height(), Ardosia);
    QPainter p(&imagem);
    Suaviza(p);
    const QRectF r = QRectF(QPointF(0, 0), tamanho).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Cor(ClaroSolto.borda), 1));
    p.setBrush(Cor(Marfim));
    p.drawRoundedRect(r, 3, 3);
    // The two arrows sit on light studs, as the window's small buttons; the one held looks pushed.
    const QRect setas[] = {cima, baixo};
    for (int i = 0; i < 2; ++i) {
        // Each stud loses a pixel at the sides and at its outer end but not where the two meet:
        // the upper one is shortened at its top, the lower one at its bottom.
        const QRectF s = QRectF(setas[i]).adjusted(1, i == 0 ? 1 : 0, -1, i == 0 ? 0 : -1);
        const bool preso = premida == i + 1;
        CorpoBotao(p, s, 2, preso ? ClaroPremido : ClaroSolto, preso ? Estado::Premido : Estado::Solto);
        const QPointF c = s.center();
        const qreal a = std::min(s.width(), s.height()) * 0.28;
        const qreal sinal = i == 0 ? -1 : 1;
        p.setPen(Qt::NoPen);
        p.setBrush(Cor(Marinho));
        // sinal -1 turns the triangle up: with a stud 14 x 8, a is 2.24, so the base is 5.8 wide
        // and 1.3 below the centre and the tip 2 above it.
        p.drawPolygon(QPolygonF{QPointF(c.x() - a * 1.3, c.y() - sinal * a * 0.6),
                                QPointF(c.x() + a * 1.3, c.y() - sinal * a * 0.6), QPointF(c.x(), c.y() + sinal * a * 0.9)});
    }
    return imagem;
}

QImage BotaoTresQuadros(Icone icone)
{
    // Three 32 x 20 frames stacked down the picture: up at row 0, pressed at 20, hover at 40.
    QImage imagem = Tela(32, 60, Ardosia);
    QPainter p(&imagem);
    Suaviza(p);
    QuadroBotao(p, 0, Estado::Solto, icone);
    QuadroBotao(p, 20, Estado::Premido, icone);
    QuadroBotao(p, 40, Estado::Realce, icone);
    return imagem;
}

QImage BotaoMuda()
{
    QImage imagem = Tela(18, 17, PlacaMuda);
    QPainter p(&imagem);
    Suaviza(p);
    CorpoBotao(p, QRectF(0, 0, 18, 17), 3, ClaroSolto, Estado::Solto);
    // The arrow is centred on the 18 x 17 button, at (9, 8.5), with a radius of 4.6.
    SetaCircular(p, QPointF(9, 8.5), 4.6, Cor(Marinho));
    return imagem;
}

QImage BotaoPasso(bool avanca)
{
    // On the panel's dark tray, beside REC and GRV: a light stud with a navy arrow that turns
    // back (or on), as an undo glyph.
    QImage imagem = Tela(18, 16, qRgb(21, 31, 52));
    QPainter p(&imagem);
    Suaviza(p);
    CorpoBotao(p, QRectF(0, 0, 18, 16), 3, ClaroSolto, Estado::Solto);
    if (avanca) {
        // For the forward step the painter is mirrored across the 18-pixel width, so the same
        // curve and head point the other way.
        p.translate(18, 0);
        p.scale(-1, 1);
    }
    const QColor tinta = Cor(Marinho);
    QPainterPath curva;
    curva.moveTo(6.5, 6);
    curva.lineTo(10, 6);
    curva.cubicTo(14.5, 6, 14.5, 12.5, 10, 12.5);
    curva.lineTo(7, 12.5);
    p.setPen(QPen(tinta, 1.8, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curva);
    QPolygonF ponta;
    ponta << QPointF(3, 6) << QPointF(7, 2.6) << QPointF(7, 9.4);
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    p.drawPolygon(ponta);
    return imagem;
}

QImage IconeDisco()
{
    // The same floppy the save button of the editor carries, cut to its own 18 x 16 box.
    QImage icone(18, 16, QImage::Format_ARGB32_Premultiplied);
    icone.fill(Qt::transparent);
    QPainter p(&icone);
    p.setRenderHint(QPainter::Antialiasing);
    // The disk spans x 10 to 23 and y 3 to 17 in the button frame; moving by (-7.5, -1.5) brings
    // it to 2.5 to 15.5 and 1.5 to 15.5 in the 18 x 16 icon.
    p.translate(-7.5, -1.5);
    IconeGravar(p, Cor(MarinhoMedio));
    return icone;
}

QImage PaletaEspectro()
{
    QImage img(49, 39, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Full saturation at the top, fading to black at the bottom; the last column is grey.
            const int valor = 255 - y * 255 / (img.height() - 1);
            img.setPixelColor(x, y,
                              x == img.width() - 1 ? QColor(valor, valor, valor)
                                                   : QColor::fromHsv(x * 359 / (img.width() - 2), 255, valor));
        }
    return img;
}

QImage PaletaAmostras()
{
    // Six hues in seven shades, and a column of greys; 7 x 7 swatches of 7 x 5 pixels.
    QImage img(49, 39, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    for (int linha = 0; linha < 7; ++linha) {
        // Rows step down by 36: 255 at the top, then 219, and so on to 39 on the seventh row.
        const int valor = 255 - linha * 36;
        for (int coluna = 0; coluna < 7; ++coluna) {
            const QColor cor = coluna == 6 ? QColor(valor, valor, valor) : QColor::fromHsv(coluna * 60, 255, valor);
            // Swatches start on row 2, below the white strip drawn next; seven rows of 5 end at
            // row 37, so the last two rows stay black.
            p.fillRect(coluna * 7, linha * 5 + 2, 7, 5, cor);
        }
    }
    p.fillRect(0, 0, 49, 2, Qt::white);
    return img;
}

// The window's big pictures come ready-drawn from the program's resources (drawn at build time
// by quelar-pele); their lettering and shading cost most of the window's creation when drawn at
// every start. A program built without them (the tools) draws them.
static void CarregaArteGuardada()
{
#ifdef QUELAR_ARTE_GUARDADA
    // Registers the compiled-in resources on the first call only; without QUELAR_ARTE_GUARDADA the
    // function does nothing.
    static bool registrada = false;
    if (!registrada) {
        registrada = true;
        Q_INIT_RESOURCE(arte);
    }
#endif
}

const std::vector<ArteGuardada>& ArtesGuardadas()
{
    // Built on the first call: the window's seven pictures, then the default set from ArtesPadrao,
    // so Guardada can find either kind by name.
    static const std::vector<ArteGuardada> artes = [] {
        std::vector<ArteGuardada> todas = {
            {"PeleJanela", DesenhaPeleJanela},         {"LogoBarra", DesenhaLogoBarra},
            {"LogoPrincipal", DesenhaLogoPrincipal},   {"TituloPrincipal", DesenhaTituloPrincipal},
            {"AberturaPadrao", DesenhaAberturaPadrao}, {"DistintivoPadrao", DesenhaDistintivoPadrao},
            {"PainelPadrao", DesenhaPainelPadrao},
        };
        todas.insert(todas.end(), ArtesPadrao().begin(), ArtesPadrao().end());
        return todas;
    }();
    return artes;
}

static QImage Guardada(const char* nome)
{
    // The resources are registered before the first lookup, so ArteGuardadaOuDesenhada can find
    // the stored pictures when the build includes them.
    CarregaArteGuardada();
    // A linear search by exact name; a name not in the list gives a null QImage.
    for (const ArteGuardada& a : ArtesGuardadas())
        if (qstrcmp(a.nome, nome) == 0)
            return ArteGuardadaOuDesenhada(a);
    return {};
}

QImage PeleJanela()
{
    // The accessors below only pass their picture's name to Guardada, which returns the stored
    // picture or draws it.
    return Guardada("PeleJanela");
}
QImage LogoBarra()
{
    return Guardada("LogoBarra");
}
QImage LogoPrincipal()
{
    return Guardada("LogoPrincipal");
}
QImage TituloPrincipal()
{
    return Guardada("TituloPrincipal");
}
QImage AberturaPadrao()
{
    return Guardada("AberturaPadrao");
}
QImage DistintivoPadrao()
{
    return Guardada("DistintivoPadrao");
}
QImage PainelPadrao()
{
    return Guardada("PainelPadrao");
}
