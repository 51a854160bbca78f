// A reader's game sealed by the server before an upgrade goes on after it: the state of the
// previous version, whose engine fields still held the tag reader's scratch, is read.
#include "motor/ArquivoLivro.h"
#include "motor/Jogo.h"
#include "motor/TextoLivro.h"
#include "web/EstadoEmBytes.h"
#include "web/MundoWeb.h"
#include "web/Partida.h"
#include <QDataStream>
#include <QIODevice>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// A game some way into a small book, with a fight's numbers and variables in its data.
struct JogoAndado {
    QTextDocument documento;
    TextoLivro texto{&documento};
    MundoWeb mundo{7};
    Jogo jogo{texto, mundo};
    JogoAndado()
    {
        PoeLinhas(documento, {QStringLiteral("@000"), QStringLiteral("Começo.<ink=FF0000>"), QStringLiteral("/Seguir :1"),
                              QStringLiteral("@001"), QStringLiteral("Meio.<for=+2>"), QStringLiteral("/Voltar :0")});
        mundo.Liga(jogo);
        jogo.RodaLivro();
        jogo.ComecaJogo();
        jogo.Escolhe(1);
    }
};

// The sealed state's bytes as the previous version wrote them.
QByteArray EstadoDaVersao3(const QByteArray& antes, const QByteArray& agora)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << quint8(3) << QStringLiteral("exemplos/caverna") << QByteArray("impressao") << antes << agora;
    return bytes;
}

TEST(EstadoDeAntes, CamposDaPrimeiraListaLidosComoOsDeHoje)
{
    JogoAndado j;
    const QByteArray hoje = EmBytes(j.jogo, j.mundo), antigos = EmBytes(j.jogo, j.mundo, 1);
    ASSERT_NE(antigos, hoje);
    EXPECT_EQ(BytesDeHoje(antigos, 1), std::optional(hoje));
    EXPECT_EQ(BytesDeHoje(hoje, VersaoDosCampos), std::optional(hoje));
    EXPECT_EQ(BytesDeHoje(QByteArray(), 1), std::optional(QByteArray()));
    EXPECT_EQ(BytesDeHoje(antigos.left(antigos.size() / 2), 1), std::nullopt);
    EXPECT_EQ(BytesDeHoje(hoje, 1), std::nullopt) << "today's bytes do not read as the first list";
}

TEST(EstadoDeAntes, EstadoSeladoDaVersaoAnteriorSegue)
{
    JogoAndado j;
    const QByteArray antigos = EmBytes(j.jogo, j.mundo, 1);
    const std::optional<EstadoWeb> lido = LeEstado(EstadoDaVersao3(antigos, antigos));
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->local, QStringLiteral("exemplos/caverna"));
    EXPECT_EQ(lido->agora, EmBytes(j.jogo, j.mundo));
    EXPECT_EQ(lido->antes, EmBytes(j.jogo, j.mundo)) << "kept in the state and written again in today's list";
    // Written again, it is today's version, and reads as itself.
    EXPECT_EQ(LeEstado(EscreveEstado(*lido))->agora, lido->agora);
    // An old state whose fields do not read is refused, as any damaged state.
    EXPECT_FALSE(LeEstado(EstadoDaVersao3({}, antigos.left(10))));
    EXPECT_FALSE(LeEstado(EstadoDaVersao3({}, {})));
}

} // namespace
