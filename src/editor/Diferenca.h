// The lines that differ between two texts: a line diff (Myers' O(ND) algorithm, in linear
// space), quick when few lines differ, as between two saves of a long book.
#pragma once
#include <QList>
#include <QStringList>

// One place where the texts differ: `removidas` lines of the old text from line `antes` (from 0)
// stand where `acrescentadas` lines of the new one from line `depois` stand. Both counts above
// zero make changed lines; the lines between two changes are alike.
struct Mudanca {
    int antes = 0;
    int removidas = 0;
    int depois = 0;
    int acrescentadas = 0;
    bool operator==(const Mudanca&) const = default;
};

// The changes that make `antigas` into `novas`, in order; none when they are alike.
QList<Mudanca> ComparaLinhas(const QStringList& antigas, const QStringList& novas);
