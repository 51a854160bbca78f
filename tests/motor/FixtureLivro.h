// A small book for the engine's tests: its lines in a document, the recording world, the
// game on them, and a few ways to look at the screen picture.
#pragma once
#include "arquivos/PastaJogo.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include <QFontMetrics>
#include <QImage>
#include <QStringList>
#include <QTextDocument>
#include <functional>
#include <optional>

namespace fixture_livro {

struct Livro {
    explicit Livro(const QStringList& linhas = {})
    {
        PoeLinhas(documento, linhas);
        jogo.Anexa(mundo);
    }

    // The run button, then a click on the opening picture.
    void Comeca()
    {
        jogo.RodaLivro();
        jogo.ComecaJogo();
    }

    // Runs `f` as an event handler: the text of the error report it raised, if any.
    static std::optional<QString> Relato(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const ErroRelatado& e) {
            return e.texto();
        }
        return std::nullopt;
    }

    // The names of the sounds played, in order (closing a player is left out).
    QStringList SonsTocados() const
    {
        QStringList nomes;
        for (const auto& s : mundo.sons)
            if (s.toca)
                nomes << s.arquivo;
        return nomes;
    }

    // Draws `linha` at the pen, as the presenter draws a text line.
    void Desenha(const QString& linha)
    {
        jogo.Estado.LinhaAtual = linha;
        jogo.DesenhaLinha();
    }

    QTextDocument documento;
    TextoLivro texto{&documento};
    MundoGravador mundo;
    Jogo jogo{texto, mundo};
};

// Width of `texto` drawn one character at a time in font `f`.
inline int Largura(const Fonte& f, const QString& texto)
{
    const QFontMetrics m(f.ParaQFont());
    int total = 0;
    for (QChar c : texto)
        total += m.horizontalAdvance(c);
    return total;
}

// Where the first glyph's ink begins when the pen stands at `x`.
inline int InicioDaTinta(const Fonte& f, QChar primeiro, int x)
{
    return x + QFontMetrics(f.ParaQFont()).leftBearing(primeiro);
}

// Leftmost and rightmost columns in rows y0 to y1 - 1 whose pixel is not `fundo`; -1 when none.
inline std::pair<int, int> ColunasComTinta(const QImage& img, QRgb fundo, int y0, int y1)
{
    int esquerda = -1, direita = -1;
    for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != (fundo & 0xFFFFFF)) {
                if (esquerda < 0 || x < esquerda)
                    esquerda = x;
                direita = std::max(direita, x);
            }
    return {esquerda, direita};
}

// Number of pixels in the rectangle whose colour is not `cor`.
inline int Diferentes(const QImage& img, const QRect& r, QRgb cor)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) != (cor & 0xFFFFFF);
    return n;
}

} // namespace fixture_livro
