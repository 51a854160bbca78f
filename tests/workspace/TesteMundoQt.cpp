// The real seam's sound players: what counts as playing.
#include "workspace/janelas/MundoQt.h"
#include <gtest/gtest.h>

TEST(MundoQt, ArquivoAusenteNaoTocaEFecharCalaOJogador)
{
    MundoQt mundo;
    for (int jogador : {1, 2}) {
        EXPECT_FALSE(mundo.Tocando(jogador));
        // A path that does not exist must leave each of players 1 and 2 silent, and closing the
        // player afterwards keeps it silent.
        mundo.TocaArquivo(jogador, QStringLiteral("nada.wav"), QStringLiteral("/nao/existe/nada.wav"));
        EXPECT_FALSE(mundo.Tocando(jogador)) << jogador;
        mundo.FechaJogador(jogador);
        EXPECT_FALSE(mundo.Tocando(jogador));
    }
    // Sorteia(3) must give a number from 0 to 2.
    const int n = mundo.Sorteia(3);
    EXPECT_TRUE(n >= 0 && n < 3);
}
