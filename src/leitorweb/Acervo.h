// The library as the web reader serves it: the catalogue and, for each entry, its book's folder,
// text and files. Only catalogue entries are books; only the files a book lists are its files.
#pragma once
#include "biblioteca/IndiceEbook.h"
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct LivroDoAcervo {
    QString local;   // the entry's location, "exemplos/caverna/caverna"
    QString titulo;  // the entry's text before its ":"
    QString pasta;   // the book's folder on disk, ending in "/"
    QString texto;   // the book text's file name inside it
    QString info;    // the info page's name ("caverna.htm")
    QStringList arquivos; // every file the book lists, its info page included
};

// A catalogue entry's title: its text before the ":".
QString TituloDoItem(const QString& texto);

class Acervo {
public:
    // `raiz` is laid out as the sample library: "vorpek/avents.txt" and the books below "vorpek/".
    explicit Acervo(const QString& raiz);

    // The catalogue in outline order; read again when its file changed.
    std::vector<ItemContorno> Catalogo();
    // The book at a location exactly as the catalogue writes it; nothing for any other.
    std::optional<LivroDoAcervo> Livro(const QString& local);
    // The full path of a file the book lists, when it is one and a regular file.
    std::optional<QString> Arquivo(const LivroDoAcervo& livro, const QString& nome) const;
    // A short fingerprint of the book's text, so a game never goes on in a changed book.
    QByteArray Impressao(const LivroDoAcervo& livro);

private:
    struct Lido {
        qint64 tamanho = -1;
        qint64 mudou = 0;
        QByteArray bytes;
        QByteArray impressao; // a short hash of the bytes
    };
    // A small file as last read, read again only when its size or time changed.
    Lido Le(const QString& caminho);

    QString raiz_;
    QMutex trava_;
    QHash<QString, Lido> lidos_;
};
