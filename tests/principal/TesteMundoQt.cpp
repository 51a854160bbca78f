// The real seam's sound players: what counts as playing.
#include "controles/Som.h"
#include "principal/MundoQt.h"
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <random>
#include <set>

// For both players, Tocando stays false before TocaArquivo, after TocaArquivo on a path that does
// not exist, and after FechaJogador.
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
}

// The draws must match std::mt19937 seeded with 7, passed through uniform_int_distribution(0,
// n-1). Over 300 draws of 3, every value 0, 1 and 2 must appear.
TEST(MundoQt, SorteiaDeZeroANMenosUmPeloGeradorDaSemente)
{
    MundoQt mundo(7);
    std::mt19937 referencia(7);
    std::set<int> vistos;
    for (int i = 0; i < 300; ++i) {
        const int n = mundo.Sorteia(3);
        EXPECT_EQ(n, std::uniform_int_distribution<int>(0, 2)(referencia)) << i;
        vistos.insert(n);
    }
    EXPECT_EQ(vistos, (std::set<int>{0, 1, 2}));
}

// The uint64_t from LugarDosSorteios marks a point in the draws. VoltaAosSorteios with it replays
// the same 50 draws, and VoltaAosSorteios(0) gives the seed's first draw again.
TEST(MundoQt, SorteiosVoltamAoLugarGuardado)
{
    MundoQt mundo(11);
    for (int i = 0; i < 5; ++i)
        mundo.Sorteia(6);
    const uint64_t lugar = mundo.LugarDosSorteios();
    std::vector<int> seguintes;
    for (int i = 0; i < 50; ++i)
        seguintes.push_back(mundo.Sorteia(1000));
    mundo.VoltaAosSorteios(lugar);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(mundo.Sorteia(1000), seguintes[size_t(i)]) << i;
    mundo.VoltaAosSorteios(0);
    std::mt19937 referencia(11);
    EXPECT_EQ(mundo.Sorteia(6), std::uniform_int_distribution<int>(0, 5)(referencia));
}

// A wave file of `ms` milliseconds of silence, 8 kHz, 8 bits, mono.
QByteArray Silencio(int ms)
{
    // At 8000 one-byte samples a second there are 8 bytes per millisecond, so Silencio(5000) holds
    // 40000 data bytes.
    const quint32 amostras = quint32(8 * ms);
    QByteArray wav;
    QDataStream s(&wav, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 36 header bytes plus the sample bytes.
    s << quint32(36 + amostras);
    s.writeRawData("WAVEfmt ", 8);
    // The fmt chunk holds its size 16, PCM format 1, one channel, 8000 Hz, a byte rate of 8000 ×
    // 1, a block align of 1 and 8 bits per sample.
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    s.writeRawData("data", 4);
    s << amostras;
    // In unsigned 8-bit PCM, 0x80 is the midpoint, so every sample is silence.
    wav.append(QByteArray(int(amostras), char(0x80)));
    return wav;
}

// Five seconds of sound keeps Tocando true right after TocaArquivo, so the false that follows can
// only come from FechaJogador.
TEST(MundoQt, UmSomDeVerdadeTocaAteOJogadorFechar)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("silencio.wav"));
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(Silencio(5000));
    arquivo.close();
    MundoQt mundo;
    for (int jogador : {1, 2}) {
        mundo.TocaArquivo(jogador, QStringLiteral("silencio.wav"), caminho);
        EXPECT_TRUE(mundo.Tocando(jogador)) << jogador;
        mundo.FechaJogador(jogador);
        EXPECT_FALSE(mundo.Tocando(jogador)) << jogador;
    }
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
    // Unreadable data is not required to fail at once. qWaitFor keeps polling until Tocando(1)
    // turns false, and the test fails if it never does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mundo.Tocando(1); }));
}

// The real wait runs the window's events, and closing the window ends it at once, however long
// it was to be: here a minute, ended by an event that ran during it.
TEST(MundoQt, PausaAtendeEventosEAbandonadaAcabaNaHora)
{
    MundoQt mundo;
    bool atendido = false;
    // A zero-delay timer fires only if Pausa runs the event loop. Its Abandona is what makes the
    // one-minute Pausa throw RodadaAbandonada.
    QTimer::singleShot(0, [&] {
        atendido = true;
        mundo.Abandona();
    });
    EXPECT_THROW(mundo.Pausa(60000), RodadaAbandonada);
    EXPECT_TRUE(atendido);
    EXPECT_THROW(mundo.Pausa(1), RodadaAbandonada) << "every later wait of the round too";
    // Retoma ends the abandoned state, so a later Pausa no longer throws.
    mundo.Retoma();
    EXPECT_NO_THROW(mundo.Pausa(0));
    // A test's clock takes the waits instead: no time passes.
    std::vector<int> pedidas;
    // With relogio set, Pausa hands it the milliseconds. Pausa(0) never reaches it, so only 60000
    // is recorded.
    mundo.relogio = [&](int ms) { pedidas.push_back(ms); };
    mundo.Pausa(60000);
    mundo.Pausa(0);
    EXPECT_EQ(pedidas, std::vector<int>{60000});
}
