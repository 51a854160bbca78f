// The book's figures: words of prose, pages, and per page its words, choices, fights, dice
// tests and pictures, and whether it is an ending. The editor shows the totals, the words of
// the page under the caret (`ProsaLivro::PaginaDaLinha`, then `paginas`) and a table of the
// pages; `quelar-verifica --contagem` writes them as JSON (`ContagemEmJson`).
#pragma once
#include "editor/Prosa.h"
#include <QJsonObject>
#include <map>

class TextoLivro;

struct ContagemPagina {
    int numero = 0;
    int linha = 0;      // its marker line, from 0
    int palavras = 0;   // words of its prose
    int escolhas = 0;   // its choices read, fights and dice tests among them
    int lutas = 0;      // "%" choices
    int testes = 0;     // "?" choices
    int figuras = 0;    // tags that read a picture file
    bool final = false; // a death page (`PaginaDeMorte`) or an end of the book (`FimDoLivro`)
};

struct ContagemLivro {
    std::map<int, ContagemPagina> paginas; // by number: the pages a search can find
    // Sums over the pages; `palavras` is every word of prose in the book.
    int palavras = 0, escolhas = 0, lutas = 0, testes = 0, figuras = 0, finais = 0;
};

// Counts the book from its prose, read beforehand by `ProsaDoLivro(texto)`.
ContagemLivro ContaLivro(const TextoLivro& texto, const ProsaLivro& prosa);
ContagemLivro ContaLivro(const TextoLivro& texto);

// {"total":{"escolhas","figuras","finais","lutas","paginas","palavras","testes"},
//  "paginas":{"0":{"escolhas","figuras","final","linha" (from 1),"lutas","palavras","testes"},...}}
QJsonObject ContagemEmJson(const ContagemLivro& contagem);
