// A page renumbered: page N becomes page M, and every reference the game follows to N changes
// with it, so the book plays as before. The plan is made first, whole, so the editor and the
// command line can show it (or its refusal) before anything is changed.
//
// What refers to a page: its own marker line ("@NNN"), a choice's page ("/ :N"), a fight's
// page won ("% :N" or "% :N,o,s": the opponent and its strength are no pages), the three
// pages of a dice test ("? :a,b,c"), and the random jump's page of any marker ("rnd=x,y,N").
// No tag of the tag table takes a page as its value (`TipoTag`): tags never change. Choices
// are renumbered in every page body, a page marked twice included, as the game would read
// them; lines the game never reads are left alone.
//
// Refused, with the reason in Portuguese, when N or M is outside 000 to 999, N does not exist
// or starts on two lines, M exists, or the engine gives N or M a meaning of its own: page 0
// is where the game starts, 999 and 910 to 980 are death pages (`PaginaDeMorte`).
#pragma once
#include "editor/Edicoes.h"
#include <QList>
#include <QString>
#include <QStringList>

// One line as it is and as it becomes.
struct LinhaMudada {
    int linha = 0; // from 0
    QString antes, depois;
};

struct Renumeracao {
    QString recusa;            // why not; when set, nothing else is
    QList<Edicao> edicoes;     // for `AplicaEdicoes` or `AplicaAosBytes`
    QList<LinhaMudada> linhas; // each changed line once, in line order
    QStringList avisos;        // renumbered all the same, but worth knowing

    bool Recusada() const { return !recusa.isEmpty(); }
};

Renumeracao PlanejaRenumeracao(const QStringList& linhas, int de, int para);

// The page line `linha` (from 0) lies in, as the page markers read: the last marker at or above
// it; -1 above the first page or below the end.
int PaginaDaLinha(const QStringList& linhas, int linha);
// The first number after `de`, round from 1 again, that no page has and the engine gives no
// meaning of its own: where a renumbered page can go. -1 when every number is taken.
int NumeroLivre(const QStringList& linhas, int de);
