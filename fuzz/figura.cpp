// Fuzz target: any bytes as a book's picture, read as a JPEG and as a bitmap.
#include "fuzz/Alvo.h"
#include "motor/Erro.h"
#include "motor/Figuras.h"
#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    try {
        DecodificaJpeg(bytes, QStringLiteral("figura.jpg"));
    } catch (const ErroRelatado&) {
        // refused or damaged: the place that asked takes its failure path
    }
    QBuffer bitmap(&bytes);
    bitmap.open(QIODevice::ReadOnly);
    try {
        CarregaBmp(bitmap, QStringLiteral("figura.bmp"));
    } catch (const ErroRelatado&) {
    }
    return 0;
}
