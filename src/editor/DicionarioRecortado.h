// A Hunspell dictionary cut down to what a known list of words can need: the stems that could
// make one of them and the affix rules that could apply. Hunspell reads the whole Brazilian
// dictionary in half a second, longer than a whole book takes to check; the cut is read in a
// few hundredths and answers "is this a word" for those words exactly as the whole one does.
//
// Why it answers the same: Hunspell accepts a word when a stem of the dictionary, less at most
// a prefix and two suffixes, makes it (or one of its capitalisations, or each of its parts split
// at a BREAK). The cut takes, for each word, every string such stripping can give (ignoring the
// rules' conditions and case, so it takes more, never less), keeps every stem among them with
// its whole line, and every affix rule one of those strippings used. Rules and stems left out
// could not take part in any of these words. Suggestions search the whole dictionary, so they
// still need it; and a dictionary with features the cut does not follow (compounds, aliased
// flags, input conversion, affixes that continue into other affix classes, an encoding other
// than UTF-8) is not cut at all.
#pragma once
#include <QByteArray>
#include <QStringList>
#include <optional>

struct DicionarioRecortado {
    QByteArray aff, dic; // the two files' bytes, as Hunspell reads them
};

// The cut of the dictionary `aff` + `dic` for `palavras`; none when the dictionary cannot be cut.
std::optional<DicionarioRecortado> RecortaDicionario(const QByteArray& aff, const QByteArray& dic, const QStringList& palavras);
