// Built-in pictures used until a book or the author brings its own: the dice strip, the album
// and the photo sheet.
#pragma once
#include <QImage>
#include <vector>

// Pictures drawn once at build time (quelar-pele) and compiled into the program as resources
// ":/arte/NOME.img" (see ImagemCrua): drawing them, with their lettering and shading, was most
// of the window's creation time. Where the resources are missing (the tools) the picture is
// drawn. Either way it is made once per process and shared.
struct ArteGuardada {
    const char* nome;
    QImage (*desenha)();
};
QImage ArteGuardadaOuDesenhada(const ArteGuardada& arte);
// A picture as its bare pixels behind a 16-byte head (width, height, format, bytes per line), so
// the program reads it at start without decoding, from its read-only data when that is aligned.
QByteArray ImagemCrua(const QImage& imagem);
// The picture, or a null one when the data is not a whole picture.
QImage LeImagemCrua(const uchar* dados, qsizetype tamanho);
// The dice strip, the album and the photo sheet, kept that way.
const std::vector<ArteGuardada>& ArtesPadrao();

// One portrait of the album and of a photo sheet.
inline constexpr int LarguraRetrato = 37;
inline constexpr int AlturaRetrato = 46;

// 192 x 35: a pickaxe, a skull, a chest, then the pickaxe again.
QImage FaixaDadoPadrao();
// 296 x 46: eight distinct 37 x 46 colour portraits.
QImage AlbumPadrao();
// 296 x 138, 16 greys: 24 portraits of 37 x 46, eight across and three down.
QImage FolhaPadrao();
// The sheet drawn, for the build's artwork tool.
QImage DesenhaFolhaPadrao();
