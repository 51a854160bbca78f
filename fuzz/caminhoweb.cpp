// Fuzz target: any bytes as a request path below "/ler/" and, after a NUL, a book file's name.
#include "fuzz/LeitorAlvo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    Leitor& leitor = LeitorDeExemplo();
    const QByteArray bytes = Bytes(dados, tamanho);
    const qsizetype nulo = bytes.indexOf('\0');
    Pedido p{"GET", QString::fromUtf8(bytes.left(nulo < 0 ? bytes.size() : nulo)), {}};
    if (nulo >= 0)
        p.campos.insert(QStringLiteral("arquivo"), bytes.mid(nulo + 1));
    const Resposta r = leitor.Atende(p);
    // Only the reader's own files and the files a catalogue book lists may come back whole.
    if (r.status == 200 && !p.caminho.isEmpty() && !p.caminho.startsWith(QLatin1String("_quelar/")) &&
        !p.caminho.startsWith(QLatin1String("exemplos/caverna/caverna")) &&
        !p.caminho.startsWith(QLatin1String("livros/farol/farol")))
        __builtin_trap();
    return 0;
}
