#include "motor/EnsaioDoInicio.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/LeituraLivro.h"

void EnsaiaInicio(Jogo& jogo, const std::function<void(int linha, const ErroRelatado& erro)>& falha)
{
    const auto rodaTodas = [&](void (Jogo::*roda)(), int fim) {
        while (jogo.Estado.LinhaBusca < fim) {
            try {
                (jogo.*roda)();
            } catch (const ErroRelatado& e) {
                if (falha)
                    falha(jogo.Estado.LinhaBusca, e);
                ++jogo.Estado.LinhaBusca;
            }
        }
    };
    const int fimAberturas = FimDasAberturas(jogo.Texto);
    jogo.Estado.LinhaBusca = 0;
    rodaTodas(&Jogo::RodaAberturas, fimAberturas);
    rodaTodas(&Jogo::RodaCabecalhos, FimDosCabecalhos(jogo.Texto, fimAberturas));
}
