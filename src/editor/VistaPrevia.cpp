/*
 * Builds a throwaway engine over the editor's book text, with a recording world and the book's
 * folder, to draw the page at a line. It runs the opening first, then catches an engine failure as
 * text, so the caller still gets whatever screen and choices were reached.
 */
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
    jogo.MudaDirJogo(pasta);
    EnsaiaInicio(jogo);
    jogo.EsquecePagina();
    try {
        jogo.MostraPaginaDaLinha(linha);
    } catch (const ErroRelatado& e) {
        d.erro = e.texto();
    }
    // A negative page means no marker was reached, as when the line lies past the book's end, so
    // no screen is taken and the choices stay empty.
    if (jogo.estado().Pagina < 0)
        return d;
    d.pagina = jogo.estado().Pagina;
    d.tela = jogo.TelaPintada();
    for (size_t k = 1; k < jogo.vista().Escolhas.size(); ++k)
        if (jogo.vista().Escolhas[k].visivel)
            // A plain choice keeps its page; a fight or a dice test a code, its pages in the numbers.
            d.escolhas.append({jogo.vista().Escolhas[k].legenda.trimmed(),
                               jogo.estado().DestAcao[k] >= 0 ? jogo.estado().DestAcao[k] : jogo.estado().NumAcao[k].Num1});
    return d;
}
