// The dice-face editor's picture logic: the 48 x 35 faces of a strip, the whole-face
// operations and the six-times zoom.
#include "pictures/Faces.h"
#include <QPainter>

namespace {

// Fills the cell of column c and row r, whose corner lies LadoZoom pixels per step from the
// origin; a tamCelula below LadoZoom leaves the rest of the cell showing whatever was under it.
void Quadro(QPainter& p, int c, int r, int tamCelula, QColor cor)
{
    p.fillRect(LadoZoom * c, LadoZoom * r, tamCelula, tamCelula, cor);
}

} // namespace

QImage Face(const QImage& fita, int faceX)
{
    // Any part of the face that the strip does not reach, past its right edge, stays black.
    QImage face(LarguraFace, AlturaFace, QImage::Format_RGB32);
    face.fill(Qt::black);
    // The strip is drawn shifted left by faceX, so the face holds strip columns faceX to faceX +
    // LarguraFace - 1.
    QPainter(&face).drawImage(QPoint(-faceX, 0), fita);
    return face;
}

void PoeFace(QImage& fita, int faceX, const QImage& face)
{
    QPainter p(&fita);
    // Source mode makes the face's pixels replace the strip's instead of blending over them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(faceX, 0), face);
}

QImage TransformaFace(const QImage& face, OperacaoFace operacao, QRgb tinta)
{
    switch (operacao) {
    case OperacaoFace::Negativo: {
        QImage negativo = face;
        negativo.invertPixels();
        return negativo;
    }
    case OperacaoFace::EspelhoHorizontal:
        return face.mirrored(true, false);
    case OperacaoFace::EspelhoVertical:
        return face.mirrored(false, true);
    default:
        break;
    }
    // Fill and shifts: the ink, with the face drawn over it one pixel off (or not at all).
    QImage nova(face.size(), QImage::Format_RGB32);
    nova.fill(tinta);
    // The index is the operation's distance from Esquerda, so the shift operations must follow
    // Esquerda in the enum in this array's order; Esquerda draws at (-1, 0), leaving the ink in
    // the rightmost column.
    const QPoint desvios[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    if (operacao != OperacaoFace::Limpa)
        QPainter(&nova).drawImage(desvios[int(operacao) - int(OperacaoFace::Esquerda)], face);
    return nova;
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
    // Ends the painting before the image is returned.
    p.end();
    return zoom;
}

void PintaQuadro(QImage& zoom, int c, int r, int tamCelula, QColor cor)
{
    // Repaints a single cell, so changing one pixel does not rebuild the whole zoom.
    QPainter p(&zoom);
    Quadro(p, c, r, tamCelula, cor);
}
