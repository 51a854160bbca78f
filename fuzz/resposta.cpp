// Fuzz target: any bytes as the head of an HTTP response, fed whole and in pieces, and to the
// reader that reads error answers too; what follows a head as the server's words.
#include "biblioteca/Http.h"
#include "fuzz/Alvo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    if (tamanho == 0)
        return 0;
    // The first byte sets the size of the pieces; the rest is the response.
    const qsizetype pedaco = 1 + dados[0] % 64;
    const char* resposta = reinterpret_cast<const char*>(dados + 1);
    const qsizetype n = qsizetype(tamanho - 1);

    LeitorResposta inteiro, aosPedacos;
    const qsizetype usados = inteiro.Alimenta(resposta, n);
    qsizetype usadosAosPedacos = 0;
    for (qsizetype i = 0; i < n; i += pedaco) {
        const qsizetype parte = std::min(pedaco, n - i);
        const qsizetype u = aosPedacos.Alimenta(resposta + i, parte);
        if (u > parte)
            __builtin_trap();
        usadosAosPedacos += u;
        if (aosPedacos.estado() != LeitorResposta::Estado::Cabecalho)
            break;
    }
    // The reader's promises: it never takes more than it got, a head past 64 KiB is refused,
    // a body follows only a status below 400, and the pieces do not change the outcome.
    if (usados > n || inteiro.estado() != aosPedacos.estado() || inteiro.codigo() != aosPedacos.codigo() ||
        inteiro.tamanhoDeclarado() != aosPedacos.tamanhoDeclarado() || inteiro.tipo() != aosPedacos.tipo())
        __builtin_trap();
    if (inteiro.estado() == LeitorResposta::Estado::Corpo &&
        (inteiro.codigo() < 100 || inteiro.codigo() >= 400 || usados > LeitorResposta::LimiteCabecalho ||
         usados != usadosAosPedacos))
        __builtin_trap();
    if (inteiro.estado() == LeitorResposta::Estado::Cabecalho && n > LeitorResposta::LimiteCabecalho)
        __builtin_trap();
    // Publishing's reader, which reads an answer of 400 or more too, reads every other answer
    // as the downloads' reader does.
    LeitorResposta leErros(true);
    const qsizetype usadosComErros = leErros.Alimenta(resposta, n);
    if (leErros.codigo() != inteiro.codigo() ||
        (inteiro.codigo() < 400 && (leErros.estado() != inteiro.estado() || usadosComErros != usados)) ||
        (leErros.estado() == LeitorResposta::Estado::Corpo && usadosComErros > LeitorResposta::LimiteCabecalho))
        __builtin_trap();
    // What follows the head of a refusal may be the server's words: read within their bound, and
    // with no control character but line breaks and tabs.
    const QString palavras = TextoDoServidor(QByteArray(resposta + usadosComErros, n - usadosComErros), 500);
    if (palavras.size() > 501)
        __builtin_trap();
    for (QChar c : palavras)
        if ((c.unicode() < 0x20 && c != u'\n' && c != u'\t') || c.unicode() == 0x7F)
            __builtin_trap();
    return 0;
}
