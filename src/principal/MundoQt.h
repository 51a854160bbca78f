// The seam's real side: sound players, browsers, repaint, pauses and pointer.
#pragma once
#include "motor/GeradorContado.h"
#include "motor/Mundo.h"
#include <functional>
#include <memory>

class Navegador;
class Som;
class QEventLoop;
class QWidget;

// Raised by a pause once the window is closing: the round under way is left where it stands.
class RodadaAbandonada {};

class MundoQt : public Mundo {
public:
    MundoQt();
    // Draws from a generator of this seed instead of the clock's.
    explicit MundoQt(uint32_t semente);
    ~MundoQt() override;

    // The window wires these once its widgets exist; until then the calls do nothing.
    std::function<Navegador*()> web1; // created on first use
    std::function<void()> paraWeb2;   // stops the e-book browser
    std::function<void()> redesenha;  // redraws the widgets from the game data
    std::function<void(bool)> mostraCursor;

    // The sound plugin's two players, and the window's browsers.
    void TocaArquivo(int jogador, const QString& nome, const QString& caminho) override;
    void FechaJogador(int jogador) override;
    bool Tocando(int jogador) override;
    void NavegaWeb(const QString& endereco) override;
    void ParaNavegadores() override;
    // The window's events run while it repaints and waits, so clicks and the chat go on.
    void Repinta() override;
    void Pausa(int ms) override;
    // Instead of the window's event loop, a test's clock takes each wait: no time passes.
    std::function<void(int ms)> relogio;
    // The window is closing: a wait under way ends at once, and it and every later one raise
    // `RodadaAbandonada`, until `Retoma`.
    void Abandona();
    void Retoma();
    void MostraCursor(bool visivel) override;
    int Sorteia(int n) override;
    uint64_t LugarDosSorteios() const override;
    void VoltaAosSorteios(uint64_t lugar) override;
    uint32_t SementeDosSorteios() const override;
    void SemeiaSorteios(uint32_t semente) override;

private:
    // The player, made on its first use; nothing without the sound plugin.
    Som* Jogador(int jogador);

    std::unique_ptr<Som> toca_[3];
    GeradorContado gerador_;
    QEventLoop* espera_ = nullptr; // the wait under way, if any
    bool abandonada_ = false;
};
