// A small book for the engine's tests: its lines in a document, the recording world, the
// game on them, and a few ways to look at the screen picture.
#pragma once
#include "AcessoDeTeste.h"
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
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace fixture_livro {

// How a test plays its book: straight on, or with the game written and read back into a new
// game through the exact state's one list of fields after every step, so that a field the list
// forgets fails the test that looks at it or plays on from it.
enum class Modo { Direto, SalvaEAbre };

inline std::string NomeDoModo(const testing::TestParamInfo<Modo>& modo)
{
    return modo.param == Modo::Direto ? "Direto" : "SalvaEAbre";
}

struct Livro {
    explicit Livro(const QStringList& linhas = {}, Modo modo = Modo::Direto) : modo(modo)
    {
        PoeLinhas(documento, linhas);
        jogo.Anexa(mundo);
    }

    // The run button, then a click on the opening picture; each a step.
    void Comeca()
    {
        Passo([&] { jogo.RodaLivro(); });
        Passo([&] { jogo.ComecaJogo(); });
    }
    // A click on choice `k`, and a press of "Muda": steps.
    void Escolhe(int k)
    {
        Passo([&] { jogo.Escolhe(k); });
    }
    void TrocaPersonagem()
    {
        Passo([&] { jogo.TrocaPersonagem(); });
    }

    // Runs `passo`, an error report and all, then, in `Modo::SalvaEAbre`, replaces the game with
    // a new one that has read the old one's exact state: only what the reader set up (the book's
    // folder and name, the dice's pace, the title line) is carried beside it.
    void Passo(const std::function<void()>& passo)
    {
        struct SalvaEAbreNoFim {
            Livro& l;
            ~SalvaEAbreNoFim()
            {
                if (l.modo == Modo::SalvaEAbre)
                    l.SalvaEAbre();
            }
        } noFim{*this};
        passo();
    }

    void SalvaEAbre()
    {
        const QByteArray campos = jogo.CamposExatos();
        const QString dirJogo = jogo.dirJogo(), nomeLivro = jogo.NomeLivro();
        const RitmoDados ritmo = jogo.RitmoDosDados();
        const Rotulo titulo = jogo.vista().Titulo;
        // The world is the same one and already shows the in-page browser's page.
        const QStringList navegacoes = mundo.navegacoes;
        std::destroy_at(&jogo);
        std::construct_at(&jogo, texto, mundo);
        jogo.Anexa(mundo);
        jogo.MudaDirJogo(dirJogo);
        jogo.NomeiaLivro(nomeLivro);
        jogo.MudaRitmoDosDados(ritmo);
        EXPECT_TRUE(jogo.RepoeCamposExatos(campos)) << "o estado do jogo nao foi lido de volta";
        AcessoDeTeste::vista(jogo).Titulo = titulo;
        mundo.navegacoes = navegacoes;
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
        AcessoDeTeste::estado(jogo).LinhaAtual = linha;
        jogo.DesenhaLinha();
    }

    Modo modo;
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
