// The book's pictures as an edition carries them: a JPEG as its own bytes, a bitmap turned into
// PNG (e-readers take no bitmaps), each read by the engine's picture rule (a name ending "bmp" is
// a bitmap) and within the book's folder.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

struct FiguraEdicao {
    QImage imagem;
    QByteArray bytes; // as the EPUB holds it
    QString tipo;     // "image/jpeg" or "image/png"
    QString extensao; // "jpg" or "png"
};

// Every picture named that can be read, by name; the others are left out with a warning.
QMap<QString, FiguraEdicao> LeFigurasDaEdicao(const QStringList& nomes, const QString& dirJogo, QStringList& avisos);
