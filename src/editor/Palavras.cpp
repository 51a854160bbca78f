// Words of prose.
#include "editor/Palavras.h"

namespace {

// Only decides whether a character may join two parts of a word; the caller checks that a letter
// stands on each side of it.
bool Junta(QChar c)
{
    // The typewriter's apostrophe, the typographic one (Windows-1252's 0x92) and the hyphen.
    return c == u'\'' || c == u'\u2019' || c == u'-';
}

} // namespace

QList<Palavra> PalavrasDoTrecho(QStringView linha, const TrechoProsa& trecho)
{
    QList<Palavra> palavras;
    // A span running past the line, or one with a negative start, is cut to the line, so no index
    // outside it is read.
    const int fim = std::min(trecho.inicio + trecho.tamanho, int(linha.size()));
    int i = std::max(trecho.inicio, 0);
    while (i < fim) {
        if (!linha[i].isLetterOrNumber()) {
            ++i;
            continue;
        }
        const int inicio = i;
        bool temDigito = false;
        for (; i < fim; ++i) {
            const QChar c = linha[i];
            // A joiner stays inside the word only with a letter before it and another after it
            // within the span, so "guarda-chuva" is one word while a hyphen at the span's end
            // closes the word before it.
            if (c.isLetterOrNumber())
                temDigito = temDigito || c.isNumber();
            else if (!(Junta(c) && i + 1 < fim && linha[i - 1].isLetter() && linha[i + 1].isLetter()))
                break;
        }
        // A run holding any digit is dropped whole rather than split, so "abc123" gives no word at
        // all.
        if (!temDigito)
            palavras.append({inicio, i - inicio});
    }
    return palavras;
}

QList<Palavra> PalavrasDaLinha(QStringView linha, const LinhaProsa& prosa)
{
    QList<Palavra> palavras;
    for (const TrechoProsa& t : prosa.trechos)
        palavras += PalavrasDoTrecho(linha, t);
    return palavras;
}
