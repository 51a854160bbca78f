// Built-in pictures used until a book brings its own: the dice strip and the album.
#pragma once
#include <QImage>
#include <vector>

// Pictures drawn once at build time (quelar-pele) and compiled into the program as resources
// ":/arte/NOME.png": drawing them, with their lettering and shading, was most of the window's
// creation time. Where the resources are missing (the tools) the picture is drawn. Either way
// it is made once per process and shared.
struct ArteGuardada {
    const char* nome;
    QImage (*desenha)();
};
QImage ArteGuardadaOuDesenhada(const ArteGuardada& arte);
// The dice strip and the album, kept that way.
const std::vector<ArteGuardada>& ArtesPadrao();

// 192 x 35: a pickaxe, a skull, a chest, then the pickaxe again.
QImage FaixaDadoPadrao();
// 296 x 46: eight distinct 37 x 46 colour portraits.
QImage AlbumPadrao();
