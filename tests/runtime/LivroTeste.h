// A small book for tests: its lines in a document, the recording world and the game on it.
#pragma once
#include "runtime/ArquivoLivro.h"
#include "runtime/Jogo.h"
#include "runtime/MundoGravador.h"
#include <QStringList>
#include <QTextDocument>

namespace livro_teste {

struct Livro {
    explicit Livro(const QStringList& linhas) { PoeLinhas(documento, linhas); }

    // Runs the book and clicks the opening picture: page 0 is on screen.
    void Comeca()
    {
        jogo.btRodarMouseDown();
        jogo.AberClick();
    }

    // The names of the sounds played, in order (closing a player is left out).
    QStringList SonsTocados() const
    {
        QStringList nomes;
        for (const auto& s : mundo.sons)
            if (s.toca)
                nomes << s.arquivo;
        return nomes;
    }

    QTextDocument documento;
    TextoLivro texto{&documento};
    MundoGravador mundo;
    Jogo jogo{texto, mundo};
};

} // namespace livro_teste
