// The game's data as bytes: the engine's list of the game's fields, then the web world's.
#include "web/EstadoEmBytes.h"
#include "motor/CamposDoJogo.h"
#include "web/MundoWeb.h"
#include <QTextDocument>
#include <algorithm>

// A picture tag's fields in the order its bytes hold them; the same call writes and reads, so
// changing the set or the order changes the format both ways.
inline void CamposDe(auto& f, Eh<TagDeFigura> auto& t)
{
    f.Todos(t.nome, t.oper, t.valor, t.pincel, t.caneta, t.pers);
}

namespace {

// One template serves both tapes, so writing and reading stay in step: the engine's fields at
// `versao` first, then the web world's.
template <typename F, typename J, typename M>
void Campos(F& f, J& jogo, M& m, int versao = VersaoDosCampos)
{
    CamposDoJogo(f, jogo, versao);
    f.Todos(m.gerador, m.endereco, m.xAtaque, m.xDefesa);
    f.Lista(m.tocando, 3);
    f.Lista(m.figuras, MaximoTagsDeFigura);
}

} // namespace

QByteArray EmBytes(const Jogo& jogo, const MundoWeb& mundo, int versao)
{
    QByteArray dados;
    FitaEscrita f(&dados);
    Campos(f, jogo, mundo, versao);
    return dados;
}

bool DeBytes(const QByteArray& dados, Jogo& jogo, MundoWeb& mundo, int versao)
{
    // FitaLeitura takes a modifiable array, so a copy is read.
    QByteArray copia = dados;
    FitaLeitura f(&copia);
    Campos(f, jogo, mundo, versao);
    // Leftover bytes fail too.
    if (!f.Ok() || !f.NoFim())
        return false;
    // Numbers the engine indexes with must stay in range, whatever the bytes said.
    const EstadoJogo& e = jogo.estado();
    // PersAtual must be in 1..8, there must be exactly three sounds, and every picture tag must
    // give a line.
    return e.PersAtual >= 1 && e.PersAtual <= 8 && mundo.tocando.size() == 3 &&
           std::all_of(mundo.figuras.cbegin(), mundo.figuras.cend(), [](const TagDeFigura& t) { return t.Linha().has_value(); });
}

std::optional<QByteArray> BytesDeHoje(const QByteArray& dados, int versao)
{
    if (dados.isEmpty() || versao == VersaoDosCampos)
        return dados;
    // A throwaway game over an empty document reads the old bytes, and EmBytes then writes them at
    // today's version.
    QTextDocument documento;
    TextoLivro texto(&documento);
    MundoWeb mundo;
    Jogo jogo(texto, mundo);
    if (!DeBytes(dados, jogo, mundo, versao))
        return std::nullopt;
    return EmBytes(jogo, mundo);
}
