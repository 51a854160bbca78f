// Fuzz target: any bytes as a book's information page read as text (TextoDoHtml).
#include "web/TextoHtml.h"
#include "fuzz/Alvo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray html(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const QString texto = TextoDoHtml(html);
    // One line, whitespace collapsed, no control character, well-formed UTF-16, and never longer
    // than the page: every byte gives at most one letter, a reference of four or more at most two.
    if (texto != texto.simplified() || !texto.isValidUtf16() || texto.size() > html.size())
        __builtin_trap();
    for (const QChar c : texto)
        if (c.category() == QChar::Other_Control)
            __builtin_trap();
    return 0;
}
