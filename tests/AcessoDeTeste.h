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
    static Figura& aber(Jogo& j) { return j.aber_; }
    static QImage& painel(Jogo& j) { return j.painel_; }
    static QImage& foto(Jogo& j) { return j.foto_; }
    static QImage& dadoAt(Jogo& j) { return j.dadoAt_; }
    static QImage& dadoDf(Jogo& j) { return j.dadoDf_; }
    static QImage& matDadAt(Jogo& j) { return j.matDadAt_; }
    static QImage& matDadDf(Jogo& j) { return j.matDadDf_; }
    static QImage& galeria(Jogo& j) { return j.galeria_; }
    static QImage& folha(Jogo& j) { return j.folha_; }
    static uint32_t& corPagina(Jogo& j) { return j.corPagina_; }
    static uint32_t& corCaderno(Jogo& j) { return j.caderno_.cor; }
    static int& paginaMostrada(Jogo& j) { return j.paginaMostrada_; }
    static int& espacos(Jogo& j) { return j.espacos_; }
};
