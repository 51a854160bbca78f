// The web reader's seam to the world: records what the browser must play and show, and keeps
// the random draws in a small generator whose whole state travels with the game.
#pragma once
#include "runtime/Mundo.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class Jogo;

// What the panel shows, as flat keys in a fixed order, so that a frame of an animation lists
// only what changed.
using Vista = std::vector<std::pair<QString, QJsonValue>>;
Vista VistaDoPainel(const Jogo& jogo, int xAtaque, int xDefesa);
QJsonObject ParaJson(const Vista& v);
// A colour value (blue-green-red) as CSS writes it.
QString CorCss(uint32_t bgr);

class MundoWeb : public Mundo {
public:
    explicit MundoWeb(uint64_t semente = 0) : gerador(semente) {}
    void Liga(const Jogo* jogo) { jogo_ = jogo; }

    void TocaArquivo(int jogador, const QString& nome, const QString& caminho) override;
    void FechaJogador(int jogador) override;
    bool Tocando(int jogador) override;
    void NavegaWeb(const QString& endereco) override;
    void ParaNavegadores() override;
    void Repinta() override;
    void Pausa(int ms) override;
    void MostraCursor(bool) override {}
    void MostraAba(int) override {}
    void AbortaDownload() override {}
    void ParaHttpLivro() override {}
    int Sorteia(int n) override;
    void AntesDaPagina() override;
    void PaginaAchada() override;

    // While quiet the world records nothing: the game is being rebuilt, not played.
    bool calado = true;
    // The game is rebuilt: from here on what it asks of the world is this request's answer.
    void Comeca();
    int EsperaFinal() const { return pendente_; } // pauses after the last frame
    // Called at the start of each page presentation while not quiet; the game's data then.
    std::function<QByteArray()> retrata;

    // Travels with the game.
    uint64_t gerador;
    QStringList tocando{QString(), QString(), QString()}; // by player; empty when closed
    QString endereco;                                     // the in-page browser's last address
    int xAtaque = 0, xDefesa = 0;                         // where each die's strip shows

    // What this request played: frames with the milliseconds to wait before each.
    QJsonArray linhaDoTempo;
    QByteArray antesDaPagina; // the data before the last page this request presented, if any
    bool apresentou = false;

private:
    void Registra(QJsonObject evento);
    void AcompanhaDados();

    const Jogo* jogo_ = nullptr;
    Vista vista_; // the panel as the last frame left it
    QByteArray candidato_;
    int pendente_ = 0; // ms waited since the last frame
};
