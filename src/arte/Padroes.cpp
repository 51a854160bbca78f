// Built-in pictures used until a book or the author brings its own: the dice strip, the album
// and the photo sheet.
#include "arte/Padroes.h"
#include "arte/Tracos.h"
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QResource>
#include <cmath>
#include <cstring>

namespace {

// A face or a portrait, drawn in its own cell's pixels.
using Desenho = void (*)(QPainter&);

// Fills `caminho` with `cor` and outlines it with round caps and joins. The brush stays set for
// later shapes.
void Preenche(QPainter& p, const QPainterPath& caminho, const QColor& cor, const QColor& contorno, qreal espessura = 0.8)
{
    p.setPen(QPen(contorno, espessura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(cor);
    p.drawPath(caminho);
}

// --- Dice faces: 48 x 35 cells ------------------------------------------------------------

const QColor Marfim(243, 236, 217);
// The ink of the tile's outline.
const QColor Tinta(60, 48, 36);

// Paints the whole 48 x 35 cell dark, then an ivory rounded tile inset 1.5 px. The tile is lit
// from the top, slightly lighter above and darker below.
void Ladrilho(QPainter& p)
{
    p.fillRect(QRectF(0, 0, 48, 35), QColor(40, 40, 48));
    QLinearGradient luz(0, 0, 0, 35);
    luz.setColorAt(0, Marfim.lighter(104));
    luz.setColorAt(1, Marfim.darker(112));
    p.setPen(QPen(Tinta, 1.0));
    p.setBrush(luz);
    p.drawRoundedRect(QRectF(1.5, 1.5, 45, 32), 5, 5);
}

// `dir` is the unit vector along the handle and `normal` is perpendicular to it. The handle is 17
// across and 19 up, length ≈ 25.5, so dir ≈ (0.667, −0.745) and normal ≈ (0.745, 0.667). The
// head's centre sits 1 px back from the handle's top, near (28.3, 12.2), and its tips lie 11.5 px
// to each side, near (36.9, 19.9) and (19.8, 4.6).
void Picareta(QPainter& p)
{
    // Handle from the lower left up to the head, which crosses it at right angles.
    const QPointF base(12, 30.5), topo(29, 11.5);
    // The handle is stroked twice, dark and wide then lighter and narrower, so it shows as a
    // wooden stick with an outline.
    p.setPen(QPen(QColor(70, 40, 15), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, topo);
    p.setPen(QPen(QColor(168, 110, 55), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, topo);
    const QPointF dir = (topo - base) / std::hypot(topo.x() - base.x(), topo.y() - base.y());
    const QPointF normal(-dir.y(), dir.x());
    const QPointF centro = topo - dir * 1.0;
    const QPointF ponta1 = centro + normal * 11.5, ponta2 = centro - normal * 11.5;
    QPainterPath cabeca;
    cabeca.moveTo(ponta1);
    // The crescent is made of two curves between the tips. The front one bulges 10 px forward and
    // the back one 1 px, which gives the pick its thick middle and pointed ends.
    cabeca.quadTo(centro + dir * 10.0, ponta2);
    cabeca.quadTo(centro + dir * 1.0, ponta1);
    // The steel shades along the handle's direction, light at the front of the head and dark
    // behind.
    QLinearGradient aco(centro + dir * 5.0, centro - dir * 1.0);
    aco.setColorAt(0, QColor(214, 219, 224));
    aco.setColorAt(1, QColor(112, 120, 130));
    p.setPen(QPen(QColor(45, 50, 58), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(aco);
    p.drawPath(cabeca);
    // The collar that holds the head on the handle.
    Preenche(p, Elipse(centro.x() - 2.2, centro.y() - 2.2 + dir.y() * 1.5, 4.4, 4.4), QColor(90, 96, 104), QColor(45, 50, 58));
}

void Caveira(QPainter& p)
{
    const QColor osso(238, 232, 212), sombra(45, 38, 30);
    // The cranium ellipse is united with the jaw rectangle, so the skull gets one outline with no
    // seam between them.
    QPainterPath cranio = Elipse(13.5, 4, 21, 19);
    cranio = cranio.united(Retangulo(17.5, 17, 13, 11.5, 3));
    Preenche(p, cranio, osso, sombra, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(sombra);
    p.drawEllipse(QRectF(17.0, 11.5, 6.0, 6.2));
    p.drawEllipse(QRectF(25.0, 11.5, 6.0, 6.2));
    // The nose opening is a small triangle between and below the eye sockets.
    p.drawPath(Poligono({{24, 18.5}, {22.4, 21.8}, {25.6, 21.8}}));
    // Teeth.
    p.setPen(QPen(sombra, 0.8));
    p.drawLine(QPointF(19.5, 24.5), QPointF(28.5, 24.5));
    // Tooth gaps are drawn at x + 0.9 for x = 20.5, 22.9, 25.3 and 27.7.
    for (qreal x = 20.5; x < 28.5; x += 2.4)
        p.drawLine(QPointF(x + 0.9, 23), QPointF(x + 0.9, 28.2));
    // A glint on the crown.
    p.setPen(Qt::NoPen);
    // A half-transparent white lets the bone show through the glint.
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawEllipse(QRectF(18, 6.5, 5, 3));
}

// The lid and body are drawn first, then the plank line, then the two gold bands over both, then
// the lock over the middle.
void Bau(QPainter& p)
{
    const QColor madeira(150, 86, 38), escura(70, 36, 12), ouro(224, 176, 64), ouroEscuro(120, 88, 20);
    QPainterPath tampa;
    tampa.moveTo(11, 15);
    tampa.lineTo(11, 11);
    tampa.cubicTo(11, 4.5, 37, 4.5, 37, 11);
    tampa.lineTo(37, 15);
    tampa.closeSubpath();
    Preenche(p, tampa, madeira.lighter(118), escura, 1.0);
    Preenche(p, Retangulo(11, 15, 26, 15, 1), madeira, escura, 1.0);
    // Planks.
    p.setPen(QPen(escura, 0.5));
    p.drawLine(QPointF(11.5, 22.5), QPointF(36.5, 22.5));
    // Gold bands over lid and body, and the lock.
    for (qreal x : {14.5, 30.5}) {
        QPainterPath faixa;
        faixa.moveTo(x, 30);
        faixa.lineTo(x, 8.2);
        // The band's top slopes from 8.2 to 7.5 to follow the curve of the lid.
        faixa.lineTo(x + 3, 7.5);
        faixa.lineTo(x + 3, 30);
        faixa.closeSubpath();
        Preenche(p, faixa, ouro, ouroEscuro, 0.6);
    }
    Preenche(p, Retangulo(21, 12.5, 6, 7, 1), ouro, ouroEscuro, 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(escura);
    // The keyhole is a round hole above a narrow slot.
    p.drawEllipse(QRectF(23.1, 14.2, 1.8, 1.8));
    p.drawRect(QRectF(23.6, 15.5, 0.8, 2.5));
}

// --- Portraits: 37 x 46 ---------------------------------------------------------------------

void Fundo(QPainter& p, const QColor& cima, const QColor& baixo)
{
    // The portraits of the colour album fade vertically from `cima` to `baixo`.
    QLinearGradient g(0, 0, 0, 46);
    g.setColorAt(0, cima);
    g.setColorAt(1, baixo);
    p.fillRect(QRectF(0, 0, 37, 46), g);
}

// Shoulders, neck and head; the face is drawn by `Rosto`.
void Busto(QPainter& p, const QColor& roupa, const QColor& pele)
{
    QPainterPath corpo;
    corpo.moveTo(1, 47);
    corpo.cubicTo(1, 37, 8, 33.5, 18.5, 33.5);
    corpo.cubicTo(29, 33.5, 36, 37, 36, 47);
    corpo.closeSubpath();
    // Clothes and skin are outlined in darker shades of their own colours.
    Preenche(p, corpo, roupa, roupa.darker(170));
    Preenche(p, Retangulo(15.5, 26, 6, 9, 1), pele.darker(112), pele.darker(160), 0.6);
    Preenche(p, Elipse(11, 11, 15, 18), pele, pele.darker(160), 0.7);
}

// The defaults draw dark eyes and a small, flat mouth. `sorri` picks a wider, deeper arc.
void Rosto(QPainter& p, const QColor& olhos = QColor(30, 30, 40), bool sorri = false)
{
    p.setPen(Qt::NoPen);
    p.setBrush(olhos);
    p.drawEllipse(QPointF(15.6, 19.5), 1.0, 1.1);
    p.drawEllipse(QPointF(21.4, 19.5), 1.0, 1.1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 45, 40), 0.8, Qt::SolidLine, Qt::RoundCap));
    if (sorri)
        p.drawArc(QRectF(14.5, 20.5, 8, 5.5), 200 * 16, 140 * 16);
    else
        p.drawArc(QRectF(15.5, 22, 6, 3), 220 * 16, 100 * 16);
}

// The shirt V and red tie are drawn over the bust, then the hair, then the face.
void Executivo(QPainter& p)
{
    const QColor pele(236, 196, 160);
    Fundo(p, QColor(190, 204, 220), QColor(130, 150, 175));
    Busto(p, QColor(44, 50, 64), pele);
    Preenche(p, Poligono({{14.5, 33.6}, {18.5, 42}, {22.5, 33.6}}), Qt::white, QColor(150, 150, 150), 0.5);
    Preenche(p, Poligono({{17.6, 34.5}, {19.4, 34.5}, {20.2, 41}, {18.5, 44}, {16.8, 41}}), QColor(190, 30, 40),
             QColor(110, 15, 20), 0.5);
    // Neat short hair with a side parting.
    QPainterPath cabelo;
    cabelo.moveTo(10.8, 20);
    cabelo.cubicTo(9.5, 8, 27.5, 8, 26.2, 20);
    // The hairline is uneven, low on the left and high near x 16, which gives the side parting.
    cabelo.cubicTo(25.5, 15, 22, 14.5, 16, 14.2);
    cabelo.cubicTo(13.5, 14.5, 11.8, 16, 10.8, 20);
    Preenche(p, cabelo, QColor(60, 42, 30), QColor(30, 20, 12), 0.5);
    Rosto(p);
}

// The moon and the long hair behind the head come before the bust. The hat comes last, over the
// top of the head.
void Bruxa(QPainter& p)
{
    const QColor pele(190, 214, 160), preto(28, 22, 36);
    Fundo(p, QColor(74, 52, 110), QColor(150, 70, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 240, 190));
    p.drawEllipse(QRectF(27, 3, 7, 7));
    Preenche(p, Retangulo(9.5, 14, 18, 21, 4), preto, preto); // long hair behind the head
    Busto(p, QColor(88, 40, 110), pele);
    Rosto(p, QColor(150, 20, 40), true);
    // A long crooked nose.
    p.setPen(QPen(pele.darker(170), 0.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18.5, 19.5), QPointF(17, 22.5));
    // The hat: a wide brim and a cone whose tip bends over.
    QPainterPath cone;
    cone.moveTo(11.5, 13);
    cone.cubicTo(15, 8, 16, 3, 22, 1);
    // The cone's control points bend the tip over to (22, 1), right of the hat's centre.
    cone.cubicTo(20.5, 4, 23, 8, 25.5, 13);
    cone.closeSubpath();
    Preenche(p, cone, preto, QColor(0, 0, 0), 0.6);
    Preenche(p, Elipse(5, 11, 27, 4.5), preto, QColor(0, 0, 0), 0.6);
    Preenche(p, Retangulo(12.8, 10.6, 11.6, 2, 0.5), QColor(120, 60, 150), QColor(60, 20, 80), 0.4);
}

void Mago(QPainter& p)
{
    const QColor pele(236, 200, 170), azul(52, 84, 170), ouro(250, 214, 80);
    Fundo(p, QColor(24, 36, 90), QColor(50, 70, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 220));
    // Four small stars are scattered in the corners of the background.
    for (QPointF estrela : {QPointF(4, 5), QPointF(31, 8), QPointF(6, 27), QPointF(33, 25)})
        p.drawEllipse(estrela, 0.7, 0.7);
    Busto(p, azul, pele);
    // The face is drawn before the beard, so the beard covers the mouth and chin; the white brows
    // go on top.
    Rosto(p);
    // White beard over the chin and chest, and white eyebrows.
    QPainterPath barba;
    barba.moveTo(11.5, 21);
    barba.cubicTo(12, 33, 15, 39, 18.5, 42);
    barba.cubicTo(22, 39, 25, 33, 25.5, 21);
    barba.cubicTo(23, 26, 14, 26, 11.5, 21);
    Preenche(p, barba, QColor(245, 245, 245), QColor(160, 160, 170), 0.5);
    p.setPen(QPen(Qt::white, 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 17.5), QPointF(17, 17.8));
    p.drawLine(QPointF(20, 17.8), QPointF(23, 17.5));
    // Tall starry hat.
    Preenche(p, Poligono({{10, 14}, {27, 14}, {18.5, 0.5}}), azul, azul.darker(180), 0.6);
    Preenche(p, Elipse(8.5, 12.5, 20, 3.5), azul.darker(120), azul.darker(180), 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(ouro);
    p.drawEllipse(QPointF(17, 8), 1.0, 1.0);
    p.drawEllipse(QPointF(20.5, 11), 0.8, 0.8);
    p.drawEllipse(QPointF(19, 4), 0.6, 0.6);
}

// The crest is drawn before the helmet, so the helmet covers its base.
void Guerreiro(QPainter& p)
{
    const QColor pele(222, 176, 136), aco(160, 168, 178), acoEscuro(70, 76, 86);
    Fundo(p, QColor(150, 64, 44), QColor(90, 36, 28));
    Busto(p, aco, pele);
    // Shoulder plates and a chest ridge.
    Preenche(p, Elipse(1.5, 34, 11, 7), aco.lighter(112), acoEscuro, 0.6);
    Preenche(p, Elipse(24.5, 34, 11, 7), aco.lighter(112), acoEscuro, 0.6);
    p.setPen(QPen(acoEscuro, 0.6));
    p.drawLine(QPointF(18.5, 36), QPointF(18.5, 46));
    Rosto(p);
    // Helmet with a nose guard and a red crest.
    QPainterPath crista;
    crista.moveTo(14, 9);
    crista.cubicTo(15, 2, 24, 1, 25, 5);
    crista.cubicTo(22, 4, 20, 6, 22, 10);
    crista.closeSubpath();
    Preenche(p, crista, QColor(200, 30, 30), QColor(110, 10, 10), 0.5);
    const QPainterPath elmo = ContornoElmo();
    QLinearGradient brilho(10, 8, 26, 20);
    brilho.setColorAt(0, aco.lighter(140));
    brilho.setColorAt(1, aco.darker(120));
    p.setPen(QPen(acoEscuro, 0.7));
    p.setBrush(brilho);
    p.drawPath(elmo);
    Preenche(p, Retangulo(17.7, 15.5, 1.6, 7, 0.5), aco, acoEscuro, 0.5);
}

// The coat is drawn as white clothes. Lapels, stethoscope and pocket cross go on it before the
// head details.
void Medico(QPainter& p)
{
    const QColor pele(240, 206, 176), jaleco(248, 248, 248), cinza(150, 150, 150);
    Fundo(p, QColor(214, 238, 230), QColor(150, 200, 190));
    Busto(p, jaleco, pele);
    // Lapels, stethoscope and a red cross on the pocket.
    p.setPen(QPen(cinza, 0.6));
    p.drawLine(QPointF(15, 34), QPointF(18.5, 44));
    p.drawLine(QPointF(22, 34), QPointF(18.5, 44));
    p.setPen(QPen(QColor(40, 40, 50), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt angles run counter-clockwise, so start 180° with span 180° draws the lower half of the
    // ellipse, the stethoscope hanging round the neck.
    p.drawArc(QRectF(13.5, 28, 10, 12), 180 * 16, 180 * 16);
    Preenche(p, Elipse(21.7, 37.5, 2.6, 2.6), QColor(190, 195, 205), QColor(40, 40, 50), 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 30, 40));
    // Two rectangles crossing at (10, 38.6) form the red cross.
    p.drawRect(QRectF(8.3, 38, 3.4, 1.2));
    p.drawRect(QRectF(9.4, 36.9, 1.2, 3.4));
    // Grey hair at the temples and the head mirror on its band.
    Preenche(p, Elipse(10, 14, 3.5, 8), QColor(175, 175, 180), cinza, 0.4);
    Preenche(p, Elipse(23.5, 14, 3.5, 8), QColor(175, 175, 180), cinza, 0.4);
    p.setPen(QPen(QColor(60, 60, 70), 1.0));
    // Start 0° with span 180° draws the upper half, the band over the head that carries the
    // mirror.
    p.drawArc(QRectF(11, 10.5, 15, 10), 0, 180 * 16);
    QRadialGradient espelho(QPointF(17.8, 12.2), 3.0);
    espelho.setColorAt(0, Qt::white);
    espelho.setColorAt(1, QColor(150, 160, 175));
    p.setPen(QPen(QColor(60, 60, 70), 0.6));
    p.setBrush(espelho);
    p.drawEllipse(QPointF(18.5, 12.5), 3.0, 3.0);
    Rosto(p, QColor(30, 60, 110), true);
}

void Louco(QPainter& p)
{
    const QColor pele(244, 210, 180), vermelho(210, 40, 50), amarelo(246, 200, 40);
    Fundo(p, QColor(70, 180, 170), QColor(30, 110, 120));
    Busto(p, vermelho, pele);
    // Half of the tunic yellow, and a zigzag collar.
    QPainterPath metade;
    metade.moveTo(18.5, 33.5);
    metade.cubicTo(29, 33.5, 36, 37, 36, 47);
    metade.lineTo(18.5, 47);
    metade.closeSubpath();
    Preenche(p, metade, amarelo, amarelo.darker(170), 0.6);
    QPainterPath gola;
    gola.moveTo(10, 33);
    // Seven points from x 10 to 27, about 2.83 apart, alternate between y 33 and 38. The first is
    // (10, 33) and the second (12.83, 38). Closing the path joins the last point back to the
    // start.
    for (int i = 0; i <= 6; ++i)
        gola.lineTo(10 + i * 17.0 / 6, i % 2 ? 38 : 33);
    gola.closeSubpath();
    Preenche(p, gola, Qt::white, QColor(120, 120, 120), 0.5);
    Rosto(p, QColor(30, 30, 40), true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 120, 130));
    p.drawEllipse(QPointF(13.8, 22.8), 1.4, 1.0);
    p.drawEllipse(QPointF(23.2, 22.8), 1.4, 1.0);
    // The two-pointed cap with bells.
    QPainterPath esquerda, direita;
    esquerda.moveTo(11, 16);
    esquerda.cubicTo(9, 10, 5, 8, 2.5, 12);
    esquerda.cubicTo(7, 7, 14, 5, 18.5, 9);
    esquerda.lineTo(18.5, 14);
    esquerda.closeSubpath();
    direita.moveTo(26, 16);
    direita.cubicTo(28, 10, 32, 8, 34.5, 12);
    direita.cubicTo(30, 7, 23, 5, 18.5, 9);
    direita.lineTo(18.5, 14);
    direita.closeSubpath();
    Preenche(p, esquerda, vermelho, vermelho.darker(170), 0.6);
    Preenche(p, direita, amarelo, amarelo.darker(170), 0.6);
    Preenche(p, Retangulo(10.5, 13.5, 16, 3, 1.2), QColor(60, 60, 160), QColor(30, 30, 90), 0.5);
    // The bells hang at the two cap tips, (2.5, 13) and (34.5, 13).
    for (QPointF sino : {QPointF(2.5, 13), QPointF(34.5, 13)})
        Preenche(p, Elipse(sino.x() - 1.4, sino.y() - 0.6, 2.8, 2.8), QColor(255, 226, 90), QColor(150, 110, 10), 0.5);
}

void Barbaro(QPainter& p)
{
    const QColor pele(214, 156, 110), ruivo(200, 96, 30), pelo(118, 82, 48);
    Fundo(p, QColor(110, 128, 60), QColor(60, 72, 34));
    // The mane is drawn before the bust, so the head covers its middle and it shows only around
    // the face.
    Preenche(p, Elipse(7.5, 8, 22, 26), ruivo, ruivo.darker(160), 0.6); // a mane of hair
    // The skin colour is used for the body too, so the shoulders are bare under the fur mantle.
    Busto(p, pele, pele);
    // A fur mantle over the shoulders.
    QPainterPath manto;
    manto.moveTo(1, 47);
    manto.cubicTo(1, 39, 5, 35.5, 10, 35);
    // Six scallops, each ending 3 px further right (13, 16, …, 28), dip to y 38.5 or 39.5 in turn
    // and form the fur's ragged edge.
    for (int i = 0; i < 6; ++i)
        manto.quadTo(11.5 + i * 3, 38.5 + (i % 2), 13 + i * 3, 35.5);
    manto.cubicTo(31, 35.5, 36, 39, 36, 47);
    manto.closeSubpath();
    Preenche(p, manto, pelo, pelo.darker(170), 0.6);
    // Fringe and a braided beard.
    QPainterPath franja;
    franja.moveTo(10.8, 18);
    franja.cubicTo(10, 9, 27, 9, 26.2, 18);
    franja.cubicTo(23, 13, 14, 13, 10.8, 18);
    Preenche(p, franja, ruivo, ruivo.darker(160), 0.5);
    QPainterPath barba;
    barba.moveTo(12, 22);
    barba.cubicTo(12.5, 30, 15.5, 34, 18.5, 36);
    barba.cubicTo(21.5, 34, 24.5, 30, 25, 22);
    barba.cubicTo(22.5, 26.5, 14.5, 26.5, 12, 22);
    Preenche(p, barba, ruivo.darker(118), ruivo.darker(170), 0.5);
    // The face is drawn after the beard, so the eyes and mouth stay visible. The heavy brows and
    // headband follow.
    Rosto(p, QColor(30, 60, 40));
    p.setPen(QPen(QColor(90, 30, 20), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 17.6), QPointF(17, 18.4));
    p.drawLine(QPointF(20, 18.4), QPointF(23, 17.6));
    Preenche(p, Retangulo(10.6, 14.2, 15.8, 1.8, 0.8), QColor(60, 40, 20), QColor(30, 20, 10), 0.4);
}

void Robo(QPainter& p)
{
    const QColor metal(150, 162, 172), escuro(60, 68, 78), luz(80, 230, 255);
    Fundo(p, QColor(46, 60, 70), QColor(26, 34, 40));
    // Thin grid lines every 6 px, at x 4, 10, …, 34, cover the background.
    p.setPen(QPen(QColor(70, 90, 100), 0.3));
    for (qreal x = 4; x < 37; x += 6)
        p.drawLine(QPointF(x, 0), QPointF(x, 46));
    // Body box with two lamps, neck joint, square head, antenna.
    Preenche(p, Retangulo(3, 34, 31, 14, 3), metal.darker(110), escuro);
    Preenche(p, Elipse(11, 38, 3, 3), QColor(240, 70, 60), escuro, 0.4);
    Preenche(p, Elipse(23, 38, 3, 3), QColor(90, 220, 90), escuro, 0.4);
    Preenche(p, Retangulo(15, 28, 7, 7, 0.5), escuro, escuro.darker(150), 0.5);
    p.setPen(QPen(escuro.darker(150), 0.8));
    p.drawLine(QPointF(18.5, 3.5), QPointF(18.5, 10));
    Preenche(p, Elipse(16.7, 1.5, 3.6, 3.6), QColor(240, 60, 60), QColor(120, 20, 20), 0.5);
    QLinearGradient brilho(9, 10, 28, 30);
    brilho.setColorAt(0, metal.lighter(135));
    brilho.setColorAt(1, metal.darker(115));
    p.setPen(QPen(escuro, 0.8));
    p.setBrush(brilho);
    p.drawRoundedRect(QRectF(9, 10, 19, 19), 3, 3);
    Preenche(p, Retangulo(11.5, 15, 14, 5, 2), QColor(20, 30, 40), escuro, 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(luz);
    p.drawEllipse(QPointF(15.3, 17.5), 1.5, 1.5);
    p.drawEllipse(QPointF(21.7, 17.5), 1.5, 1.5);
    p.setPen(QPen(escuro, 0.6));
    // The mouth grille has vertical bars 1.8 px apart from x 14 up to 23.
    for (qreal x = 14; x <= 23; x += 1.8)
        p.drawLine(QPointF(x, 23), QPointF(x, 26));
    Preenche(p, Retangulo(7, 16, 2.4, 6, 1), metal.darker(120), escuro, 0.4);
    Preenche(p, Retangulo(27.6, 16, 2.4, 6, 1), metal.darker(120), escuro, 0.4);
}

// The strip is 192 px wide: four 48 px cells.
QImage DesenhaFaixaDado()
{
    // Face order: pick, skull, chest.
    const Desenho faces[3] = {Picareta, Caveira, Bau};
    return DesenhaAmpliado(192, 35, [&](QPainter& p) {
        // Cell 3 repeats face 0, so a roll from face 2 into face 0 scrolls without a seam.
        for (int celula = 0; celula < 4; ++celula) {
            p.save();
            p.translate(48 * celula, 0);
            Ladrilho(p);
            // Cells 0–3 get faces 0, 1, 2, 0.
            faces[celula % 3](p);
            p.restore();
        }
    });
}

// The album is 296 px wide: eight 37 px portraits.
QImage DesenhaAlbum()
{
    // In the characters' order: O Executivo, A Bruxa, O Mago, O Guerreiro, O Médico,
    // O Louco, O Bárbaro, O Robô.
    const Desenho retratos[8] = {Executivo, Bruxa, Mago, Guerreiro, Medico, Louco, Barbaro, Robo};
    return DesenhaAmpliado(296, 46, [&](QPainter& p) {
        for (int c = 0; c < 8; ++c) {
            p.save();
            // The clip is set before the translation, so its rectangle is given in strip
            // coordinates and stays on that cell while the portrait draws from its own origin.
            p.setClipRect(QRectF(37 * c, 0, 37, 46));
            p.translate(37 * c, 0);
            retratos[c](p);
            p.restore();
        }
    });
}

} // namespace

// Images are cached by name. The first call for a name tries the raw image stored as
// ":/arte/<name>.img" and draws the picture in code when that yields nothing. The lock is held
// while drawing, so two first calls for the same name do not both draw.
QImage ArteGuardadaOuDesenhada(const ArteGuardada& arte)
{
    // Every new game starts from the same pictures; a game that paints over its copy detaches it.
    // Games of the web reader start on several threads at once.
    static QMutex guarda;
    const QMutexLocker trava(&guarda);
    static QHash<QString, QImage> feitas;
    const QString nome = QLatin1String(arte.nome);
    auto it = feitas.find(nome);
    if (it == feitas.end()) {
        const QResource recurso(QStringLiteral(":/arte/%1.img").arg(nome));
        // Only uncompressed resource data is the raw image itself; for a compressed resource,
        // `data()` gives packed bytes, so it is skipped.
        const QImage pronta = recurso.compressionAlgorithm() == QResource::NoCompression
                                  ? LeImagemCrua(recurso.data(), recurso.size())
                                  : QImage();
        // A null result covers both a missing resource, which has no data, and a stored image that
        // fails `LeImagemCrua`'s checks.
        it = feitas.insert(nome, pronta.isNull() ? arte.desenha() : pronta);
    }
    return *it;
}

// Layout: four qint32 in native order (width, height, format, bytes per line), then the pixel
// rows, then the colour table at 4 bytes per entry, which is empty for non-indexed formats.
// `LeImagemCrua` reads it back. A 10 x 2 Indexed8 image with 16 colours has 12 bytes per line, so
// it takes 16 + 24 + 64 = 104 bytes.
QByteArray ImagemCrua(const QImage& imagem)
{
    const qint32 cabeca[4] = {imagem.width(), imagem.height(), imagem.format(), qint32(imagem.bytesPerLine())};
    QByteArray crua(reinterpret_cast<const char*>(cabeca), sizeof cabeca);
    crua.append(reinterpret_cast<const char*>(imagem.constBits()), imagem.sizeInBytes());
    const QList<QRgb> cores = imagem.colorTable();
    crua.append(reinterpret_cast<const char*>(cores.constData()), cores.size() * qsizetype(sizeof(QRgb)));
    return crua;
}

QImage LeImagemCrua(const uchar* dados, qsizetype tamanho)
{
    qint32 cabeca[4];
    if (!dados || tamanho < qsizetype(sizeof cabeca))
        return {};
    std::memcpy(cabeca, dados, sizeof cabeca);
    const auto [largura, altura, formato, porLinha] = cabeca;
    // Each line must be a multiple of 4 bytes and wide enough for its pixels: width 10 in an 8-bit
    // format needs at least 10 bytes, so 12 passes. The products use 64 bits, so large header
    // values cannot overflow.
    if (largura <= 0 || altura <= 0 || formato <= QImage::Format_Invalid || formato >= QImage::NImageFormats || porLinha <= 0 ||
        porLinha % 4 != 0 ||
        qint64(porLinha) * 8 < qint64(largura) * QImage::toPixelFormat(QImage::Format(formato)).bitsPerPixel())
        return {};
    // Whatever follows the header and rows can only be the colour table.
    const qint64 resto = qint64(tamanho) - qint64(sizeof cabeca) - qint64(porLinha) * altura;
    const bool indexada = formato == QImage::Format_Indexed8 || formato == QImage::Format_Mono ||
                          formato == QImage::Format_MonoLSB;
    // An indexed format needs 1 to 256 colours. Any other format must leave no bytes over.
    if (resto < 0 || resto % 4 != 0 || (indexada ? resto == 0 || resto > 256 * 4 : resto != 0))
        return {};
    const uchar* bits = dados + sizeof cabeca;
    // Pixels read in place must be aligned to their words; otherwise they are copied once.
    QImage imagem(bits, largura, altura, porLinha, QImage::Format(formato));
    if (reinterpret_cast<quintptr>(bits) % 4 != 0)
        imagem = imagem.copy();
    if (indexada) {
        // The colour count is the leftover bytes divided by 4: 64 bytes give 16 colours.
        QList<QRgb> cores(resto / 4);
        std::memcpy(cores.data(), bits + qint64(porLinha) * altura, resto);
        imagem.setColorTable(cores);
    }
    return imagem;
}

// Built once on first call. `FaixaDadoPadrao`, `AlbumPadrao` and `FolhaPadrao` pick their entries
// by position, so the order here must stay as it is.
const std::vector<ArteGuardada>& ArtesPadrao()
{
    static const std::vector<ArteGuardada> artes = {
        {"FaixaDadoPadrao", DesenhaFaixaDado}, {"AlbumPadrao", DesenhaAlbum}, {"FolhaPadrao", DesenhaFolhaPadrao}};
    return artes;
}

QImage FaixaDadoPadrao()
{
    // Entry 0: the three-face dice strip.
    return ArteGuardadaOuDesenhada(ArtesPadrao()[0]);
}

QImage AlbumPadrao()
{
    // Entry 1: the eight-portrait colour album.
    return ArteGuardadaOuDesenhada(ArtesPadrao()[1]);
}

QImage FolhaPadrao()
{
    // Entry 2: the 24-portrait grey photo sheet.
    return ArteGuardadaOuDesenhada(ArtesPadrao()[2]);
}
