// The photo album's picture logic: portraits copied from a sheet, sheets loaded by the
// name tests of the picture dialog, and pictures written as 24-bit BMP files.
#pragma once
#include "arte/Padroes.h"
#include <QImage>
#include <QPoint>
#include <QString>

// The picture dialog's filter, written as "description|patterns|description|patterns...".
extern const QString FiltroFiguras;
// The same filter in Qt's form: "description (*.a *.b);;...".
QString FiltroQt(const QString& filtro);

// Copies the sheet's 37 x 46 cell under `ponto` onto the album at (`celulaAlbum`, 0).
// The part of a cell that runs past the sheet's edge copies as black.
void CopiaRetrato(QImage& album, int celulaAlbum, const QImage& folha, QPoint ponto);

// The sheet a chosen file name gives: plain, case-sensitive tests of the whole name, in
// order: ".bmp" and ".dib" read a bitmap, ".jpg" decodes a JPEG. A name with none of them
// gives `atual` back. A file that cannot be read or decoded raises ErroRelatado.
QImage CarregaFolha(const QString& nome, const QImage& atual);

// Writes `imagem` as a 24-bit BMP through a temporary file renamed over `caminho`, so a
// failure leaves the previous file whole; a failure raises "Cannot create file".
void GravaBmp24(const QImage& imagem, const QString& caminho);
