// What every fuzz target shares: a headless application for fonts and pictures.
#pragma once
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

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
