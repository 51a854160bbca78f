// Fuzz target: a dictionary's two files and a list of words, cut at the input's zero bytes (affix
// file, then dictionary, then the words a line), cut down as for a book. A cut must keep its
// files' counts true: the dictionary's first line counts its lines, and each affix group's head
// the rules under it.
#include "editor/DicionarioRecortado.h"
#include "fuzz/Alvo.h"

namespace {

bool ContagemDoDicCerta(const QByteArray& dic)
{
    const QList<QByteArray> linhas = dic.split('\n');
    return linhas.size() >= 2 && linhas.last().isEmpty() && linhas.first().toLongLong() == linhas.size() - 2;
}

bool GruposDoAffCertos(const QByteArray& aff)
{
    const QList<QByteArray> linhas = aff.split('\n');
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QList<QByteArray> c = linhas[i].simplified().split(' ');
        if ((c[0] != "PFX" && c[0] != "SFX") || c.size() != 4)
            continue;
        const int quantas = c[3].toInt();
        for (int j = 1; j <= quantas; ++j)
            if (i + j >= linhas.size() || !linhas[i + j].simplified().startsWith(c[0] + ' ' + c[1] + ' '))
                return false;
        i += quantas;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const QList<QByteArray> partes = QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho)).split('\0');
    const QStringList palavras = QString::fromUtf8(partes.value(2)).split(u'\n');
    const std::optional<DicionarioRecortado> r = RecortaDicionario(partes.value(0), partes.value(1), palavras);
    if (r && (!ContagemDoDicCerta(r->dic) || !GruposDoAffCertos(r->aff)))
        __builtin_trap();
    return 0;
}
