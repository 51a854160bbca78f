// The dice-face editor's picture logic: the 48 x 35 faces of a strip, the whole-face
// operations and the six-times zoom.
#include "fotos/Faces.h"
#include <QPainter>
#include <optional>

namespace {

void Quadro(QPainter& p, int c, int r, int tamCelula, QColor cor)
{
    p.fillRect(LadoZoom * c, LadoZoom * r, tamCelula, tamCelula, cor);
}

} // namespace

QImage Face(const QImage& fita, int faceX)
{
    QImage face(LarguraFace, AlturaFace, QImage::Format_RGB32);
    face.fill(Qt::black);
    QPainter(&face).drawImage(QPoint(-faceX, 0), fita);
    return face;
}

void PoeFace(QImage& fita, int faceX, const QImage& face)
{
    QPainter p(&fita);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(faceX, 0), face);
}

void EsticaNaFita(QImage& fita, const QImage& figura)
{
    // A plain stretch: each pixel copies one pixel of the picture, none is a blend of two.
    QPainter p(&fita);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), figura.convertToFormat(QImage::Format_RGB32)
                                  .scaled(4 * LarguraFace, AlturaFace, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

QImage TransformaFace(const QImage& face, OperacaoFace operacao, QRgb tinta)
{
    // Fill and shifts: the ink, with the face drawn over it one pixel off.
    const auto sobreTinta = [&](std::optional<QPoint> desvio) {
        QImage nova(face.size(), QImage::Format_RGB32);
        nova.fill(tinta);
        if (desvio)
            QPainter(&nova).drawImage(*desvio, face);
        return nova;
    };
    switch (operacao) {
    case OperacaoFace::Limpa: return sobreTinta(std::nullopt);
    case OperacaoFace::Negativo: {
        QImage negativo = face;
        negativo.invertPixels();
        return negativo;
    }
    case OperacaoFace::Esquerda: return sobreTinta(QPoint(-1, 0));
    case OperacaoFace::Direita: return sobreTinta(QPoint(1, 0));
    case OperacaoFace::Baixo: return sobreTinta(QPoint(0, 1));
    case OperacaoFace::Cima: return sobreTinta(QPoint(0, -1));
    case OperacaoFace::EspelhoHorizontal: return face.mirrored(true, false);
    case OperacaoFace::EspelhoVertical: return face.mirrored(false, true);
    }
    return face;
}

QImage Ampliacao(const QImage& fita, int faceX, int tamCelula, QColor fundo)
{
    const QImage face = Face(fita, faceX);
    QImage zoom(LarguraFace * LadoZoom, AlturaFace * LadoZoom, QImage::Format_RGB32);
    zoom.fill(fundo);
    QPainter p(&zoom);
    for (int r = 0; r < AlturaFace; ++r)
        for (int c = 0; c < LarguraFace; ++c)
            Quadro(p, c, r, tamCelula, face.pixelColor(c, r));
    p.end();
    return zoom;
}

void PintaQuadro(QImage& zoom, int c, int r, int tamCelula, QColor cor)
{
    QPainter p(&zoom);
    Quadro(p, c, r, tamCelula, cor);
}
