// Fuzz target: any bytes as a list file read within a byte limit (the first byte sets it: 255
// is the program's own, so the line limit is reached too), as the catalogue, an information
// file and "fotos.txt" are read.
#include "biblioteca/Biblioteca.h"
#include "fuzz/Alvo.h"
#include "motor/ArquivoLivro.h"
#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    if (tamanho == 0)
        return 0;
    const qint64 limite = dados[0] == 255 ? LimiteLista : qint64(dados[0]) * 64;
    QByteArray bytes(reinterpret_cast<const char*>(dados + 1), qsizetype(tamanho - 1));
    QBuffer origem(&bytes);
    origem.open(QIODevice::ReadOnly);
    const std::optional<QStringList> linhas = LeLista(origem, limite);
    // Refused exactly when too long; otherwise the lines a whole read makes, none with a break.
    const QStringList todas = DivideLinhas(DeWindows1252(bytes));
    const bool demais = bytes.size() > limite || todas.size() > LimiteLinhasLista;
    if (linhas.has_value() == demais || (linhas && *linhas != todas))
        __builtin_trap();
    if (linhas)
        for (const QString& linha : *linhas)
            if (linha.contains(u'\r') || linha.contains(u'\n'))
                __builtin_trap();
    return 0;
}
