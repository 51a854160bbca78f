// What a reader reads of a book: for every line, what it is to the presenter, the page it
// belongs to and its spans of prose (text outside tags, a choice's label). Counting words and
// checking spelling both read the book through this, which reads it through the engine's own
// functions (LeituraLivro.h, Tags.h), so the three never disagree about what is prose.
//
// Use: `const ProsaLivro prosa = ProsaDoLivro(texto);` then, for line i,
// `prosa.linhas[i].trechos` (offsets into `texto.LeLinha(i)`) and `prosa.PaginaDaLinha(i)`.
// A whole pass over a 25,000-line book takes about 20 ms: callers redo it after an edit.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class TextoLivro;

// A run of prose inside one line: offset from 0 and length, in characters (one a byte of the
// book's file).
struct TrechoProsa {
    int inicio = 0;
    int tamanho = 0;
    bool operator==(const TrechoProsa&) const = default;
};

// What a line is to the presenter.
enum class PapelLinha {
    Abertura,   // "/@", run by the run button
    Cabecalho,  // "/*" before the first page, or an empty line among them
    Marcador,   // a page marker, "@" and three digits
    Comentario, // "*" inside a page
    Tags,       // "/*" inside a page: tags only
    Texto,      // drawn text: prose between its tags
    Escolha,    // one of a page's (up to four) choices: its label is prose
    NaoLida,    // never read: before the first page, after a page's choices or a stray "@" line,
                // in a page marked a second time, from "@FIM" on
};

struct LinhaProsa {
    PapelLinha papel = PapelLinha::NaoLida;
    // The page whose marker is the last one at or above the line; -1 before the first page and
    // from "@FIM" on.
    int pagina = -1;
    QList<TrechoProsa> trechos; // only for Texto and Escolha; none empty
};

struct ProsaLivro {
    QList<LinhaProsa> linhas; // one per line of the book
    // The page line `linha` belongs to (see `LinhaProsa::pagina`); -1 outside the text too.
    int PaginaDaLinha(int linha) const;
};

ProsaLivro ProsaDoLivro(const TextoLivro& texto);
// The same for lines not in an editor's document.
ProsaLivro ProsaDasLinhas(const QStringList& linhas);
// Only what each line is: find limits itself to prose or tags by it, and renumbering finds the
// markers and choices by it.
QList<PapelLinha> PapeisDasLinhas(const QStringList& linhas);
// The page a marker line opens, or -1: "@" and three digits, as the page search reads it.
int PaginaDoMarcador(const QString& linha);

// The prose of a text line: what lies between its tags, as the presenter draws it.
QList<TrechoProsa> TrechosDoTexto(const QString& linha);
// The prose of a choice line: its label (after the kind character, before the first ":"),
// without tags; nothing without a colon, as the button shows no label then.
QList<TrechoProsa> TrechosDaEscolha(const QString& linha);
