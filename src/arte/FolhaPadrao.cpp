// The built-in photo sheet, drawn in code: 24 grey portraits the album takes its cells from
// until the author loads a sheet of their own.
#include "arte/Padroes.h"
#include "arte/Tracos.h"
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Builds a neutral grey with equal red, green and blue, so each greyscale value passed around this
// file is a single 0–255 number.
QColor Cinza(int g)
{
    return QColor(g, g, g);
}

// Sets only the pen and leaves the brush as it was, so a caller that then draws an ellipse or arc
// sets the brush itself, as `Rosto` does before its arcs.
void Traco(QPainter& p, int g, qreal espessura = 0.7)
{
    p.setPen(QPen(Cinza(g), espessura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Fills `c` with grey `cor` and outlines it in grey `contorno`. The brush stays set on the painter
// afterwards.
void Preenche(QPainter& p, const QPainterPath& c, int cor, int contorno, qreal espessura = 0.6)
{
    Traco(p, contorno, espessura);
    p.setBrush(Cinza(cor));
    p.drawPath(c);
}

// --- Portraits: 37 x 46 logical pixels, greys only -------------------------------------------

enum class Cabelo {
    // Styles are split between two passes. `CabeloAtras` draws Longo, Trancas, Capuz and Crespo
    // behind the head, and `CabeloFrente` draws what lies over the top of the head. Careca gets
    // only a shine and Calvo only two side tufts.
    Careca,
    Curto,
    Longo,
    Crespo,
    Moicano,
    Coque,
    Capuz,
    Chapeu,
    Elmo,
    Coroa,
    Trancas,
    Bandana,
    Pontudo,
    Cartola,
    Franja,
    Calvo
};
// Drawn by `Pelos` after the face; Nenhuma draws nothing.
enum class Barba { Nenhuma, Bigode, Cheia, Cavanhaque };
// Oculos draws the open pupils and then frames over them. Tapa covers the eye at x 21.4 and leaves
// only the other pupil.
enum class Olhos { Abertos, Oculos, Tapa, Fechados };
// Drawn by `Vestes` over the bust, in the clothes grey that `DesenhaRetrato` derives from the
// background.
enum class Roupa { Gola, Armadura, Manto, Colar, Gravata };

struct Retrato {
    Cabelo cabelo;
    Barba barba;
    Olhos olhos;
    Roupa roupa;
    // The table's skin greys run from 140 to 228. `fundo` above 128 also picks the dark hood and
    // darker clothes.
    int pele, tom, fundo; // greys of skin, hair and clothes, background
    // Chooses between a smiling arc and a straight mouth in `Rosto`.
    bool sorri;
};

// Eight across, three down; each row mixes heroes, townsfolk and villains.
constexpr Retrato Retratos[24] = {
    {Cabelo::Curto, Barba::Nenhuma, Olhos::Abertos, Roupa::Gravata, 214, 60, 200, true},
    {Cabelo::Longo, Barba::Nenhuma, Olhos::Abertos, Roupa::Colar, 222, 70, 170, true},
    {Cabelo::Elmo, Barba::Bigode, Olhos::Abertos, Roupa::Armadura, 196, 150, 120, false},
    {Cabelo::Pontudo, Barba::Cheia, Olhos::Fechados, Roupa::Manto, 210, 90, 90, false},
    {Cabelo::Crespo, Barba::Nenhuma, Olhos::Oculos, Roupa::Gola, 150, 40, 215, true},
    {Cabelo::Capuz, Barba::Nenhuma, Olhos::Abertos, Roupa::Manto, 190, 70, 60, false},
    {Cabelo::Coroa, Barba::Cheia, Olhos::Abertos, Roupa::Manto, 206, 120, 150, false},
    {Cabelo::Bandana, Barba::Nenhuma, Olhos::Tapa, Roupa::Gola, 176, 50, 185, true},
    {Cabelo::Trancas, Barba::Nenhuma, Olhos::Abertos, Roupa::Gola, 226, 110, 230, true},
    {Cabelo::Careca, Barba::Cavanhaque, Olhos::Abertos, Roupa::Armadura, 168, 40, 100, false},
    {Cabelo::Chapeu, Barba::Bigode, Olhos::Abertos, Roupa::Gola, 200, 60, 205, false},
    {Cabelo::Coque, Barba::Nenhuma, Olhos::Oculos, Roupa::Colar, 218, 160, 175, true},
    {Cabelo::Moicano, Barba::Nenhuma, Olhos::Abertos, Roupa::Armadura, 186, 30, 140, false},
    {Cabelo::Cartola, Barba::Bigode, Olhos::Oculos, Roupa::Gravata, 212, 40, 215, false},
    {Cabelo::Calvo, Barba::Cheia, Olhos::Fechados, Roupa::Gola, 204, 190, 160, true},
    {Cabelo::Franja, Barba::Nenhuma, Olhos::Abertos, Roupa::Colar, 224, 45, 120, false},
    {Cabelo::Capuz, Barba::Cavanhaque, Olhos::Tapa, Roupa::Manto, 160, 40, 195, false},
    {Cabelo::Longo, Barba::Cheia, Olhos::Abertos, Roupa::Armadura, 192, 150, 90, false},
    {Cabelo::Coroa, Barba::Nenhuma, Olhos::Abertos, Roupa::Colar, 228, 200, 200, true},
    {Cabelo::Curto, Barba::Cavanhaque, Olhos::Oculos, Roupa::Gravata, 182, 90, 165, false},
    {Cabelo::Pontudo, Barba::Nenhuma, Olhos::Abertos, Roupa::Manto, 216, 30, 70, true},
    {Cabelo::Crespo, Barba::Bigode, Olhos::Abertos, Roupa::Armadura, 140, 60, 215, true},
    {Cabelo::Franja, Barba::Nenhuma, Olhos::Fechados, Roupa::Gola, 220, 180, 145, true},
    {Cabelo::Bandana, Barba::Cheia, Olhos::Abertos, Roupa::Colar, 170, 80, 110, false},
};

// Flat: sixteen greys would band a gradient.
void Fundo(QPainter& p, int g)
{
    // Covers the whole 37 x 46 cell. The caller's clip keeps it inside the portrait's own cell of
    // the sheet.
    p.fillRect(QRectF(0, 0, 37, 46), Cinza(g));
}

// What lies behind the head: long hair, braids, the back of a hood.
void CabeloAtras(QPainter& p, const Retrato& r)
{
    // Outlines are 40 greys darker than the hair and clamped at 0, so hair tone 30 gets a black
    // outline instead of a negative value.
    const int sombra = std::max(0, r.tom - 40);
    switch (r.cabelo) {
    case Cabelo::Longo: {
        QPainterPath c;
        // This reaches down to y 37, below the chin. It is drawn before `Busto`, so the head and
        // shoulders cover its middle and only the sides and ends show.
        c.addRoundedRect(QRectF(9, 12, 19, 25), 6, 6);
        Preenche(p, c, r.tom, sombra);
        break;
    }
    case Cabelo::Trancas:
        // One braid on each side of the head, whose ellipse spans x 11 to 26.
        for (qreal x : {8.5, 25.0}) {
            QPainterPath c;
            c.addRoundedRect(QRectF(x, 17, 3.5, 18), 1.7, 1.7);
            Preenche(p, c, r.tom, sombra);
            Traco(p, sombra, 0.5);
            // Diagonal strokes every 3 px at y 20, 23, 26, 29 and 32 suggest the plaits.
            for (qreal y = 20; y < 34; y += 3)
                p.drawLine(QPointF(x + 0.4, y), QPointF(x + 3.1, y + 1.2));
        }
        break;
    // The back of the hood is dark grey 70 on a light background (fundo above 128) and light grey
    // 150 on a dark one, so it stands out. `CabeloFrente` uses the same test for the front of the
    // hood, so the two halves match.
    case Cabelo::Capuz: Preenche(p, Elipse(6, 5, 25, 34), r.fundo > 128 ? 70 : 150, 20); break;
    case Cabelo::Crespo:
        for (int i = 0; i < 11; ++i) {
            // Eleven 8 x 8 curls sit on a circle of radius 10 around (18.5, 17), at angles from
            // 0.95π to 2.05π. With y pointing down, that arc runs from the left side over the top
            // to the right side. For i = 0, a ≈ 2.985, so the curl is centred near (8.6, 18.6).
            const qreal a = 3.14159 * (0.95 + i * 0.11);
            Preenche(p, Elipse(18.5 + 10 * std::cos(a) - 4, 17 + 10 * std::sin(a) - 4, 8, 8), r.tom, sombra, 0.4);
        }
        break;
    default: break;
    }
}

// The body starts at y 47, one pixel below the cell, so no gap shows at the bottom edge. The neck
// is drawn before the head, so the head covers the top of the neck.
void Busto(QPainter& p, const Retrato& r, int roupa)
{
    QPainterPath corpo;
    corpo.moveTo(1, 47);
    corpo.cubicTo(1, 37, 8, 33.5, 18.5, 33.5);
    corpo.cubicTo(29, 33.5, 36, 37, 36, 47);
    corpo.closeSubpath();
    // The clothes are outlined 60 greys darker, clamped at 0.
    Preenche(p, corpo, roupa, std::max(0, roupa - 60));
    QPainterPath pescoco;
    pescoco.addRoundedRect(QRectF(15.5, 26, 6, 9), 1, 1);
    // The neck is 20 greys darker than the face, so it reads as shadowed under the chin.
    Preenche(p, pescoco, r.pele - 20, r.pele - 80);
    Preenche(p, Elipse(11, 11, 15, 18), r.pele, r.pele - 90);
    // Ears.
    Preenche(p, Elipse(9.6, 18, 2.6, 4), r.pele - 10, r.pele - 90, 0.5);
    // The ears are drawn after the head ellipse, so they sit over its edges at x 9.6 and 24.8.
    Preenche(p, Elipse(24.8, 18, 2.6, 4), r.pele - 10, r.pele - 90, 0.5);
}

// Details drawn on the bust for each `Roupa`. `escura` is the clothes grey less 70, clamped at 0,
// and is used for seams and outlines.
void Vestes(QPainter& p, const Retrato& r, int roupa)
{
    const int escura = std::max(0, roupa - 70);
    switch (r.roupa) {
    case Roupa::Gola:
        // Two white collar points that meet at (18.5, 39) under the neck.
        Preenche(p, Poligono({{13.5, 33.6}, {18.5, 39}, {15.5, 41}}), 240, 120, 0.5);
        Preenche(p, Poligono({{23.5, 33.6}, {18.5, 39}, {21.5, 41}}), 240, 120, 0.5);
        break;
    case Roupa::Gravata:
        // The white shirt V is drawn first, then the dark tie inside it.
        Preenche(p, Poligono({{14.5, 33.6}, {18.5, 41}, {22.5, 33.6}}), 245, 140, 0.5);
        Preenche(p, Poligono({{17.6, 34.5}, {19.4, 34.5}, {20.2, 41}, {18.5, 44}, {16.8, 41}}), 50, 20, 0.5);
        break;
    case Roupa::Armadura:
        // Shoulder plates 40 greys lighter than the body, capped at 255.
        Preenche(p, Elipse(1.5, 34, 11, 7), std::min(255, roupa + 40), escura);
        Preenche(p, Elipse(24.5, 34, 11, 7), std::min(255, roupa + 40), escura);
        Traco(p, escura, 0.6);
        p.drawLine(QPointF(18.5, 36), QPointF(18.5, 46));
        break;
    case Roupa::Manto:
        Traco(p, escura, 0.8);
        p.drawLine(QPointF(12, 34.5), QPointF(16, 46));
        p.drawLine(QPointF(25, 34.5), QPointF(21, 46));
        Preenche(p, Elipse(16.7, 34.2, 3.6, 3.6), 235, 90, 0.5); // the clasp
        break;
    case Roupa::Colar:
        p.setPen(Qt::NoPen);
        p.setBrush(Cinza(245));
        // Seven beads at t = 0, 1/6, …, 1 span x 13 to 24. They dip to y 39 in the middle (t =
        // 0.5, x 18.5) because of the sine.
        for (int i = 0; i <= 6; ++i) {
            const qreal t = i / 6.0;
            p.drawEllipse(QPointF(13 + 11 * t, 35 + 4 * std::sin(t * 3.14159)), 0.9, 0.9);
        }
        break;
    }
}

void Rosto(QPainter& p, const Retrato& r)
{
    // The grey of eyes and facial lines follows the skin: skin 228 gives 78, and skin 140 or less
    // gives 0.
    const int traco = std::max(0, r.pele - 150);
    // Brows, nose, mouth.
    Traco(p, std::max(0, r.tom - 20), 0.8);
    p.drawLine(QPointF(14.3, 17.3), QPointF(17, 17.6));
    p.drawLine(QPointF(20, 17.6), QPointF(22.7, 17.3));
    Traco(p, r.pele - 70, 0.6);
    p.drawLine(QPointF(18.5, 19.8), QPointF(18, 22.3));
    p.setBrush(Qt::NoBrush);
    // The mouth is 30 greys lighter than the eyes. Because a pen was set, the brush must be
    // cleared first so the arc is not filled.
    Traco(p, traco + 30, 0.8);
    if (r.sorri)
        p.drawArc(QRectF(15, 21.2, 7, 4.8), 200 * 16, 140 * 16);
    else
        p.drawLine(QPointF(16.3, 24.6), QPointF(20.7, 24.6));
    // Eyes.
    switch (r.olhos) {
    case Olhos::Abertos:
    case Olhos::Oculos:
        // Open eyes and glasses share the same pupils; glasses then add frames.
        p.setPen(Qt::NoPen);
        p.setBrush(Cinza(traco));
        p.drawEllipse(QPointF(15.6, 19.4), 1.0, 1.1);
        p.drawEllipse(QPointF(21.4, 19.4), 1.0, 1.1);
        if (r.olhos == Olhos::Oculos) {
            Traco(p, 25, 0.7);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(15.6, 19.4), 2.3, 2.0);
            p.drawEllipse(QPointF(21.4, 19.4), 2.3, 2.0);
            // The bridge spans the gap between the lenses: 15.6 + 2.3 = 17.9 and 21.4 − 2.3 =
            // 19.1.
            p.drawLine(QPointF(17.9, 19.2), QPointF(19.1, 19.2));
        }
        break;
    case Olhos::Fechados:
        // Closed eyes reuse the smile's 200°–340° arc on a 2.8 x 2 box, which draws a
        // downward-curving lid.
        Traco(p, traco, 0.7);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(14.2, 18.2, 2.8, 2), 200 * 16, 140 * 16);
        p.drawArc(QRectF(20, 18.2, 2.8, 2), 200 * 16, 140 * 16);
        break;
    case Olhos::Tapa:
        Traco(p, 20, 0.6);
        // The strap crosses the forehead from upper left to right before the patch is painted over
        // its end.
        p.drawLine(QPointF(11.5, 15), QPointF(25.5, 21));
        p.setPen(Qt::NoPen);
        p.setBrush(Cinza(20));
        // The patch covers the eye at x 21.4; only the other pupil is drawn after it.
        p.drawEllipse(QPointF(21.4, 19.6), 2.2, 1.9);
        p.setBrush(Cinza(traco));
        p.drawEllipse(QPointF(15.6, 19.4), 1.0, 1.1);
        break;
    }
}

// Drawn after `Rosto`, so a beard covers the mouth it passes over. The full beard draws its own
// mouth line again.
void Pelos(QPainter& p, const Retrato& r)
{
    const int sombra = std::max(0, r.tom - 40);
    switch (r.barba) {
    case Barba::Nenhuma: break;
    // A symmetric path about x 18.5 that starts and ends at the centre top, so it closes on
    // itself.
    case Barba::Bigode: {
        QPainterPath b;
        b.moveTo(18.5, 22.4);
        b.cubicTo(16, 21.6, 14.5, 22.6, 14, 24.2);
        b.cubicTo(15.5, 23.3, 17, 23.6, 18.5, 23.4);
        b.cubicTo(20, 23.6, 21.5, 23.3, 23, 24.2);
        b.cubicTo(22.5, 22.6, 21, 21.6, 18.5, 22.4);
        Preenche(p, b, r.tom, sombra, 0.4);
        break;
    }
    case Barba::Cheia: {
        QPainterPath b;
        b.moveTo(11.5, 20.5);
        b.cubicTo(12, 31, 15, 35, 18.5, 37);
        b.cubicTo(22, 35, 25, 31, 25.5, 20.5);
        b.cubicTo(23, 26, 14, 26, 11.5, 20.5);
        Preenche(p, b, r.tom, sombra, 0.5);
        // The mouth is drawn again over the full beard, using the same skin-based grey as the eyes
        // in `Rosto`.
        Traco(p, std::max(0, r.pele - 150), 0.8);
        p.drawLine(QPointF(16.8, 24.2), QPointF(20.2, 24.2));
        break;
    }
    case Barba::Cavanhaque: Preenche(p, Poligono({{16.5, 26}, {20.5, 26}, {18.5, 30.5}}), r.tom, sombra, 0.4); break;
    }
}

// What covers the top of the head.
void CabeloFrente(QPainter& p, const Retrato& r)
{
    const int sombra = std::max(0, r.tom - 40);
    // The skull cap runs from the ear at height `base` up over the crown (control points at y 8)
    // and back along a hairline near y 14. Base 20 reaches down beside the eyes, while 18 or 19
    // stops higher to leave room for a crown or bandana.
    auto calota = [&](qreal base) {
        QPainterPath c;
        c.moveTo(10.8, base);
        c.cubicTo(9.5, 8, 27.5, 8, 26.2, base);
        c.cubicTo(25.5, 15, 22, 14.2, 18.5, 14);
        c.cubicTo(15, 14.2, 11.5, 15, 10.8, base);
        Preenche(p, c, r.tom, sombra, 0.5);
    };
    switch (r.cabelo) {
    // The bald head gets only a highlight 25 greys lighter than the skin, capped at 255.
    case Cabelo::Careca:
        p.setPen(Qt::NoPen);
        p.setBrush(Cinza(std::min(255, r.pele + 25)));
        p.drawEllipse(QRectF(15, 12.5, 5, 2.5)); // a shine
        break;
    case Cabelo::Curto:
    // Long hair also gets the cap here; its length was already drawn behind the head.
    case Cabelo::Longo: calota(20); break;
    case Cabelo::Trancas:
    case Cabelo::Coroa:
        calota(18);
        if (r.cabelo == Cabelo::Coroa)
            Preenche(p, Poligono({{11.5, 13}, {11.5, 6}, {14.5, 9.5}, {18.5, 4}, {22.5, 9.5}, {25.5, 6}, {25.5, 13}}), 235, 90,
                     0.6);
        break;
    case Cabelo::Coque:
        Preenche(p, Elipse(14.5, 5, 8, 7), r.tom, sombra, 0.5);
        calota(18);
        break;
    case Cabelo::Crespo: // all of it lies behind the head
        break;
    case Cabelo::Moicano:
        // Drawn in the order −1, 1, 0, so the middle spike comes last and overlaps the two sides.
        // Its tip is at y 3.5, and the side tips are at y 6.5 with x 15.9 and 21.1.
        for (int i : {-1, 1, 0}) // the tall middle spike in front
            Preenche(p, Poligono({{16.5 + 2 * i, 14.5}, {18.5 + 2.6 * i, 3.5 + 3 * std::abs(i)}, {20.5 + 2 * i, 14.5}}), r.tom,
                     sombra, 0.4);
        break;
    // The hood's front is the outer ellipse with the face opening cut out. It is then cut at y 36
    // so it does not cover the shoulders.
    case Cabelo::Capuz: {
        QPainterPath borda;
        borda.addEllipse(QRectF(6, 5, 25, 34));
        QPainterPath abertura;
        abertura.addEllipse(QRectF(10.5, 10, 16, 20));
        // This must match the colour test in `CabeloAtras`, so the front of the hood matches its
        // back.
        const int capuz = r.fundo > 128 ? 70 : 150;
        QPainterPath cima;
        cima.addRect(QRectF(0, 0, 37, 36));
        Preenche(p, borda.subtracted(abertura).intersected(cima), capuz, 20);
        break;
    }
    case Cabelo::Chapeu:
        // The brim is drawn first, then the crown over it, then a lighter band across the crown.
        Preenche(p, Elipse(4, 11, 29, 5), 60, 20);
        Preenche(p, Poligono({{11, 13}, {12.5, 4}, {18.5, 6}, {24.5, 4}, {26, 13}}), 70, 20);
        p.fillRect(QRectF(11.8, 10, 13.4, 1.8), Cinza(150));
        break;
    case Cabelo::Elmo: {
        // The helmet outline comes from the shared drawing helpers; `Guerreiro` in the colour
        // album uses it too. The gradient runs light at the upper left to dark at the lower right.
        const QPainterPath elmo = ContornoElmo();
        QLinearGradient brilho(10, 8, 26, 20);
        brilho.setColorAt(0, Cinza(230));
        brilho.setColorAt(1, Cinza(110));
        Traco(p, 50);
        p.setBrush(brilho);
        p.drawPath(elmo);
        Preenche(p, Elipse(17.7, 15.5, 1.6, 7), 150, 50, 0.5); // the nose guard
        break;
    }
    case Cabelo::Bandana:
        calota(19);
        Preenche(p, Poligono({{10.6, 16.5}, {26.4, 16.5}, {26.2, 13.5}, {10.8, 13.5}}), 235, 110, 0.5);
        Preenche(p, Poligono({{26, 15}, {31, 18.5}, {29.5, 20}}), 235, 110, 0.5);
        break;
    case Cabelo::Pontudo:
        // The hat cone leans, with its tip at (20.5, 0.5) right of the centre line. Its brim is 15
        // greys darker, and two light dots decorate it.
        Preenche(p, Poligono({{10, 14}, {27, 14}, {20.5, 0.5}}), r.tom, 15);
        Preenche(p, Elipse(7.5, 12.5, 22, 3.5), std::max(0, r.tom - 15), 15);
        p.setPen(Qt::NoPen);
        p.setBrush(Cinza(235));
        p.drawEllipse(QPointF(18, 8), 0.9, 0.9);
        p.drawEllipse(QPointF(21, 11), 0.7, 0.7);
        break;
    case Cabelo::Cartola:
        // The top hat's brim comes first, then the crown from y 1.5 to 13.5, then a lighter band
        // near its base.
        Preenche(p, Elipse(7, 12, 23, 4), 35, 10);
        p.fillRect(QRectF(11.5, 1.5, 14, 12), Cinza(35));
        p.fillRect(QRectF(11.5, 10, 14, 2), Cinza(120));
        break;
    case Cabelo::Franja: {
        QPainterPath c;
        // The outer arc runs from ear to ear, then the path goes in to a square cut at y 16.5.
        // This leaves the face uncovered below the fringe while the sides hang to y 25.
        c.moveTo(10, 25);
        c.cubicTo(7.5, 7, 29.5, 7, 27, 25);
        c.lineTo(25, 25);
        c.lineTo(25, 16.5);
        c.lineTo(12, 16.5);
        c.lineTo(12, 25);
        c.closeSubpath();
        Preenche(p, c, r.tom, sombra, 0.5);
        break;
    }
    case Cabelo::Calvo:
        // Only two tufts at the temples, in the hair grey.
        Preenche(p, Elipse(9.8, 13.5, 4, 7), r.tom, sombra, 0.4);
        Preenche(p, Elipse(23.2, 13.5, 4, 7), r.tom, sombra, 0.4);
        break;
    }
}

// Layers are painted back to front: background, hair behind the head, bust, clothes, face, beard,
// then the top of the head. A later layer covers an earlier one.
void DesenhaRetrato(QPainter& p, const Retrato& r)
{
    // The clothes grey contrasts with the background. A light background is reduced by 110 and a
    // dark one raised by 70, and the result is held to 30–200. For example, fundo 200 gives 90,
    // fundo 90 gives 160, and fundo 60 gives 130.
    const int roupa = std::clamp(r.fundo > 128 ? r.fundo - 110 : r.fundo + 70, 30, 200);
    Fundo(p, r.fundo);
    CabeloAtras(p, r);
    Busto(p, r, roupa);
    Vestes(p, r, roupa);
    Rosto(p, r);
    Pelos(p, r);
    CabeloFrente(p, r);
}

} // namespace

