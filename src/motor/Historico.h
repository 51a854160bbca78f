// The steps a reader can take back and take again: the game as it stood between steps.
#pragma once
#include <cstddef>
#include <deque>
#include <memory>

// One moment between two steps: everything a step may change. Defined beside the game's
// capture and restore of it (Historico.cpp).
struct Instante;

class Historico {
public:
    // At least this many steps can be taken back; older ones are forgotten.
    static constexpr int PassosGuardados = 1000;
    // The newest moments keep their screen whole, so a few steps back cost nothing to put back;
    // older ones keep only the pixels where it differs from the background.
    static constexpr int TelasInteiras = 16;

    bool Vazio() const { return instantes_.empty(); }
    void Esquece();
    // The moment after a new step: the steps taken back are dropped, and the oldest moment
    // beyond the limit.
    void Registra(std::shared_ptr<Instante> instante);
    // One step back or forward: the moment to put back, or null when there is none.
    const Instante* Volta();
    const Instante* Avanca();
    int Voltas() const { return int(atual_); }
    int Avancos() const { return instantes_.empty() ? 0 : int(instantes_.size() - 1 - atual_); }

private:
    std::deque<std::shared_ptr<Instante>> instantes_;
    size_t atual_ = 0;
};
