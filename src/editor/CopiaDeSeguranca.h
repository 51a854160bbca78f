// Unsaved text kept against a crash or a kill: one copy a book in the user's data folder, never
// in the book's own folder, written whole or not at all, and offered back at the next start with
// what differs from the book's file.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class CopiaDeSeguranca {
public:
    // `pasta` holds the copies; made on the first copy.
    explicit CopiaDeSeguranca(QString pasta);
    // The folder the program keeps them in: "recuperacao" in the user's data folder.
    static QString PastaPadrao();

    // Keeps `linhas` as the unsaved text of the book whose file is `arquivoDoLivro` (empty for a
    // book not yet saved anywhere), over its earlier copy. Whether it was written.
    bool Guarda(const QString& arquivoDoLivro, const QStringList& linhas) const;
    // Forgets the copy of that book: it was saved, or its changes were discarded.
    void Descarta(const QString& arquivoDoLivro) const;

    struct Copia {
        QString arquivoDoLivro; // empty for a book never saved
        QStringList linhas;
        QDateTime quando;
    };
    // Every copy kept, the newest first; a damaged one is left out.
    std::vector<Copia> Copias() const;

private:
    QString CaminhoDaCopia(const QString& arquivoDoLivro) const;
    QString pasta_;
};

// The name a book's own things are kept under in the user's data folder: a hash of its file's path.
QString ChaveDoLivro(const QString& arquivoDoLivro);

// What differs between the lines of a book's file and those of its copy, for a person to read:
// the lines around the changes, removed ones marked "-" and added ones "+", each with its line
// number, at most `maximo` lines of them.
QString DiferencasDeLinhas(const QStringList& antes, const QStringList& depois, int maximo = 40);
