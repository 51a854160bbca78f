// The web reader's seam to the world: records what the browser must play and show, and keeps
// the random draws in a small generator whose whole state travels with the game.
#pragma once
#include "motor/Jogo.h"
#include "motor/Mundo.h"
#include "motor/Vista.h"
#include "web/TextoJson.h"
#include <QImage>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The panel as the reader page shows it: the engine's view, and where each die's strip shows
// with the face it rolled. Plain values, so a fight's hundreds of frames compare cheaply.
struct DadosWeb {
    int xAtaque = 0, faceAtaque = 0, xDefesa = 0, faceDefesa = 0, persAtual = 1;
    bool operator==(const DadosWeb&) const = default;
};
struct PainelWeb {
    Vista vista;
    DadosWeb dados;
};
PainelWeb PainelDe(const Jogo& jogo, int xAtaque, int xDefesa);
// Every value of the panel, by the reader page's keys: a JSON object.
QByteArray PainelInteiro(const PainelWeb& painel);
// A colour value (blue-green-red) as CSS writes it.
QString CorCss(uint32_t bgr);

// A tag that changed a picture outliving its page, with what it drew with (the background's
// colours, the character whose album cell it filled), so a rebuilt game draws it again.
struct TagDeFigura {
    QString nome;
    QChar oper;
    QString valor;
    uint32_t pincel = 0, caneta = 0;
    int pers = 1;
    // The tag as a line of tags, or nothing when it is none of those tags.
    std::optional<QString> Linha() const;
};
// The most picture tags a game carries; a tag that covers an earlier one's picture replaces it.
inline constexpr int MaximoTagsDeFigura = 32;

class MundoWeb : public Mundo, public ObservadorDoJogo {
public:
    explicit MundoWeb(uint64_t semente = 0) : gerador(semente) {}
    // Follows `jogo`: hears its pages and pictures, and reads it when they come.
    void Liga(Jogo& jogo)
    {
        jogo_ = &jogo;
        jogo.Anexa(*this);
    }

    // Sounds and the in-page browser are noted for the reader page to play and show.
    void TocaArquivo(int jogador, const QString& nome, const QString& caminho) override;
    void FechaJogador(int jogador) override;
    bool Tocando(int jogador) override;
    void NavegaWeb(const QString& endereco) override;
    void ParaNavegadores() override;
    // A repaint is a frame of the answer's animation, a pause the wait before the next frame.
    void Repinta() override;
    void Pausa(int ms) override;
    // The pointer is the desktop window's alone.
    void MostraCursor(bool) override {}
    int Sorteia(int n) override;
    void AntesDaPagina() override;
    void PaginaAchada() override;
    void FiguraPosta(const TagLida& t) override;
    void FiguraRecusada(const QString& motivo) override;

    // Whether the book has a file of that name; a sound it lacks is not sent to the page.
    std::function<bool(const QString&)> temArquivo;
    // While quiet the world records nothing: the game is being rebuilt, not played.
    bool calado = true;
    // The game is rebuilt: from here on what it asks of the world is this request's answer.
    void Comeca();
    int EsperaFinal() const { return pendente_; } // pauses after the last frame
    // Called at the start of each page presentation while not quiet; the game's data then.
    std::function<QByteArray()> emBytes;

    // Travels with the game.
    uint64_t gerador;
    QStringList tocando{QString(), QString(), QString()}; // by player; empty when closed
    QString endereco;                                     // the in-page browser's last address
    int xAtaque = 0, xDefesa = 0;                         // where each die's strip shows
    QList<TagDeFigura> figuras;                           // in the order they ran

    // What this request played: frames with the milliseconds to wait before each.
    QByteArray linhaDoTempo;  // JSON: the frames, separated by commas
    QByteArray antesDaPagina; // the data before the last page this request presented, if any
    bool apresentou = false;
    QString figuraRecusada; // why a picture was refused for its pixels, if one was

private:
    void Registra(ObjetoJson evento);
    void AcompanhaDados();

    // A die's picture and strip, by their cache keys, and where the picture was found in it.
    struct DadoVisto {
        qint64 chaveDado = 0, chaveFaixa = 0;
        int achado = -1;
        void Acompanha(int& x, const QImage& dado, const QImage& faixa, const Jogo::CorteDeDado& corte);
    };
    DadoVisto vistoAtaque_, vistoDefesa_;
    const Jogo* jogo_ = nullptr;
    PainelWeb painel_; // the panel as the last frame left it
    QByteArray candidato_;
    int pendente_ = 0; // ms waited since the last frame
};
