// Fuzz target: what the versions folder holds, read as the listing and the versions window read
// it. The input's first line is a file name of the folder; the rest, cut at its first zero byte,
// is an old version's bytes and the next one's. The name's counts must be what it says, the line
// diff must rebuild the new lines from the old, and no word count may be negative.
#include "editor/Versoes.h"
#include "editor/Diferenca.h"
#include "editor/Edicoes.h"
#include "fuzz/Alvo.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const QByteArray entrada(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const qsizetype fimDoNome = entrada.indexOf('\n');
    const QString nome = QString::fromUtf8(entrada.left(fimDoNome < 0 ? entrada.size() : fimDoNome));
    if (const std::optional<VersaoGuardada> v = VersaoDoNome(nome);
        v && (!v->quando.isValid() || v->palavras < 0 || v->acrescentadas < 0 || v->removidas < 0))
        std::abort();
    const QByteArray resto = fimDoNome < 0 ? QByteArray() : entrada.mid(fimDoNome + 1);
    const qsizetype corte = resto.indexOf('\0');
    const QStringList antigas = LinhasDosBytes(resto.left(corte < 0 ? resto.size() : corte));
    const QStringList novas = LinhasDosBytes(corte < 0 ? QByteArray() : resto.mid(corte + 1));

    QStringList feito;
    int a = 0;
    for (const Mudanca& m : ComparaLinhas(antigas, novas)) {
        if (m.antes < a || m.removidas < 0 || m.acrescentadas < 0 || m.removidas + m.acrescentadas == 0)
            std::abort();
        feito += antigas.mid(a, m.antes - a);
        feito += novas.mid(m.depois, m.acrescentadas);
        a = m.antes + m.removidas;
    }
    if (feito + antigas.mid(a) != novas)
        std::abort();
    const PalavrasMudadas p = ContaPalavrasMudadas(antigas, novas);
    if (p.palavras < 0 || p.acrescentadas < 0 || p.removidas < 0 || p.removidas > p.palavras)
        std::abort();
    return 0;
}
