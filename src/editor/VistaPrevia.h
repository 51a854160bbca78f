// The page under a line of the book as the engine draws it, on an engine of its own: the editor's
// pane beside the text shows it as the author types, without touching the game being played.
#pragma once
#include <QImage>
#include <QList>
#include <QString>

class TextoLivro;

struct PaginaDesenhada {
    int pagina = -1; // the page drawn; -1 when the line lies past the book's end
    QImage tela;     // the 640 x 425 screen
    struct Saida {
        QString legenda;
        int destino = 0; // the page a choice leads to (a fight's won page, a dice test's first)
    };
    QList<Saida> escolhas;
    QString erro; // the engine's failure on this page, in its words; empty when it drew it
};

// Runs the book's opening and header lines, then draws the page whose marker is at or above
// `linha`, with the book's pictures from `pasta`.
PaginaDesenhada DesenhaPaginaDaLinha(TextoLivro& texto, const QString& pasta, int linha);
