// The book checker: every problem the game would meet, found before a reader meets it, and
// the pages with the ways between them (the map's graph). It reads the book through the
// presenter's own reading functions and rehearses every page on a game that measures
// instead of painting, so it never disagrees with the engine.
#pragma once
#include <QList>
#include <QString>
#include <map>

class TextoLivro;

struct Problema {
    int linha = 0;     // from 0
    bool erro = false; // an error, or a warning
    QString mensagem;
};

// One way out of a page.
struct Caminho {
    enum class Tipo { Escolha, Luta, Morte, Teste, Salto } tipo = Tipo::Escolha;
    int destino = 0;
    int linha = 0; // the line that leads there
};

struct PaginaLivro {
    int numero = 0;
    int linha = 0;  // its marker line
    QString inicio; // its first words
    QList<Caminho> caminhos;
    bool temEscolhas = false;
    bool alcancada = false;    // from page 0, by any way
    bool fim = false;          // an end of the book
    bool semSaida = false;     // no choice, and no death page either
    bool alvoFaltando = false; // a way leads to a page that does not exist
    bool comErro = false;      // an error on one of its lines
};

// A file the book names: a tag's picture or sound, a page marker's sound, or an in-page web
// page a marker shows from the book's folder (one of those only when it is there).
struct ArquivoNomeado {
    enum class Tipo { Figura, Som, Html } tipo = Tipo::Figura;
    int linha = 0; // the line that names it
    QString nome;  // relative to the book's folder
    bool existe = false;
};

struct Verificacao {
    QList<Problema> problemas;          // in line order
    QList<ArquivoNomeado> arquivos;     // in line order, once for every line that names one
    std::map<int, PaginaLivro> paginas; // the pages a search can find, by number
    int linhaPaginas = 0;               // where page searches begin
    bool saltosSemFim = false;          // jumps that always happen lead round in a circle

    bool TemErro() const;
};

// Checks the book; `dirJogo` is its folder, ending in a separator, where its pictures and
// sounds must be.
Verificacao VerificaLivro(TextoLivro& texto, const QString& dirJogo);

// The problem of a picture or sound that is not in the book's folder.
QString FaltaArquivo(const ArquivoNomeado& a);

// One problem as editors and terminals read it: "LIVRO:LINHA: erro|aviso: mensagem",
// the line counted from 1.
QString FormataProblema(const QString& livro, const Problema& p);

// The death pages: 999, and 910 to 980 for characters 1 to 8.
bool PaginaDeMorte(int pagina);
// An end of the book: at least one choice, and every one back to page 0 or to the page
// itself. `destinos` holds each choice's page, or a negative code for a fight or a test.
bool FimDoLivro(int pagina, const QList<int>& destinos);
