// The words of prose: runs of letters (accented ones too), joined by an apostrophe or a hyphen
// that stands between two letters ("d'água", "guarda-chuva"). A run holding a digit ("3",
// "1º", "abc123") is no word.
#pragma once
#include "editor/Prosa.h"
#include <QList>
#include <QStringView>

// One word: offset from 0 in the line and length, in characters.
struct Palavra {
    int inicio = 0;
    int tamanho = 0;
    bool operator==(const Palavra&) const = default;
};

// The words inside one span of `linha`, in order.
QList<Palavra> PalavrasDoTrecho(QStringView linha, const TrechoProsa& trecho);
// The words of every prose span of a line.
QList<Palavra> PalavrasDaLinha(QStringView linha, const LinhaProsa& prosa);
