// Drawing helpers for the pictures the program draws itself (portraits, dice, photo sheet).
#include "arte/Tracos.h"
#include <QPainter>

QImage DesenhaAmpliado(int largura, int altura, const std::function<void(QPainter&)>& desenho, const QColor& fundo)
{
    // Each picture pixel is the smoothed average of a 4 x 4 block of the large picture, so a 37 x
    // 46 portrait is painted at 148 x 184.
    constexpr int escala = 4;
    QImage grande(largura * escala, altura * escala, QImage::Format_ARGB32_Premultiplied);
    // The background is filled before drawing so that edges softened by the scaling blend into
    // `fundo` and not into uninitialised pixels.
    grande.fill(fundo);
    {
        // The painter lives in its own block so that it has finished with `grande` before the
        // picture is scaled down.
        QPainter p(&grande);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(escala, escala);
        desenho(p);
    }
    const QImage pequena = grande.scaled(largura, altura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Only a fully opaque background drops the alpha channel; a translucent one keeps the
    // premultiplied ARGB picture.
    return fundo.alpha() == 255 ? pequena.convertToFormat(QImage::Format_RGB32) : pequena;
}

QPainterPath Elipse(qreal x, qreal y, qreal l, qreal a)
{
    QPainterPath c;
    c.addEllipse(QRectF(x, y, l, a));
    return c;
}

QPainterPath Retangulo(qreal x, qreal y, qreal l, qreal a, qreal raio)
{
    QPainterPath c;
    c.addRoundedRect(QRectF(x, y, l, a), raio, raio);
    return c;
}

QPainterPath Poligono(std::initializer_list<QPointF> pontos)
{
    QPainterPath c;
    c.addPolygon(QPolygonF(QList<QPointF>(pontos)));
    // Closing the subpath makes the last point join the first, so fills and strokes see a closed
    // outline.
    c.closeSubpath();
    return c;
}

QPainterPath ContornoElmo()
{
    QPainterPath elmo;
    // The outer arc runs from x 10.5 to 26.5 at y 21, and the inner one comes back from 24.5 to
    // 12.5, leaving a band two pixels wide at each foot.
    elmo.moveTo(10.5, 21);
    elmo.cubicTo(9.5, 7, 27.5, 7, 26.5, 21);
    elmo.lineTo(24.5, 21);
    elmo.cubicTo(24.5, 16, 12.5, 16, 12.5, 21);
    elmo.closeSubpath();
    return elmo;
}
