// Page numbers written in a line, where they stand and what they say: a choice's pages and a
// marker's random jump. The editor's links and renumbering read them so.
#pragma once
#include <QList>
#include <QString>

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
