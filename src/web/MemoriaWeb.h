// Decoded pictures shared by every game and thread of the web reader, so a page's background
// is decoded once, not at every request; a file that changed on disk is read again.
#pragma once
#include "runtime/Jogo.h"
#include <QHash>
#include <QMutex>

class MemoriaWeb : public MemoriaFiguras {
public:
    // At most this many pictures are kept; past it the memory starts over.
    explicit MemoriaWeb(int maximo = 64) : maximo_(maximo) {}
    QImage Lembra(const QString& chave, const std::function<QImage()>& le) override;

private:
    struct Guardada {
        QImage figura;
        qint64 tamanho;
        qint64 mudou;
    };
    QMutex trava_;
    QHash<QString, Guardada> figuras_;
    int maximo_;
};
