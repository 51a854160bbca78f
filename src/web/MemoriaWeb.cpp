// Decoded pictures shared by the web reader's games.
#include "web/MemoriaWeb.h"
#include "web/Acervo.h"
#include <xxh_x86dispatch.h>

QImage MemoriaWeb::Lembra(const QString& chave, const std::function<QImage()>& le)
{
    // The key is the reading rule, ":" and the file's path; its identity tells a changed or
    // replaced file.
    const IdentidadeArquivo identidade = IdentidadeDe(chave.mid(chave.indexOf(u':') + 1));
    {
        QMutexLocker trava(&trava_);
        const auto it = figuras_.constFind(chave);
        if (it != figuras_.constEnd() && it->identidade == identidade)
            return it->figura;
    }
    // Decoded outside the lock: two threads may both decode a new picture, none waits for another.
    QImage figura = le(); // a failure is not kept: the engine reports it each time
    // A JPEG comes in 24 bits and a background is drawn in 32: converted once here, the
    // background's own conversion at every page costs nothing. The pixels are the same.
    if (figura.format() == QImage::Format_RGB888)
        figura = figura.convertToFormat(QImage::Format_RGB32);
    const qint64 bytes = figura.sizeInBytes();
    QMutexLocker trava(&trava_);
    bytes_ -= figuras_.take(chave).figura.sizeInBytes(); // the picture of the file before it changed
    if (bytes > maximo_)
        return figura;
    if (bytes_ + bytes > maximo_) {
        figuras_.clear();
        bytes_ = 0;
    }
    figuras_.insert(chave, {figura, identidade});
    bytes_ += bytes;
    return figura;
}

qint64 PaginaRefeita::Bytes() const
{
    // Counted whole even where pixels are shared: the bound errs on the safe side.
    qint64 n = dados.size();
    const FigurasDoJogo& g = figuras;
    for (const QImage* f :
         {&telao, &g.buf, &g.aber, &g.painel, &g.foto, &g.dadoAt, &g.dadoDf, &g.matDadAt, &g.matDadDf, &g.galeria, &g.folha})
        n += f->sizeInBytes();
    for (const Pincelada& t : tracos)
        n += qint64(sizeof t) + t.glifos.size() * qint64(sizeof(quint32)) + t.posicoes.size() * qint64(sizeof(QPointF));
    return n;
}

std::shared_ptr<const PaginaRefeita> MemoriaPaginas::Acha(const QByteArray& chave)
{
    QMutexLocker trava(&trava_);
    const auto it = porChave_.constFind(chave);
    if (it == porChave_.constEnd())
        return nullptr;
    ordem_.splice(ordem_.begin(), ordem_, *it);
    return ordem_.front().second;
}

void MemoriaPaginas::Guarda(const QByteArray& chave, std::shared_ptr<const PaginaRefeita> pagina)
{
    const qint64 bytes = pagina->Bytes();
    QMutexLocker trava(&trava_);
    if (porChave_.contains(chave) || bytes > maximo_)
        return;
    ordem_.emplace_front(chave, std::move(pagina));
    porChave_.insert(chave, ordem_.begin());
    bytes_ += bytes;
    while (bytes_ > maximo_) {
        bytes_ -= ordem_.back().second->Bytes();
        porChave_.remove(ordem_.back().first);
        ordem_.pop_back();
    }
}

QByteArray ChaveDosPixels(const QImage& figura)
{
    // Every process must name a picture alike, so no per-process seeded hash (qHash); XXH3 reads
    // a megabyte in a few tens of microseconds (the library's dispatching entry points take the
    // processor's widest vectors, with the same result), and 128 bits leave no room for two
    // pictures to meet by chance. Only what the picture shows is read: its format, its colour table, and
    // each line's pixels without the padding after them, which nothing sets.
    XXH3_state_t* estado = XXH3_createState();
    XXH3_128bits_reset(estado);
    const QImage::Format formato = figura.format();
    XXH3_128bits_update_dispatch(estado, &formato, sizeof formato);
    const QList<QRgb> cores = figura.colorTable();
    XXH3_128bits_update_dispatch(estado, cores.constData(), size_t(cores.size()) * sizeof(QRgb));
    const size_t usados = (size_t(figura.width()) * size_t(figura.depth()) + 7) / 8;
    if (usados == size_t(figura.bytesPerLine()))
        XXH3_128bits_update_dispatch(estado, figura.constBits(), size_t(figura.sizeInBytes()));
    else
        for (int y = 0; y < figura.height(); ++y)
            XXH3_128bits_update_dispatch(estado, figura.constScanLine(y), usados);
    const XXH128_hash_t h = XXH3_128bits_digest(estado);
    XXH3_freeState(estado);
    return QByteArray::number(qulonglong(h.high64), 36) + '-' + QByteArray::number(qulonglong(h.low64), 36) + '-' +
           QByteArray::number(figura.width()) + 'x' + QByteArray::number(figura.height());
}
