// What the web reader's fuzz targets share: one reader over the sample library, its key fixed.
#pragma once
#include "fuzz/Alvo.h"
#include "web/Leitor.h"

inline const QByteArray ChaveFuzz(32, 'f');

inline Leitor& LeitorDeExemplo()
{
    PreparaAplicacao();
    static Leitor leitor(OpcoesLeitor{QStringLiteral(QUELAR_FONTE "/assets/biblioteca"), ChaveFuzz, 7});
    return leitor;
}

inline QByteArray Bytes(const uint8_t* dados, size_t tamanho)
{
    return QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
}
