// The map of a book: one node per page with its number and first words, one arrow per way
// between pages, and the checker's marks on the nodes.
#pragma once
#include "bancada/Verificador.h"
#include <QList>
#include <QString>

struct NoMapa {
    // What the node is drawn as; a page with several marks takes the first of these.
    enum class Marca { Faltando, ComErro, SemSaida, Inalcancada, Fim, Normal };
    int pagina = 0;
    QString inicio; // the page's first words
    Marca marca = Marca::Normal;
    int linha = -1; // the marker line; -1 for a page that does not exist
};

struct ArestaMapa {
    int de = 0, para = 0;
    Caminho::Tipo tipo = Caminho::Tipo::Escolha;
};

struct MapaLivro {
    QList<NoMapa> nos;         // in page order, the missing pages last
    QList<ArestaMapa> arestas; // each way once, in page order
    const NoMapa* No(int pagina) const;
};

MapaLivro MontaMapa(const Verificacao& v);
