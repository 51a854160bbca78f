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

template <typename F, typename J>
void CamposDoJogo(F& f, J& j)
{
    static_assert(Eh<J, Jogo>);
    f.Todos(j.Estado, j.painel, j.Vars, j.CorPagina, j.Telao.corPincel, j.Telao.corCaneta, j.FonteTela,
            j.Buf.corPincel, j.Buf.corCaneta, j.Aber.pos);
    f.Todos(j.Caderno.pagina, j.Caderno.cor, j.PaginaMostrada, j.Espacos, j.restoDaPausa_);
}
