// What one side of the program wants to hear of the game, beside what the engine needs of the
// world (`Mundo`): the desktop's notebook and book download, the web reader's pages and
// pictures. A side attaches one to the game and overrides what it cares for; the rest do nothing.
#pragma once
#include <QString>

struct TagLida;
enum class Aba : int;

class ObservadorDoJogo {
public:
    virtual ~ObservadorDoJogo() = default;

    // The notebook should show page `aba`.
    virtual void AbaPedida(Aba) {}
    // The run button runs the book: a book download's file in flight should stop (the download
    // goes on with its next file).
    virtual void LivroVaiRodar() {}
    // The page opens its in-page browser: the book download's HTTP transfer should stop.
    virtual void NavegadorDaPaginaAbre() {}
    // A page presentation begins, and it found its page: a side that must draw the page again
    // later (the web reader keeps no game between requests) takes the game's data here.
    virtual void AntesDaPagina() {}
    virtual void PaginaAchada() {}
    // A tag just changed a picture that outlives its page (the page background, the panel, the
    // opening picture, a portrait in the album, a dice strip) as `tag` says. A side that
    // rebuilds the game later notes it here.
    virtual void FiguraPosta(const TagLida&) {}
    // A picture the book names was refused for its pixels (the web reader decodes fewer than the
    // program); its tag failed silently, as for a missing picture, and the text says why.
    virtual void FiguraRecusada(const QString&) {}
};
