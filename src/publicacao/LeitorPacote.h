// Reading a book package from outside: every name and bound is checked before anything is
// unpacked, and the bytes are counted as they inflate, whatever the zip declares.
#pragma once
#include "publicacao/RegrasPacote.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

struct ArquivoDoPacote {
    QString nome; // relative to the book's folder
    QByteArray bytes;
};

// What kind of refusal a package met: a server answers a package past its bounds (a zip bomb
// among them) otherwise than one it will not take as it is.
enum class TipoDeRecusa {
    Nenhuma,
    Limite,   // past a bound: bytes sent, files, bytes unpacked, the compression ratio
    Conteudo, // not a zip, damaged, or a name, kind or book text a package may not hold
    Gravacao, // the files could not be written
};

struct PacoteLido {
    QString recusa; // why the package was refused, in Portuguese; empty when it was read
    TipoDeRecusa tipo = TipoDeRecusa::Nenhuma;
    QString livro;                         // NOME, its text being "NOME.txt"
    std::vector<ArquivoDoPacote> arquivos; // every file, the text included, in the package's order
};

// Reads a package whole into memory.
PacoteLido LePacote(QByteArrayView pacote, const LimitesPacote& limites = {});

struct LivroDesempacotado {
    QString recusa; // why the package was refused or could not be unpacked; empty when it was
    TipoDeRecusa tipo = TipoDeRecusa::Nenhuma;
    QString pasta; // the new book folder, ending in "/"
    QString texto; // the book text in it
};

// Unpacks a package into a new folder in `dirLivros`, named after the book: NOME, else NOME2,
// NOME3... An existing file or folder is never touched. The files are written in a hidden
// folder beside it that takes the book's name only once they are all there, so a refused or
// failed package leaves nothing behind.
LivroDesempacotado DesempacotaLivro(QByteArrayView pacote, const QString& dirLivros, const LimitesPacote& limites = {});
// The same from a package file, refused unread when it is larger than `limites.bytes`.
LivroDesempacotado DesempacotaArquivo(const QString& arquivoPacote, const QString& dirLivros, const LimitesPacote& limites = {});
