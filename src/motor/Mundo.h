// The one narrow seam between the game and the world outside it.
#pragma once
#include <QString>
#include <cstdint>

// Everything the runtime does that is not a change of its own data goes through here:
// the program passes the Qt implementation, tests and the play tool a recording one. What only
// one side wants to hear of the game is an `ObservadorDoJogo` that side attaches.
class Mundo {
public:
    virtual ~Mundo() = default;

    // Sound players: 1 is `Toca`, 2 is `Toca2`.
    virtual void TocaArquivo(int jogador, const QString& nome, const QString& caminho) = 0;
    virtual void FechaJogador(int jogador) = 0;
    virtual bool Tocando(int jogador) = 0;

    // The in-page browser, and stopping both browsers (the in-page one and the e-book's).
    virtual void NavegaWeb(const QString& endereco) = 0;
    virtual void ParaNavegadores() = 0;

    // Let the window process pending events, so what changed is drawn.
    virtual void Repinta() = 0;
    virtual void Pausa(int ms) = 0;
    virtual void MostraCursor(bool visivel) = 0;
    // A uniform integer from 0 to n - 1 (n > 0).
    virtual int Sorteia(int n) = 0;
    // Where the draws stand, and back (or forward) to such a place: a step taken back and taken
    // again draws what it drew the first time. A world that carries its generator in the game's
    // bytes instead (the web reader) keeps these as they are.
    virtual uint64_t LugarDosSorteios() const { return 0; }
    virtual void VoltaAosSorteios(uint64_t) {}
    // The seed the draws come from, and the draws seeded anew from one: a named game opened in
    // another run draws on as it would have. A list of scripted draws has no seed.
    virtual uint32_t SementeDosSorteios() const { return 0; }
    virtual void SemeiaSorteios(uint32_t) {}
};
