// The picture workshop's own artwork, drawn in code: the legends of the dice-face editor's
// buttons.
#include "arte/ArteFotos.h"
#include "arte/Tracos.h"
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

const QColor Tinta(27, 42, 74); // the navy of the page's labels

void Seta(QPainter& p, QPointF de, QPointF para)
{
    p.setPen(QPen(Tinta, 1.3, Qt::SolidLine, Qt::RoundCap));
    const QPointF d = para - de;
    const qreal n = std::hypot(d.x(), d.y());
    const QPointF u = d / n, v(-u.y(), u.x());
    p.drawLine(de, para - u * 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Tinta);
    p.drawPolygon(QPolygonF({para, para - u * 3.5 + v * 2.6, para - u * 3.5 - v * 2.6}));
}

} // namespace

QImage LegendaDeslocamentos()
{
    return DesenhaAmpliado(
        44, 41,
        [](QPainter& p) {
            // Row 0 (y 4.5): shift left, with Shift right. Row 1 (19.5): down, then up.
            Seta(p, QPointF(17, 4.5), QPointF(3, 4.5));
            Seta(p, QPointF(27, 4.5), QPointF(41, 4.5));
            Seta(p, QPointF(10, 14.5), QPointF(10, 24.5));
            Seta(p, QPointF(34, 24.5), QPointF(34, 14.5));
            // Row 2 (34.5): mirror across a vertical axis, then across a horizontal one.
            Seta(p, QPointF(10, 34.5), QPointF(3, 34.5));
            Seta(p, QPointF(10, 34.5), QPointF(17, 34.5));
            Seta(p, QPointF(34, 34.5), QPointF(34, 29.5));
            Seta(p, QPointF(34, 34.5), QPointF(34, 39.5));
            p.setPen(QPen(Tinta, 0.8, Qt::DotLine));
            p.drawLine(QPointF(10, 29.5), QPointF(10, 39.5));
            p.drawLine(QPointF(28, 34.5), QPointF(40, 34.5));
        },
        Qt::transparent);
}

QImage LegendaPonteiro()
{
    return DesenhaAmpliado(
        44, 11,
        [](QPainter& p) {
            QPainterPath seta;
            seta.moveTo(6, 0.5);
            seta.lineTo(6, 9.5);
            seta.lineTo(8.2, 7.4);
            seta.lineTo(9.8, 10.5);
            seta.lineTo(11.2, 9.8);
            seta.lineTo(9.7, 6.8);
            seta.lineTo(12.6, 6.8);
            seta.closeSubpath();
            p.setPen(QPen(Tinta, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::white);
            p.drawPath(seta);
            p.setPen(QPen(Tinta, 1.2));
            p.drawLine(QPointF(34, 0.5), QPointF(34, 10.5));
            p.drawLine(QPointF(29, 5.5), QPointF(39, 5.5));
        },
        Qt::transparent);
}
