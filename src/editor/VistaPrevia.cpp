#include "editor/VistaPrevia.h"
#include "motor/EnsaioDoInicio.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include "motor/TextoLivro.h"

PaginaDesenhada DesenhaPaginaDaLinha(TextoLivro& texto, const QString& pasta, int linha)
{
    PaginaDesenhada d;
    MundoGravador mundo;
    Jogo jogo(texto, mundo);
    jogo.DirJogo = pasta;
    EnsaiaInicio(jogo);
    jogo.Estado.Pagina = -1;
    try {
        jogo.MostraPaginaDaLinha(linha);
    } catch (const ErroRelatado& e) {
        d.erro = e.texto();
    }
    if (jogo.Estado.Pagina < 0)
        return d;
    d.pagina = jogo.Estado.Pagina;
    d.tela = jogo.TelaPintada();
    for (size_t k = 1; k < jogo.painel.Escolhas.size(); ++k)
        if (jogo.painel.Escolhas[k].visivel)
            // A plain choice keeps its page; a fight or a dice test a code, its pages in the numbers.
            d.escolhas.append({jogo.painel.Escolhas[k].legenda.trimmed(),
                               jogo.Estado.DestAcao[k] >= 0 ? jogo.Estado.DestAcao[k] : jogo.Estado.NumAcao[k].Num1});
    return d;
}
