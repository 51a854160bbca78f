// What each line of a book is, read as the game reads it: the opening and header lines, the
// page markers and the end, and inside a page its comments, tag lines, text and choices. Find
// limits itself to prose or tags by it, and renumbering finds the choices by it.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

enum class PapelLinha {
    Abertura,   // "/@" at the top
    Cabecalho,  // "/*" (or empty) after the opening lines
    Marcador,   // "@" and three digits, before the end
    Fim,        // the first line beginning "@FIM", and nothing after it is read
    Comentario, // "*"
    Tags,       // "/*" inside a page
    Texto,      // drawn text, or an empty line
    Escolha,    // one of a page's up to four choice lines
    Ignorada,   // never read: before the first page, after the choices, after "@FIM"
};

QList<PapelLinha> PapeisDasLinhas(const QStringList& linhas);

// The page a marker line opens, or -1: "@" and three digits, as the page search reads it.
int PaginaDoMarcador(const QString& linha);

// A page number written in a line: 0-based columns [inicio, inicio + tamanho) and its value.
struct NumeroDePagina {
    int inicio = 0, tamanho = 0;
    int pagina = 0;
};
// The pages a choice line leads to, as the game reads them: a choice's or a fight's first
// number (a fight's opponent and strength are no pages), a dice test's three; nothing when
// its numbers cannot be read.
QList<NumeroDePagina> PaginasDaEscolha(const QString& linha);
// The random jump's page of a marker line ("rnd=x,y,N": from its second comma to the end).
QList<NumeroDePagina> PaginaDoSalto(const QString& marcador);
