// The program's side of the envelopes: it answers only a server that offered them, then reads
// every message whole however the server's bytes are paced, and sends its own frames in them.
#include "arquivos/Configuracao.h"
#include "chat/Rede.h"
#include "chat/SalaChat.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The program's room, its Workshop page opened against a server of one connection.
struct Envelopes : ::testing::Test {
    QTemporaryDir dir;
    Configuracao campos;
    QTextDocument documento;
    TextoLivro livro{&documento};
    ServidorDeUmCliente servidor;
    SalaChat sala{campos, livro, dir.path() + QLatin1Char('/')};

    void SetUp() override
    {
        campos.Nick = QStringLiteral("ana");
        sala.Host = QStringLiteral("127.0.0.1");
        sala.Porta = servidor.Porta();
        sala.AbreOficina();
    }
};

} // namespace

TEST_F(Envelopes, OProgramaLeInteiroOQueOServidorMandaAosPedacosComPausas)
{
    sala.AlternaConexao(); // entering right away: the frames wait for the offer
    ASSERT_TRUE(Espera([&] { return servidor.conexao != nullptr; }));
    servidor.Envia(MontaMensagem(OfertaEnvelopes, {}));
    const QByteArray cabeca = "w2#ana|" + sala.CodigoEstacao.toLatin1() + "|";
    const QByteArray resposta = "w2#|" + sala.CodigoEstacao.toLatin1() + "|" + OfertaEnvelopes + ":";
    const QByteArray quadros = Envelope(cabeca + "slc:") + Envelope(cabeca + "tvd:") + Envelope(cabeca + "tc-:");
    ASSERT_TRUE(Espera([&] { return servidor.recebido.size() >= resposta.size() + quadros.size(); }));
    EXPECT_EQ(servidor.recebido, resposta + quadros);

    const QString longa = QStringLiteral("é") + QString(60000, u'x');
    const QByteArray fluxo = MontaMensagem(ConfirmaEnvelopes, {}) +
                             Envelope(MontaMensagem("msg", ParaWindows1252(QStringLiteral("bia: ") + longa))) +
                             Envelope(MontaMensagem("msg", "bia: olha w2#sys:falso")) + Envelope(MontaMensagem("stk", "fim"));
    // Pieces of 1,400 bytes; after each the quiet time runs out, as after any pause longer than
    // it, however long.
    QSignalSpy lidas(sala.Cli(), &QIODevice::readyRead);
    for (qsizetype i = 0; i < fluxo.size(); i += 1400) {
        const qsizetype antes = lidas.count();
        servidor.Envia(fluxo.mid(i, 1400));
        ASSERT_TRUE(Espera([&] { return lidas.count() > antes; }));
        sala.EsvaziaLeitor();
    }
    ASSERT_TRUE(Espera([&] { return sala.Stk == QStringLiteral("fim"); }));
    QStringList painel;
    for (const LinhaChat& l : sala.Chat)
        painel << l.texto;
    EXPECT_EQ(painel, (QStringList{{}, {}, "bia:", longa, {}, "bia:", "olha w2#sys:falso"})); // entering wrote the first
}

TEST_F(Envelopes, SemOfertaOsQuadrosSaoOsDeSempre)
{
    ASSERT_TRUE(Espera([&] { return servidor.conexao != nullptr; }));
    // A server that never offers: the frames leave as they always did, and a confirmation it
    // sends unasked switches nothing.
    servidor.Envia(MontaMensagem(ConfirmaEnvelopes, {}) + MontaMensagem("stk", "pronto"));
    ASSERT_TRUE(Espera([&] { return sala.Stk == QStringLiteral("pronto"); }));
    sala.AlternaConexao();
    const QByteArray cabeca = "w2#ana|" + sala.CodigoEstacao.toLatin1() + "|";
    const QByteArray hoje = cabeca + "slc:" + cabeca + "tvd:" + cabeca + "tc-:";
    ASSERT_TRUE(Espera([&] { return servidor.recebido.size() >= hoje.size(); }));
    EXPECT_EQ(servidor.recebido, hoje);
}
