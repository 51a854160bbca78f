// "Como jogar": the rules of a printed edition, written from what the book uses, for a pencil
// and real six-sided dice.
#pragma once
#include "edicao/ConteudoEdicao.h"

struct UsoDoLivro {
    bool medidores[3] = {false, false, false}; // força, poder, sorte named by a tag or a marker
    bool lutas = false, testes = false, saltos = false, doisDados = false;
    bool ajudaSorte = false, ajudaPoder = false;
    bool morteDoPersonagem = false; // the death page of each character ("?+")
    int dano = 1;
};

QList<Bloco> EscreveRegras(const UsoDoLivro& uso);
