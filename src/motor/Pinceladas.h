// Strokes on the screen picture, kept to be painted later: a program that only needs the
// screen's name (the web reader answering a click) keeps them instead of painting, and paints
// them only when the picture itself is asked for.
#pragma once
#include "motor/Vista.h"
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRect>

class QPainter;

struct Pincelada {
    enum class Tipo : quint8 { Glifos, Caractere, Retangulo, Preenchimento };
    Tipo tipo = Tipo::Glifos;
    uint32_t cor = 0;      // the text, the fill
    uint32_t contorno = 0; // a rectangle's one-pixel outline
    QRect area;            // a rectangle or a fill
    // Text: the game's font, which names it, and the fonts drawn with, made from it.
    Fonte fonte;
    QRawFont fonteCrua;
    QFont fonteQt;
    QList<quint32> glifos;
    QList<QPointF> posicoes;
    QPoint base; // a character not in the font, drawn by a fallback
    QChar caractere;
};

// Paints one stroke as the game would have painted it at once.
void PintaPincelada(QPainter& p, const Pincelada& t);
// Every value the stroke's pixels follow from, as bytes: the same bytes, the same pixels.
void DescrevePincelada(QByteArray& saida, const Pincelada& t);
