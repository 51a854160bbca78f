// Built-in pictures used until a book brings its own: the dice strip and the album.
#include "runtime/Padroes.h"
#include <QPainter>

QImage FaixaDadoPadrao()
{
    QImage faixa(192, 35, QImage::Format_RGB32);
    faixa.fill(Qt::white);
    QPainter p(&faixa);
    const QColor cores[3] = {QColor(150, 90, 40), QColor(230, 230, 220), QColor(200, 160, 40)};
    for (int celula = 0; celula < 4; ++celula) {
        p.fillRect(celula * 48 + 8, 5, 32, 25, cores[celula % 3]);
    }
    return faixa;
}

QImage AlbumPadrao()
{
    QImage album(296, 46, QImage::Format_RGB32);
    QPainter p(&album);
    for (int c = 0; c < 8; ++c)
        p.fillRect(c * 37, 0, 37, 46, QColor::fromHsv(c * 45, 160, 200));
    return album;
}
