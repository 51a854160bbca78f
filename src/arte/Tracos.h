// Drawing helpers for the pictures the program draws itself (portraits, dice, photo sheet).
#pragma once
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <functional>
#include <initializer_list>

class QPainter;

// Draws at four times the size and scales down, which smooths small edges. `desenho` works in
// the picture's own `largura` x `altura` pixels. An opaque `fundo` gives a 32-bit RGB picture.
QImage DesenhaAmpliado(int largura, int altura, const std::function<void(QPainter&)>& desenho, const QColor& fundo = Qt::black);

QPainterPath Elipse(qreal x, qreal y, qreal l, qreal a);
QPainterPath Retangulo(qreal x, qreal y, qreal l, qreal a, qreal raio = 0);
QPainterPath Poligono(std::initializer_list<QPointF> pontos);
// A helmet over the head of a 37 x 46 portrait.
QPainterPath ContornoElmo();
