// Loading a book's pictures: JPEG through libjpeg-turbo, BMP through Qt's own reader.
// Every reader refuses, before taking any pixel memory, a picture whose header declares more
// than 8192 pixels a side, more than 50 million pixels, or more than its file's bytes could hold;
// a refused picture fails as a damaged one does. A picture within those but past the caller's
// bound of pixels fails with its own message. Files are read as `LeArquivoDoLivro` reads them.
#pragma once
#include "motor/ArquivosDoLivro.h"
#include <QIODevice>
#include <QImage>
#include <QString>

// The picture with 24-bit colour pixels (no alpha, no colour table), as the album and the photo
// sheets keep them.
inline QImage Em24Bits(const QImage& imagem)
{
    return imagem.convertToFormat(QImage::Format_RGB32);
}

// Decodes a JPEG file into a 24-bit picture; a missing, damaged or refused file raises ErroRelatado.
QImage DecodificaJpeg(const QString& caminho);
// Decodes JPEG data held in memory.
QImage DecodificaJpeg(const QByteArray& dados, const QString& nomeParaErro, qint64 pixels = PixelsMaximosFigura);
// Reads a Windows bitmap; a missing, damaged or refused file raises ErroRelatado.
QImage CarregaBmp(const QString& caminho);
// Reads a Windows bitmap from `dados`.
QImage CarregaBmp(QIODevice& dados, const QString& nomeParaErro, qint64 pixels = PixelsMaximosFigura);
// The extension rule: ".bmp" and ".dib" are bitmaps, case ignored; anything else is JPEG.
bool BitmapPelaExtensao(const QString& caminho);
// Chooses the reader by the file's extension, case ignored (".bmp"/".dib" bitmap, else JPEG).
QImage CarregaFigura(const QString& caminho);
// Reads a picture file as a bitmap or as JPEG within `limites`; a file they refuse fails as a
// missing one does.
QImage LeFigura(const QString& caminho, bool bitmap, const LimitesDoLivro& limites = {});
