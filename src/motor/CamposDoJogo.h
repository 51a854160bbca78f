// The game's own data beside its record, as one list of fields for the tapes of motor/Fita.h:
// what the web reader carries between requests and a named game keeps. The pictures, the
// world's part (sounds, draws, the in-page browser) and the interpreter's caches go apart.
#pragma once
#include "motor/Fita.h"
#include "motor/Jogo.h"

inline void CamposDe(auto& f, Eh<Variaveis> auto& v)
{
    f.Todos(v.ForcaMax, v.ForcaAtual, v.PoderMax, v.PoderAtual, v.SorteMax, v.SorteAtual, v.Sorteado);
}

// The list's version: 1 still held the tag reader's scratch (the tag's name, value and
// operator) and no remainder of the quick dice pace. A store that kept bytes of an older list
// reads them with it.
inline constexpr int VersaoDosCampos = 2;

template <typename F, typename J>
void CamposDoJogo(F& f, J& j, int versao)
{
    static_assert(Eh<J, Jogo>);
    f.Todos(j.estado_, j.vista_, j.vars_, j.corAba_, j.telao_.corPincel, j.telao_.corCaneta, j.fonteTela_, j.buf_.corPincel,
            j.buf_.corCaneta, j.aber_.pos);
    f.Todos(j.caderno_.aba, j.caderno_.cor, j.paginaMostrada_);
    if (versao < 2) {
        QString nome, valor;
        QChar oper;
        f.Todos(nome, valor, oper);
    }
    f.Todos(j.espacos_);
    if (versao >= 2)
        f.Todos(j.restoDaPausa_);
}
