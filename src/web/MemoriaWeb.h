// Decoded pictures shared by every game and thread of the web reader, so a page's background
// is decoded once, not at every request; a file that changed on disk is read again.
#pragma once
#include "motor/Jogo.h"
#include "motor/Pinceladas.h"
#include "web/Acervo.h"
#include <QHash>
#include <QMutex>
#include <list>
#include <memory>

class MemoriaWeb : public MemoriaFiguras {
public:
    // At most this many bytes of pixels are kept; past it the memory starts over, and a
    // picture bigger than all of it is not kept.
    explicit MemoriaWeb(qint64 maximoBytes = 128 << 20) : maximo_(maximoBytes) {}
    QImage Lembra(const QString& chave, const std::function<QImage()>& le) override;

private:
    struct Guardada {
        QImage figura;
        IdentidadeArquivo identidade;
    };
    QMutex trava_;
    QHash<QString, Guardada> figuras_;
    qint64 bytes_ = 0; // of the pictures kept
    qint64 maximo_;
};

// A picture's name by its pixels and size.
QByteArray ChaveDosPixels(const QImage& figura);

// A game as it stood once the page on screen was presented again from a state: its data (as
// `EmBytes` writes them) and its pictures, which share their pixels with the game's; the screen's
// strokes not yet painted on it; and the names by their pixels (`ChaveDosPixels`) of the
// pictures a click names (the screen's, the background's, the portrait and the dice strips), so
// that a click does not read them again.
struct PaginaRefeita {
    QByteArray dados;
    QImage telao;
    FigurasDoJogo figuras;
    QList<Pincelada> tracos;
    QList<std::pair<QImage, QByteArray>> nomeadas;
    qint64 Bytes() const;
};

// Pages presented again, by a hash of the state they were presented from, so a click on a page
// this process has drawn skips drawing it again. Only a cache: a page not found is rebuilt from
// the state. The least recently used page goes first once the pictures pass `maximoBytes`.
class MemoriaPaginas {
public:
    explicit MemoriaPaginas(qint64 maximoBytes = 48 << 20) : maximo_(maximoBytes) {}
    std::shared_ptr<const PaginaRefeita> Acha(const QByteArray& chave);
    void Guarda(const QByteArray& chave, std::shared_ptr<const PaginaRefeita> pagina);

private:
    using Entrada = std::pair<QByteArray, std::shared_ptr<const PaginaRefeita>>;
    QMutex trava_;
    std::list<Entrada> ordem_; // most recently used first
    QHash<QByteArray, std::list<Entrada>::iterator> porChave_;
    qint64 bytes_ = 0;
    qint64 maximo_;
};
