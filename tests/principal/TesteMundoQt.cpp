// The real seam's sound players: what counts as playing.
#include "controles/Som.h"
#include "principal/MundoQt.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(MundoQt, ArquivoAusenteNaoTocaEFecharCalaOJogador)
{
    MundoQt mundo;
    for (int jogador : {1, 2}) {
        EXPECT_FALSE(mundo.Tocando(jogador));
        mundo.TocaArquivo(jogador, QStringLiteral("nada.wav"), QStringLiteral("/nao/existe/nada.wav"));
        EXPECT_FALSE(mundo.Tocando(jogador)) << jogador;
        mundo.FechaJogador(jogador);
        EXPECT_FALSE(mundo.Tocando(jogador));
    }
    const int n = mundo.Sorteia(3);
    EXPECT_TRUE(n >= 0 && n < 3);
}

TEST(MundoQt, OsJogadoresVemDoPluginEUmArquivoQueNaoTocaNaoContaComoTocando)
{
    EXPECT_NE(NovoSom(), nullptr) << "the sound plugin is found beside the program";
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("lixo.wav"));
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("isto não é um som");
    arquivo.close();
    MundoQt mundo;
    mundo.TocaArquivo(1, QStringLiteral("lixo.wav"), caminho);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mundo.Tocando(1); }));
}
