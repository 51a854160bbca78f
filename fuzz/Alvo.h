// What every fuzz target shares: a headless application for fonts and pictures.
#pragma once
#include <QByteArrayView>
#include <QGuiApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho);

// Created once, before the first input.
inline void PreparaAplicacao()
{
    static int argc = 1;
    static char nome[] = "quelar-fuzz";
    static char* argv[] = {nome, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// The chat targets read their input as a stream cut into TCP pieces with a pause after each,
// on a fake clock: the first byte is a mode, the second the number k of control bytes (mod 32)
// that follow; each control gives a piece's length less one (its low six bits) and the pause
// after it (its top two: none, 5 ms, 30 ms or 2 s). The pieces cycle through the controls; the
// rest of the input is the stream.
struct Pedaco {
    QByteArrayView bytes;
    int pausaMs;
};
struct EntradaComPausas {
    unsigned char modo = 0;
    QByteArrayView controles;
    QByteArrayView fluxo;
};

inline EntradaComPausas LeEntrada(const uint8_t* dados, size_t tamanho)
{
    const QByteArrayView b(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    if (b.size() < 2)
        return {0, {}, b};
    const qsizetype k = std::min<qsizetype>(uchar(b[1]) % 32, b.size() - 2);
    return {uchar(b[0]), b.sliced(2, k), b.sliced(2 + k)};
}

inline std::vector<Pedaco> Pedacos(QByteArrayView controles, QByteArrayView fluxo)
{
    static constexpr int pausas[] = {0, 5, 30, 2000};
    std::vector<Pedaco> pedacos;
    for (qsizetype i = 0, k = 0; i < fluxo.size(); ++k) {
        const uchar c = controles.isEmpty() ? 0xFF : uchar(controles[k % controles.size()]);
        const qsizetype n = std::min<qsizetype>(1 + (c & 0x3F), fluxo.size() - i);
        pedacos.push_back({fluxo.sliced(i, n), pausas[c >> 6]});
        i += n;
    }
    return pedacos;
}
