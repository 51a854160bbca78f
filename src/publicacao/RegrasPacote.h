// What every book package keeps to, whoever writes or reads it: its bounds and the names it may
// hold. A package is a zip of one book folder: "NOME.txt" at its top, and the files it uses.
#pragma once
#include <QString>
#include <QtGlobal>
#include <limits>

struct LimitesPacote {
    qint64 bytes = 64 * 1024 * 1024;          // the package itself
    int arquivos = 500;                       // entries, folders included
    qint64 desempacotado = 256 * 1024 * 1024; // every file unpacked, together
    // A file, and the whole package, unpack to at most this many bytes plus `razao` times
    // their compressed bytes: ordinary files pass, a zip bomb does not.
    qint64 livreDeRazao = 1024 * 1024;
    int razao = 100;
    // The book text; a server passes the bound its readers open a text within, so a text they
    // would refuse is refused before anything reads it.
    qint64 texto = std::numeric_limits<qint64>::max();

    // Whether `desempacotado` bytes from `comprimido` are within the ratio.
    bool DentroDaRazao(qint64 desempacotado, qint64 comprimido) const;
    // What is said of a package past each bound.
    QString PassaDosBytes() const;
    QString PassaDosArquivos() const;
    QString PassaDoDesempacotado() const;
    QString PassaDoTexto() const;
};

// Why `nome` (relative, "/" between folders, without a folder's closing "/") cannot be a file
// in a book package; empty when it can. A name must stay inside the book's folder: not empty,
// not absolute, no backslash, colon or control character, no empty, "." or ".." part, no part
// longer than a file name may be, at most 1024 bytes in all; and no part may be a name the
// program keeps for itself, but for the album and dice strips that a book's folder holds.
QString MotivoDoNome(const QString& nome);

// Whether `nome` is a book text: a ".txt" at the package's top.
bool TextoDeLivro(const QString& nome);

// NOME, of a book text "NOME.txt".
QString LivroDoTexto(const QString& texto);

// Why the book text `texto` ("NOME.txt") cannot travel in a package, whose folder is named NOME;
// empty when it can.
QString MotivoDoLivro(const QString& texto);

// A name as a message quotes it: control characters shown as "?", and cut when very long.
QString NomeNaMensagem(const QString& nome);
