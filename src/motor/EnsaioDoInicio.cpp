/*
 * Runs a book's opening lines, then its header lines, through the game, handing each line whose
 * tag throws to `falha` with that line's number and moving past it, so later lines still run.
 */
#include "motor/EnsaioDoInicio.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/LeituraLivro.h"

void EnsaiaInicio(Jogo& jogo, const std::function<void(int linha, const ErroRelatado& erro)>& falha)
{
    const auto rodaTodas = [&](void (Jogo::*roda)(), int fim) {
        while (jogo.estado_.LinhaBusca < fim) {
            try {
                (jogo.*roda)();
            } catch (const ErroRelatado& e) {
                if (falha)
                    falha(jogo.estado_.LinhaBusca, e);
                // The failed step may not have moved the cursor, so stepping past the line here
                // keeps the loop from retrying it forever.
                ++jogo.estado_.LinhaBusca;
            }
        }
    };
    const int fimAberturas = FimDasAberturas(jogo.texto());
    jogo.estado_.LinhaBusca = 0;
    rodaTodas(&Jogo::RodaAberturas, fimAberturas);
    rodaTodas(&Jogo::RodaCabecalhos, FimDosCabecalhos(jogo.texto(), fimAberturas));
}
