// What the editor's colouring shows of one line, read by the engine's own functions: the
// line's kind (LeituraLivro.h), its tags with each one's kind from the tag table (Tags.h), and
// the page numbers it names (NumerosDePagina.h). Each line is read alone, so a keystroke reads
// one line again.
#pragma once
#include "editor/NumerosDePagina.h"
#include "editor/Prosa.h"
#include "motor/Tags.h"
#include <QList>
#include <QString>

enum class TipoLinha {
    Abertura,   // "/@"
    Cabecalho,  // "/*": header, or tags run inside a page
    Marcador,   // "@" and three digits
    Fim,        // "@FIM"
    Comentario, // "*"
    Escolha,    // "/"
    Luta,       // "%"
    Teste,      // "?"
    Texto,
};

// A tag in 0-based columns [inicio, inicio + tamanho); no description for a name outside the
// table or a tag never closed, which the game skips.
struct TagColorida {
    int inicio = 0, tamanho = 0;
    const DescricaoTag* descricao = nullptr;
};

struct LinhaColorida {
    TipoLinha tipo = TipoLinha::Texto;
    QList<TagColorida> tags;
    QList<NumeroDePagina> paginas; // the pages it leads to
};

TipoLinha ClassificaLinha(const QString& linha);
LinhaColorida LeLinhaColorida(const QString& linha);