// Draws all 24 portraits on one sheet of eight columns and three rows, then reduces it to a
// 16-grey indexed picture.
QImage DesenhaFolhaPadrao()
{
    const QImage folha = DesenhaAmpliado(
        8 * LarguraRetrato, 3 * AlturaRetrato,
        [](QPainter& p) {
            for (int i = 0; i < 24; ++i) {
                p.save();
                // `i % 8` is the column and `i / 8` the row; portrait 13 goes to column 5 of row
                // 1.
                p.translate(LarguraRetrato * (i % 8), AlturaRetrato * (i / 8));
                // The clip keeps shapes that overflow, such as the body path reaching y 47 or a
                // wide brim, out of the neighbouring cells.
                p.setClipRect(QRectF(0, 0, LarguraRetrato, AlturaRetrato));
                DesenhaRetrato(p, Retratos[i]);
                p.restore();
            }
        },
        Qt::transparent);
    // Sixteen evenly spaced greys: 0, 17, 34, …, 255.
    QList<QRgb> cinzas;
    for (int i = 0; i < 16; ++i)
        cinzas << qRgb(17 * i, 17 * i, 17 * i);
    // The sheet is first made opaque in RGB32, then each pixel is mapped onto the 16-grey table.
    // Threshold dither avoids a dither pattern but bands gradients, which is why portraits here
    // use flat greys.
    return folha.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8, cinzas, Qt::ThresholdDither);
}
