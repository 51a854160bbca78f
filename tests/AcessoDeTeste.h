// The tests' one door into a game's data: a case sets the state it starts from directly, where
// the program itself can only ask the engine's operations (Jogo is its friend for this alone).
#pragma once
#include "motor/Jogo.h"

struct AcessoDeTeste {
    static EstadoJogo& estado(Jogo& j) { return j.estado_; }
    static Vista& vista(Jogo& j) { return j.vista_; }
    static Variaveis& variaveis(Jogo& j) { return j.vars_; }
    static Quadro& telao(Jogo& j) { return j.telao_; }
    static Fonte& fonteTela(Jogo& j) { return j.fonteTela_; }
    static Quadro& buf(Jogo& j) { return j.buf_; }
    static QImage& galeria(Jogo& j) { return j.galeria_; }
    static uint32_t& corCaderno(Jogo& j) { return j.caderno_.cor; }
    static int& espacos(Jogo& j) { return j.espacos_; }
    static Medidor& medidorDe(Jogo& j, int i) { return j.MedidorDe(i); }
};
