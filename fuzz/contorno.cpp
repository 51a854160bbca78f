// Fuzz target: any bytes as an outline file (the e-book index, the book catalogue).
#include "biblioteca/IndiceEbook.h"
#include "fuzz/Alvo.h"
#include "motor/ArquivoLivro.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const Contorno c = LeContorno(
        DivideLinhas(DeWindows1252(QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho)))));
    int anterior = -1;
    for (const ItemContorno& item : c.itens) {
        if (item.nivel > anterior + 1) // the reader's own promise
            __builtin_trap();
        QString server = QStringLiteral("srv");
        EnderecoServidor(server, AlvoDoItem(item.texto));
        EnderecoLocal(QStringLiteral("/p/"), AlvoDoItem(item.texto));
        anterior = item.nivel;
    }
    return 0;
}
