// Files a book names. A name from a book is joined to its folder, so ".." or a link may reach
// any file the program can read, and a device, a FIFO or a socket may block the reader or never
// end. Only a regular file is read, never past a bound, and only inside the folder that confines
// the book when one does (the web reader's library).
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The most pixels any picture may declare: a 50-megapixel camera photo (8160 x 6120).
inline constexpr qint64 PixelsMaximosFigura = 50'000'000;

// What a book's files may be; the program reads anything regular, the web reader narrows it.
struct LimitesDoLivro {
    QString pasta;                       // when set, no file outside this folder is read
    qint64 pixels = PixelsMaximosFigura; // no picture declaring more is decoded
};

// The bytes of the regular file at `caminho` when it holds at most `maximo` bytes and, with
// `pasta`, lies inside that folder once links and ".." are resolved; nothing otherwise.
std::optional<QByteArray> LeArquivoDoLivro(const QString& caminho, qint64 maximo, const QString& pasta = {});
