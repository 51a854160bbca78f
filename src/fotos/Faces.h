// The dice-face editor's picture logic: the 48 x 35 faces of a strip, the whole-face
// operations and the six-times zoom.
#pragma once
#include <QColor>
#include <QImage>

inline constexpr int LarguraFace = 48;
inline constexpr int AlturaFace = 35;
// Cell 3 of a strip repeats face 0 so the roll scrolls from face 2 into face 0 without a seam.
inline constexpr int XCelulaRepetida = 3 * LarguraFace;
inline constexpr int LadoZoom = 6;

enum class OperacaoFace {
    Limpa,             // every pixel := ink
    Negativo,          // each of red, green, blue := 255 minus itself
    Esquerda,          // columns move left, the last column := ink
    Direita,           // columns move right, the first column := ink
    Baixo,             // rows move down, the top row := ink
    Cima,              // rows move up, the bottom row := ink
    EspelhoHorizontal, // column i := column 47 - i
    EspelhoVertical,   // row i := row 34 - i
};

// The face at x `faceX` of the strip; what lies past the strip's edge reads as black.
QImage Face(const QImage& fita, int faceX);
// Draws `face` over the strip at (faceX, 0).
void PoeFace(QImage& fita, int faceX, const QImage& face);
// Draws `figura` stretched over the strip's rectangle (0, 0)-(192, 35), without smoothing.
void EsticaNaFita(QImage& fita, const QImage& figura);
// The face after one whole-face operation.
QImage TransformaFace(const QImage& face, OperacaoFace operacao, QRgb tinta);

// The zoom of a face, 288 x 210: each pixel a square of side `tamCelula` at (6c, 6r) on `fundo`.
QImage Ampliacao(const QImage& fita, int faceX, int tamCelula, QColor fundo);
// Fills the zoom square of pixel (c, r).
void PintaQuadro(QImage& zoom, int c, int r, int tamCelula, QColor cor);
