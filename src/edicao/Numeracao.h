// The section numbers of a printed edition: page 0 is section 1, every other page reachable from
// it takes a number shuffled from a seed, and the numbers given before (or pinned by the author)
// are kept in a file beside the book, "NOME.numeracao", one "PAGINA=SECAO" a line.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>

// The numbering file as read: every page's section, in file order, or why it cannot be used.
struct ArquivoNumeracao {
    std::map<int, int> secoes; // page -> section
    QStringList erros;         // each names the file's line, counted from 1
    QStringList comentarios;   // the "#" lines, kept when the file is written again
};
// Reads the file's bytes: "PAGINA=SECAO" lines, blank lines and "#" comments. A page outside 0
// to 999, a section outside 1 to 9999, a page or a section given twice, page 0 on another section than 1 or
// section 1 on another page are errors.
ArquivoNumeracao LeNumeracao(const QByteArray& bytes);
// The file's bytes for a numbering: its comments (a first one saying what the file is when there
// are none), then the pages in order.
QByteArray EscreveNumeracao(const std::map<int, int>& secoes, const QStringList& comentarios = {});
// "NOME.numeracao" beside the book "NOME.txt".
QString ArquivoDeNumeracao(const QString& livro);

// The pages of the edition and where each one sends the reader.
struct GrafoSecoes {
    QList<int> paginas;                 // page 0 first
    std::map<int, QList<int>> destinos; // page -> the pages its choices, fights, tests and jumps lead to
};

struct Numeracao {
    std::map<int, int> secaoDe; // page -> section
    QStringList avisos;         // where the book does not let the rules hold, pages left out
};

// The nearest two sections one leads to from another, or two of its targets, may be.
inline constexpr int DistanciaMinima = 3;

// Numbers the pages: those in `dadas` keep their sections (pages no longer in the edition free
// theirs, with a warning); the rest take free numbers drawn from `semente` so that no section
// sends the reader within 2 of its own number and the targets of one section stand at least 3
// apart, where the numbers kept allow it.
Numeracao Numera(const GrafoSecoes& grafo, const std::map<int, int>& dadas, uint32_t semente);

// Every place the numbering breaks the rules above, each said once.
QStringList QuebrasDasRegras(const GrafoSecoes& grafo, const std::map<int, int>& secaoDe);
