// The game's data as bytes: the engine's list of the game's fields, then the web world's.
#include "web/EstadoEmBytes.h"
#include "motor/CamposDoJogo.h"
#include "web/MundoWeb.h"
#include <algorithm>

inline void CamposDe(auto& f, Eh<TagDeFigura> auto& t)
{
    f.Todos(t.nome, t.oper, t.valor, t.pincel, t.caneta, t.pers);
}

namespace {

template <typename F, typename J, typename M>
void Campos(F& f, J& jogo, M& m)
{
    CamposDoJogo(f, jogo);
    f.Todos(m.gerador, m.endereco, m.xAtaque, m.xDefesa);
    f.Lista(m.tocando, 3);
    f.Lista(m.figuras, MaximoTagsDeFigura);
}

} // namespace

QByteArray EmBytes(const Jogo& jogo, const MundoWeb& mundo)
{
    QByteArray dados;
    FitaEscrita f(&dados);
    Campos(f, jogo, mundo);
    return dados;
}

bool DeBytes(const QByteArray& dados, Jogo& jogo, MundoWeb& mundo)
{
    QByteArray copia = dados;
    FitaLeitura f(&copia);
    Campos(f, jogo, mundo);
    if (!f.Ok() || !f.NoFim())
        return false;
    // Numbers the engine indexes with must stay in range, whatever the bytes said.
    const EstadoJogo& e = jogo.Estado;
    return e.PersAtual >= 1 && e.PersAtual <= 8 && mundo.tocando.size() == 3 &&
           std::all_of(mundo.figuras.cbegin(), mundo.figuras.cend(), [](const TagDeFigura& t) { return t.Linha().has_value(); });
}
