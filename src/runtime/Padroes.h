// Built-in pictures used until a book brings its own: the dice strip and the album.
#pragma once
#include <QImage>

// 192 x 35: a pickaxe, a skull, a chest, then the pickaxe again.
QImage FaixaDadoPadrao();
// 296 x 46: eight distinct 37 x 46 colour portraits.
QImage AlbumPadrao();
