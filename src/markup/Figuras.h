// Loading a book's pictures: JPEG through libjpeg-turbo, BMP through Qt's own reader.
#pragma once
#include <QImage>
#include <QString>

// Decodes a JPEG file into a 24-bit picture; a missing or damaged file raises ErroRelatado.
QImage DecodificaJpeg(const QString& caminho);
// Decodes JPEG data held in memory.
QImage DecodificaJpeg(const QByteArray& dados, const QString& nomeParaErro);
// Reads a Windows bitmap; a missing or damaged file raises ErroRelatado.
QImage CarregaBmp(const QString& caminho);
// Chooses the reader by the file's extension, case ignored (".bmp"/".dib" bitmap, else JPEG).
QImage CarregaFigura(const QString& caminho);
