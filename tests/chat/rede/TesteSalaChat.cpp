// The chat room's data and operations against a loopback server of the test's own: frames,
// queued frames, split reads, every server code, the styles of the pane, sending and
// receiving a book.
#include "arquivos/Configuracao.h"
#include "chat/Rede.h"
#include "chat/SalaChat.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/TextoLivro.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using Cargas = std::vector<QByteArray>;

// A pane line in one short string: bold, italic, underline, the colour value, indent/offset,
// then the text.
QString Descreve(const LinhaChat& l)
{
    // Qt fills the lowest remaining placeholders first: the four strings take %1 to %4, then
    // recuo, deslocamento and texto take %5, %6 and %7. The colour is zero-padded to six hex
    // digits, so a bold, underlined line of colour 0x800000, indent 3, offset 17 and text "cid:"
    // reads "N-S 800000 3/17 cid:".
    return QStringLiteral("%1%2%3 %4 %5/%6 %7")
        .arg(QLatin1String(l.negrito ? "N" : "-"), QLatin1String(l.italico ? "I" : "-"), QLatin1String(l.sublinhado ? "S" : "-"),
             QStringLiteral("%1").arg(l.cor, 6, 16, QLatin1Char('0')))
        .arg(l.recuo)
        .arg(l.deslocamento)
        .arg(l.texto);
}

// Members are destroyed in reverse order, so the room goes first, and documento outlives livro,
// which holds its address. Each test gets a fresh temporary program folder and its own
// one-connection server on a fresh port.
struct Sala : ::testing::Test {
    QTemporaryDir dir;
    Configuracao campos;
    QTextDocument documento;
    TextoLivro livro{&documento};
    ServidorDeUmCliente servidor;
    std::unique_ptr<SalaChat> sala;

    void SetUp() override
    {
        campos.Nick = QStringLiteral("ana");
        campos.Login = QStringLiteral("login");
        campos.Senha = QStringLiteral("senha");
        // The room is built here, only after the configuration fields are filled, rather than at
        // its declaration.
        sala = std::make_unique<SalaChat>(campos, livro, DirProg());
        sala->Host = QStringLiteral("127.0.0.1");
        sala->Porta = servidor.Porta();
    }
    // The trailing slash lets callers append names directly, as in DirProg() + "recebidos/"; the
    // station code also derives from this folder's volume.
    QString DirProg() const { return dir.path() + QLatin1Char('/'); }
    // Opening the Workshop page only connects; it does not enter the chat, which Entra does.
    void Conecta()
    {
        sala->AbreOficina();
        // Both sides must be ready: the room's socket connected and the server holding the
        // accepted connection.
        ASSERT_TRUE(Espera([&] { return sala->Cli()->state() == QAbstractSocket::ConnectedState && servidor.conexao; }));
    }
    // At least n, not exactly n, so extra frames do not stall the wait; tests then compare the
    // exact payloads.
    bool EsperaCargas(size_t n)
    {
        return Espera([&] { return servidor.Cargas().size() >= n; });
    }
    QStringList Painel() const
    {
        QStringList linhas;
        for (const LinhaChat& l : sala->Chat)
            linhas << Descreve(l);
        return linhas;
    }
    // Goes straight to the room's handler, converted to Windows-1252 as a server would send it, so
    // style and parsing tests need no connection.
    void Trata(const char* codigo, const QString& dados) { sala->TrataMensagem(codigo, ParaWindows1252(dados)); }
    // The pane's texts, a line each, to compare and print.
    std::string Textos() const
    {
        QStringList textos;
        for (const LinhaChat& l : sala->Chat)
            textos << l.texto;
        // A leading empty pane line shows as a leading "\n", which the expected strings below rely
        // on.
        return textos.join(u'\n').toStdString();
    }
    // A server that never offers envelopes writes `fluxo` in pieces, cut at `cortes`, and after
    // each piece pauses for longer than the room's quiet time: the room reads the piece, then
    // its quiet timer runs out. The timer is driven by hand, as it runs out after any such
    // pause, be it 20 ms or half a second.
    void EnviaComPausas(const QByteArray& fluxo, std::vector<qsizetype> cortes)
    {
        // With a minute of quiet time the room's own timer never fires during the test;
        // EsvaziaLeitor stands in for its running out.
        sala->SilencioMs = 60000; // only the hand below ends the quiet
        QSignalSpy lidas(sala->Cli(), &QIODevice::readyRead);
        // The stream's end is added as a final cut, so the last piece is always sent; with no cuts
        // the whole stream goes in one piece.
        cortes.push_back(fluxo.size());
        qsizetype de = 0;
        for (const qsizetype ate : cortes) {
            const qsizetype antes = lidas.count();
            servidor.Envia(fluxo.mid(de, ate - de));
            // Waiting also for no bytes left unread ensures the room has consumed the whole piece
            // before the quiet is played, so the pause lands exactly at the cut.
            ASSERT_TRUE(Espera([&] { return lidas.count() > antes && sala->Cli()->bytesAvailable() == 0; }));
            sala->EsvaziaLeitor();
            de = ate;
        }
    }
    // A message through the whole road: the server writes it, the socket reads it.
    void Entra()
    {
        // Entering while connected sends three frames (slc, tvd with login and password, tc-), so
        // the wait is for three payloads.
        sala->AlternaConexao();
        ASSERT_TRUE(EsperaCargas(3));
    }
};

// What a server relays of a book from `de`: its start, each line, its end, one message each.
QByteArray LivroDoServidor(const QString& de, const QStringList& linhas)
{
    // Each relayed message carries the sender's nick and a bar before the rest: for "bia" and two
    // lines the payloads are "bia|tmj:2", "bia|lnj:0|...", "bia|lnj:1|..." and "bia|fdj:".
    auto clx = [&](const QString& resto) { return MontaMensagem("clx", ParaWindows1252(de + QLatin1Char('|') + resto)); };
    QByteArray fluxo = clx(QStringLiteral("tmj:%1").arg(linhas.size()));
    for (qsizetype i = 0; i < linhas.size(); ++i)
        fluxo += clx(QStringLiteral("lnj:%1|").arg(i) + linhas[i]);
    return fluxo + clx(QStringLiteral("fdj:"));
}

// The same text the room writes to the pane when a transfer is dropped, as the tests below
// compare.
QString Incompleto(const QString& de)
{
    return QStringLiteral(">>> O jogo enviado por %1 chegou incompleto; nada foi gravado.").arg(de);
}

} // namespace

TEST_F(Sala, EntrarLogoAoAbrirAPaginaNaoPerdeQuadros)
{
    // Counts only frames that actually reach the socket, so queued frames count when they are
    // flushed after connecting.
    QSignalSpy quadros(sala.get(), &SalaChat::quadroEnviado);
    sala->AbreOficina();
    EXPECT_EQ(sala->Stk, QStringLiteral("Conectando..."));
    // Eight characters derived from the program folder's volume serial, repeated in every frame
    // head below.
    EXPECT_EQ(sala->CodigoEstacao, CodigoDaEstacao(SerialDoVolume(DirProg())));
    EXPECT_EQ(sala->CodigoEstacao.size(), 8);
    // Entering flips the room's state at once (button label, nick locked) even though the
    // connection is still pending; its frames wait in the queue.
    sala->AlternaConexao(); // still connecting: queued
    EXPECT_EQ(sala->Conec, QStringLiteral("Sair do chat"));
    EXPECT_FALSE(sala->NickHabilitado);
    EXPECT_EQ(sala->Stk, QString());
    ASSERT_TRUE(EsperaCargas(3));
    // The empty status set by the queued send is replaced once the connection completes.
    EXPECT_EQ(sala->Stk, QStringLiteral("Conectado!"));
    const QByteArray cabeca = "w2#ana|" + sala->CodigoEstacao.toLatin1() + "|";
    // Each frame is a head of "w2#", the nick, a bar, the station code and a bar, then the code
    // and a colon; tvd carries the login and password back to back.
    EXPECT_EQ(servidor.recebido, cabeca + "slc:" + cabeca + "tvd:loginsenha" + cabeca + "tc-:");
    EXPECT_EQ(quadros.count(), 3);
}

// The Workshop page is never opened, so there is no socket: frames are dropped rather than queued,
// yet the room still enters.
TEST_F(Sala, SemConexaoOsQuadrosSaoDescartados)
{
    QSignalSpy quadros(sala.get(), &SalaChat::quadroEnviado);
    sala->AlternaFiltro();
    sala->AlternaConexao();
    EXPECT_EQ(quadros.count(), 0);
    EXPECT_TRUE(sala->NaSala());
    EXPECT_EQ(sala->Stk, QString()); // the last send cleared it
}

TEST_F(Sala, EntrarComFiltroLigadoMandaTcMaisESairMandaOff)
{
    Conecta();
    sala->AlternaFiltro(); // connected, out of the chat: still sent
    sala->AlternaConexao();
    ASSERT_TRUE(EsperaCargas(4));
    // The filter frame goes out even out of the chat, and entering with the filter on ends with
    // tc+ instead of tc-.
    EXPECT_EQ(servidor.Cargas(), (Cargas{"tc+:", "slc:", "tvd:loginsenha", "tc+:"}));
    sala->LstPar = {{QStringLiteral("bia")}};
    sala->AlternaConexao();
    ASSERT_TRUE(EsperaCargas(5));
    // Leaving sends off, clears the participant list and unlocks the nick, but keeps the socket
    // open.
    EXPECT_EQ(servidor.Cargas().back(), QByteArray("off:"));
    EXPECT_EQ(sala->Conec, QStringLiteral("Entrar no chat"));
    EXPECT_TRUE(sala->NickHabilitado);
    EXPECT_TRUE(sala->LstPar.empty());
    EXPECT_EQ(sala->Cli()->state(), QAbstractSocket::ConnectedState);
}

TEST_F(Sala, SemNickPedeONickENaoEntra)
{
    campos.Nick.clear();
    sala->AlternaConexao();
    // The warning is bold, value 000080, indent 0 and offset 3, framed by empty lines.
    EXPECT_EQ(Painel(), (QStringList{"N-- 000080 0/3 ", "N-- 000080 0/3 >>> Defina antes seu nick!", "N-- 000080 0/3 "}));
    EXPECT_FALSE(sala->NaSala());
    // After toggling SemEspaco and clearing, the same refusal leaves a single line with no empty
    // lines around it.
    sala->AlternaSemEspaco();
    sala->LimpaChat();
    sala->AlternaConexao();
    EXPECT_EQ(Painel(), QStringList{"N-- 000080 0/3 >>> Defina antes seu nick!"});
}

TEST_F(Sala, DigitarEnterEPerguntar)
{
    Conecta();
    sala->Digita = QStringLiteral("fora");
    sala->EnviaDigitado();
    // Out of the chat nothing is sent, yet emptying still clears the box.
    sala->EsvaziaDigitacao();
    EXPECT_EQ(sala->Digita, QString()); // emptied out of the chat too
    Entra();
    sala->EnviaDigitado(); // an empty box sends an empty message
    sala->EsvaziaDigitacao();
    // The newline travels as CRLF, and Pergunta sends pgt with the text in Windows-1252, where ê
    // is the byte 0xEA.
    sala->Digita = QStringLiteral("duas\nlinhas");
    sala->EnviaDigitado();
    sala->EsvaziaDigitacao();
    sala->Digita = QStringLiteral("por quê?");
    sala->Pergunta();
    EXPECT_EQ(sala->Digita, QString());
    ASSERT_TRUE(EsperaCargas(6));
    const Cargas c = servidor.Cargas();
    // The first three payloads are the entry frames, hence the offset of three.
    EXPECT_EQ(Cargas(c.begin() + 3, c.end()), (Cargas{"msg:", "msg:duas\r\nlinhas", "pgt:por qu\xEA?"}));
}

TEST_F(Sala, PngSoEmSalaEAtivacaoSoEmSala)
{
    Conecta();
    sala->Stk = QStringLiteral("x");
    // Out of the chat neither a png nor activation changes send anything; since any send clears
    // the status, Stk staying "x" proves it.
    Trata("png", {});
    sala->AppAtivada();
    sala->AppDesativada();
    EXPECT_EQ(sala->Stk, QStringLiteral("x")); // nothing was sent, so nothing cleared it
    Entra();
    Trata("png", {});
    sala->AppDesativada();
    // In the chat a png is answered with png, deactivation sends fc- and activation fc+, in that
    // order.
    sala->AppAtivada();
    ASSERT_TRUE(EsperaCargas(6));
    const Cargas c = servidor.Cargas();
    EXPECT_EQ(Cargas(c.begin() + 3, c.end()), (Cargas{"png:", "fc-:", "fc+:"}));
}

TEST_F(Sala, EstilosDeCadaMensagem)
{
    // A message is split at its first ": " only, so "olá: tudo?" stays whole; the nick line is
    // bold with indent 3 and offset 17, the text line has indent 15.
    Trata("msg", QStringLiteral("bia: olá: tudo?"));
    Trata("rp1", QStringLiteral("cid: pergunta"));
    Trata("rp2", QStringLiteral("dani: resposta"));
    Trata("sys", QStringLiteral("sistema"));
    Trata("avs", QStringLiteral("aviso"));
    // Without ": " there is no nick line: only the empty separator and the text line.
    Trata("msg", QStringLiteral("sem dois pontos"));
    EXPECT_EQ(Painel(), (QStringList{
                            "N-- 000000 3/17 ",
                            "N-- 000000 3/17 bia:",
                            "--- 000000 15/0 olá: tudo?",
                            "N-S 800000 3/17 ",
                            "N-S 800000 3/17 cid:",
                            "--S 800000 15/0 pergunta",
                            "N-- 800000 3/17 ",
                            "N-- 800000 3/17 dani:",
                            "--- 800000 15/0 resposta",
                            "N-- 000080 3/0 ",
                            "N-- 000080 3/0 sistema",
                            "N-S 008000 3/0 ",
                            "N-S 008000 3/0 aviso",
                            "N-- 000000 3/17 ",
                            "--- 000000 15/0 sem dois pontos",
                        }));
    sala->LimpaChat();
    sala->AlternaSemEspaco(); // SemEspaco: no empty line, except before answers
    // The CRLF inside a message splits it into two text lines, and rp1 and rp2 still get their
    // empty line before them.
    Trata("msg", QStringLiteral("bia: a\r\nb"));
    Trata("rp1", QStringLiteral("cid: c"));
    Trata("rp2", QStringLiteral("dani: d"));
    Trata("sys", QStringLiteral("e"));
    Trata("avs", QStringLiteral("f"));
    EXPECT_EQ(Painel(), (QStringList{"N-- 000000 3/17 bia:", "--- 000000 15/0 a", "--- 000000 15/0 b", "N-S 800000 3/17 ",
                                     "N-S 800000 3/17 cid:", "--S 800000 15/0 c", "N-- 800000 3/17 ",
                                     "N-- 800000 3/17 dani:", "--- 800000 15/0 d", "N-- 000080 3/0 e", "N-S 008000 3/0 f"}));
}

TEST_F(Sala, StatusListaEDesconhecidos)
{
    Trata("stk", QStringLiteral("pronto"));
    EXPECT_EQ(sala->Stk, QStringLiteral("pronto"));
    Trata("off", {});
    EXPECT_EQ(sala->Stk, QStringLiteral("Servidor foi desligado"));
    // The list yields two participants; unknown codes and a malformed clx below add no pane line
    // and leave the status alone.
    Trata("lst", QStringLiteral("*-2ana|  1bia|"));
    ASSERT_EQ(sala->LstPar.size(), 2u);
    Trata("bip", QStringLiteral("x"));
    Trata("zzz", QStringLiteral("y"));
    Trata("clx", QStringLiteral("lixo"));
    EXPECT_TRUE(sala->Chat.empty());
    EXPECT_EQ(sala->Stk, QStringLiteral("Servidor foi desligado"));
    // After toggling the filter, the same list keeps only one participant.
    sala->AlternaFiltro();
    Trata("lst", QStringLiteral("*-2ana|  1bia|"));
    ASSERT_EQ(sala->LstPar.size(), 1u);
    sala->EscolheParticipante(7); // below the last line: the last line
    EXPECT_EQ(sala->Amigo, QStringLiteral("ana"));
}

TEST_F(Sala, LeituraCortadaEmCadaByteEVariasNumaLeitura)
{
    Conecta();
    sala->SilencioMs = 60000; // the quiet time is driven by hand below
    const QByteArray fluxo = MontaMensagem("msg", "bia: oi") + MontaMensagem("stk", "status") +
                             MontaMensagem("lst", "  2bia|  2ana|") + MontaMensagem("avs", "fim");
    QSignalSpy lidas(sala->Cli(), &QIODevice::readyRead);
    // One byte per write, each awaited until the room's socket signals it, so every read sees
    // exactly one byte.
    for (const char c : fluxo) {
        const int antes = lidas.count();
        servidor.Envia(QByteArray(1, c));
        ASSERT_TRUE(Espera([&] { return lidas.count() > antes; }));
    }
    EXPECT_EQ(lidas.count(), fluxo.size());
    // The last message has nothing after it, so only the played quiet delivers it; the pane then
    // holds three lines for msg and two for avs.
    sala->EsvaziaLeitor();
    EXPECT_EQ(sala->Stk, QStringLiteral("status"));
    EXPECT_EQ(sala->LstPar.size(), 2u);
    const QStringList umaPorByte = Painel();
    EXPECT_EQ(umaPorByte.size(), 5);
    // The same stream twice in one write gives the same pane twice.
    sala->LimpaChat();
    // The trailing stk gives the second avs a following message, so it is delivered without
    // waiting for the minute-long quiet.
    servidor.Envia(fluxo + fluxo + MontaMensagem("stk", "fim"));
    // Ten lines is five per copy of the stream.
    ASSERT_TRUE(Espera([&] { return sala->Chat.size() >= 10; }));
    EXPECT_EQ(Painel(), umaPorByte + umaPorByte);
}

TEST_F(Sala, OSilencioEntregaAUltimaMensagem)
{
    Conecta();
    // With the default quiet time the room's own timer delivers a lone message.
    servidor.Envia(MontaMensagem("stk", "sozinha"));
    ASSERT_TRUE(Espera([&] { return sala->Stk == QStringLiteral("sozinha"); }));
}

TEST_F(Sala, DesconexaoERecusa)
{
    Conecta();
    Entra();
    servidor.Envia(MontaMensagem("off", {}));
    servidor.conexao->disconnectFromHost();
    ASSERT_TRUE(Espera([&] { return sala->Cli()->state() == QAbstractSocket::UnconnectedState; }));
    // The disconnect status replaces the one set by the off message.
    EXPECT_EQ(sala->Stk, QStringLiteral("Desconectado!"));
    EXPECT_TRUE(sala->NaSala()); // stays in the chat until the user leaves
    // Nothing listens on that port, so reopening the page fails with the connection error.
    sala->Porta = PortaFechada();
    sala->AbreOficina();
    ASSERT_TRUE(Espera([&] { return sala->Stk == QStringLiteral("Erro ao conectar!"); }));
}

TEST_F(Sala, ServidorQueNaoLeEInundaDePngPerdeAConexao)
{
    // A 64 KiB cap on bytes the room may hold unsent.
    sala->MaxAEnviar = 64 * 1024;
    Conecta();
    Entra();
    // The server stops reading; the system's buffers on both sides are kept small.
    QObject::disconnect(servidor.conexao, &QIODevice::readyRead, nullptr, nullptr);
    servidor.conexao->setReadBufferSize(1);
    servidor.conexao->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    sala->Cli()->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 4096);
    QStringList status;
    // Records each distinct status in order, so a transient error status is not lost under the
    // later disconnect status.
    QObject::connect(sala.get(), &SalaChat::mudou, [&] {
        if (status.isEmpty() || status.back() != sala->Stk)
            status << sala->Stk;
    });
    int respostas = 0;
    qint64 maior = 0;
    // After each answer the room has sent, notes the largest amount still waiting to be written.
    QObject::connect(sala.get(), &SalaChat::quadroEnviado, [&] {
        ++respostas;
        maior = std::max(maior, sala->Cli()->bytesToWrite());
    });
    constexpr int pngs = 100000; // 2 MB of answers
    servidor.Envia(MontaMensagem("png", {}).repeated(pngs));
    // Ends either on disconnect or on every png answered, so a room that never drops the
    // connection fails the checks rather than hanging.
    ASSERT_TRUE(Espera([&] { return sala->Cli()->state() == QAbstractSocket::UnconnectedState || respostas == pngs; }));
    EXPECT_EQ(sala->Cli()->state(), QAbstractSocket::UnconnectedState);
    EXPECT_LE(maior, sala->MaxAEnviar);
    EXPECT_LT(respostas, pngs);
    EXPECT_EQ(sala->Stk, QStringLiteral("Desconectado!"));
    EXPECT_TRUE(status.contains(QStringLiteral("Erro ao conectar!")));
}

TEST_F(Sala, QuadrosAEsperaDaConexaoTemLimite)
{
    sala->MaxAEnviar = 1000;
    sala->AbreOficina();
    // Right after opening, the connection is still pending, so every frame below goes to the
    // queue.
    ASSERT_EQ(sala->Cli()->state(), QAbstractSocket::ConnectingState);
    // A frame is 20 bytes: a 16-byte head ("w2#ana|", eight code characters, a bar) plus "tc+:";
    // after about fifty the queue reaches 1000 bytes and the room drops the connection, ending the
    // loop.
    for (int i = 0; i < 100 && sala->Cli()->state() != QAbstractSocket::UnconnectedState; ++i)
        sala->AlternaFiltro(); // 20 bytes each
    EXPECT_EQ(sala->Cli()->state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(sala->Stk, QStringLiteral("Erro ao conectar!"));
}

TEST_F(Sala, MandarJogoRecusas)
{
    // Each case: participants, chosen nick, book lines, expected status. "..." counts as no
    // selection, like an empty nick.
    const std::tuple<std::vector<QString>, QString, QStringList, const char*> casos[] = {
        {{}, QStringLiteral("bia"), {"a"}, ">>> Não tem ninguém conectado."},
        {{"bia"}, QStringLiteral("..."), {"a"}, ">>> Selecione um nick para enviar o jogo."},
        {{"bia"}, QString(), {"a"}, ">>> Selecione um nick para enviar o jogo."},
        {{"ana"}, QStringLiteral("ana"), {"a"}, ">>> Não pode mandar para você mesmo."},
        {{"bia"}, QStringLiteral("bia"), {}, ">>> Não há texto para enviar."},
        {{"bia"}, QStringLiteral("bia"), {"a"}, "Jogo enviado."},
    };
    for (const auto& [lista, amigo, linhas, mensagem] : casos) {
        // The list is rebuilt per case, and PoeLinhas replaces the document's lines.
        sala->LstPar.clear();
        for (const QString& nick : lista)
            sala->LstPar.push_back({nick});
        sala->Amigo = amigo;
        PoeLinhas(documento, linhas);
        sala->MandaLivro();
        EXPECT_EQ(sala->Stk, QString::fromUtf8(mensagem));
    }
}

TEST_F(Sala, MandarJogoDeTresLinhasSaoCincoQuadros)
{
    Conecta();
    PoeLinhas(documento, {QStringLiteral("@000"), QString(), QStringLiteral("a|b w2#ana|AAAA|msg:")});
    sala->LstPar = {{QStringLiteral("bia")}};
    // Choosing row 0 sets Amigo to that participant.
    sala->EscolheParticipante(0);
    sala->MandaLivro();
    EXPECT_EQ(sala->Stk, QStringLiteral("Jogo enviado."));
    ASSERT_TRUE(Espera([&] { return servidor.recebido.endsWith("fdj:"); }));
    const QByteArray cabeca = "w2#ana|" + sala->CodigoEstacao.toLatin1() + "|";
    // Start with the line count, then each line with its index and text, then the end; the
    // frame-like text in the third line goes unchanged since its code is not eight characters.
    EXPECT_EQ(servidor.recebido, cabeca + "clx:bia|tmj:3" + cabeca + "clx:bia|lnj:0|@000" + cabeca + "clx:bia|lnj:1|" + cabeca +
                                     "clx:bia|lnj:2|a|b w2#ana|AAAA|msg:" + cabeca + "clx:bia|fdj:");
    // The server still cuts the stream into five payloads, so the embedded text was not taken for
    // a head.
    EXPECT_EQ(servidor.Cargas().size(), 5u);
}

TEST_F(Sala, LinhaQueOServidorCortariaRecusaOJogo)
{
    Conecta();
    sala->LstPar = {{QStringLiteral("bia")}};
    sala->Amigo = QStringLiteral("bia");
    const QString recusa = QStringLiteral(">>> A linha %1 contém um cabeçalho do chat e seria cortada; jogo não enviado.");
    const std::pair<QStringList, QString> casos[] = {
        {{"@000", "a w2#ana|AAAAAAAA|msg:b"}, recusa.arg(2)},
        {{"@000", "x", "w9#|WWWWWWWW|tc+:"}, recusa.arg(3)},
        {{"termina em w2#", "@FIM"}, recusa.arg(1)},                       // a head with the next frame's
        {{"termina em w2#ana"}, recusa.arg(1)},                            // the last line: with the end frame's
        {{"w2#ana|AAAA|msg:", "w/#msg:", "w2#ana|AAAA"}, "Jogo enviado."}, // none whole
    };
    // Each refused book sends nothing, so the wait below only sees the final, accepted one.
    for (const auto& [linhas, status] : casos) {
        PoeLinhas(documento, linhas);
        sala->MandaLivro();
        EXPECT_EQ(sala->Stk, status) << linhas.join(u' ').toStdString();
    }
    // Only the last book left, and the server cut it into its five frames.
    ASSERT_TRUE(Espera([&] { return servidor.recebido.endsWith("fdj:"); }));
    EXPECT_EQ(servidor.Cargas(), (Cargas{"clx:bia|tmj:3", "clx:bia|lnj:0|w2#ana|AAAA|msg:", "clx:bia|lnj:1|w/#msg:",
                                         "clx:bia|lnj:2|w2#ana|AAAA", "clx:bia|fdj:"}));
}

TEST_F(Sala, JogoQuePassariaOLimiteDeEnvioNaoSai)
{
    Conecta();
    sala->LstPar = {{QStringLiteral("bia")}};
    sala->Amigo = QStringLiteral("bia");
    // Two lines of 1500 characters, more than the 3000-byte cap once heads are added.
    PoeLinhas(documento, {QString(1500, u'a'), QString(1500, u'b')});
    sala->MaxAEnviar = 3000;
    sala->MandaLivro();
    EXPECT_EQ(sala->Stk, QStringLiteral(">>> O jogo tem 4 KiB; o chat leva no máximo 2 KiB de uma vez; jogo não enviado."));
    // A refused book leaves the connection open, unlike an overflowing queue.
    EXPECT_EQ(sala->Cli()->state(), QAbstractSocket::ConnectedState);
    // Exactly its frames fit: it leaves whole.
    const QByteArray cabeca = "w2#ana|" + sala->CodigoEstacao.toLatin1() + "|clx:bia|";
    // The head is 24 bytes, so 4 × 24 + 5 ("tmj:2") + 2 × 1506 ("lnj:N|" plus 1500) + 4 ("fdj:") =
    // 3117 bytes, exactly the book's frames.
    sala->MaxAEnviar = 4 * cabeca.size() + 5 + 2 * (5 + 1 + 1500) + 4;
    sala->MandaLivro();
    EXPECT_EQ(sala->Stk, QStringLiteral("Jogo enviado."));
    ASSERT_TRUE(Espera([&] { return servidor.recebido.endsWith("fdj:"); }));
    EXPECT_EQ(servidor.recebido.size(), sala->MaxAEnviar);
    EXPECT_EQ(sala->Cli()->state(), QAbstractSocket::ConnectedState);
}

TEST_F(Sala, TransferenciasParadasOuSemRemetenteSaoDescartadas)
{
    // A 30 ms deadline lets a start with no lines expire; the 5 s wait relies on the room's own
    // timer.
    sala->recepcao.limites.prazoMs = 30;
    Trata("clx", QStringLiteral("bia|tmj:2"));
    ASSERT_TRUE(Espera([&] { return !sala->Chat.empty(); }, 5000)); // the room's own timer
    EXPECT_EQ(sala->Chat.back().texto, QStringLiteral(">>> O jogo enviado por bia chegou incompleto; nada foi gravado."));
    // A long deadline so only the list and the notice below end transfers.
    sala->recepcao.limites.prazoMs = 60000;
    sala->LimpaChat();
    Trata("clx", QStringLiteral("cid|tmj:2"));
    // A list without cid drops cid's transfer; dani's notice of leaving drops dani's, after the
    // notice itself is shown.
    Trata("lst", QStringLiteral("  2ana|"));
    Trata("clx", QStringLiteral("dani|tmj:2"));
    Trata("avs", QStringLiteral("dani saiu do chat."));
    QStringList textos;
    for (const LinhaChat& l : sala->Chat)
        textos << l.texto;
    EXPECT_EQ(textos,
              (QStringList{"", ">>> O jogo enviado por cid chegou incompleto; nada foi gravado.", "", "dani saiu do chat.", "",
                           ">>> O jogo enviado por dani chegou incompleto; nada foi gravado."}));
    EXPECT_EQ(sala->recepcao.EmCurso(), 0u);
}

TEST_F(Sala, LivroDeDezMilLinhasChegaInteiroEEmOrdem)
{
    Conecta();
    QStringList linhas;
    for (int i = 0; i < 10000; ++i)
        linhas << QStringLiteral("Linha %1 de um livro bem comprido, com acentuação.").arg(i);
    PoeLinhas(documento, linhas);
    sala->LstPar = {{QStringLiteral("bia")}};
    sala->Amigo = QStringLiteral("bia");
    sala->MandaLivro();
    ASSERT_TRUE(Espera([&] { return servidor.recebido.endsWith("fdj:"); }));
    const Cargas c = servidor.Cargas();
    // One start, ten thousand lines and one end.
    ASSERT_EQ(c.size(), 10002u);
    EXPECT_EQ(c[0], QByteArray("clx:bia|tmj:10000"));
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(c[size_t(i) + 1], "clx:bia|lnj:" + QByteArray::number(i) + "|" + ParaWindows1252(linhas[i]));
}

TEST_F(Sala, RecebeLivroInteiroNumaPastaNova)
{
    auto recebe = [&](const QString& de, const QStringList& linhas) {
        Trata("clx", de + QStringLiteral("|tmj:%1").arg(linhas.size()));
        for (int i = int(linhas.size()) - 1; i >= 0; --i) // any order will do
            Trata("clx", de + QStringLiteral("|lnj:%1|").arg(i) + linhas[i]);
        Trata("clx", de + QStringLiteral("|fdj:"));
    };
    const QStringList livroBia = {QStringLiteral("@000"), QString(), QStringLiteral("ação | w/ # fim")};
    recebe(QStringLiteral("bia"), livroBia);
    // A second book from the same sender goes to the next numbered folder.
    recebe(QStringLiteral("bia"), {QStringLiteral("x")});
    // The dots, slash and accented letter do not reach the folder name: "../Zé" gives "Z1".
    recebe(QStringLiteral("../Zé"), {QStringLiteral("y")});
    ASSERT_EQ(sala->recepcao.recebidos.size(), 3u);
    const QString recebidos = DirProg() + QStringLiteral("recebidos/");
    EXPECT_EQ(sala->recepcao.recebidos[0].pasta, recebidos + QStringLiteral("bia1/"));
    EXPECT_EQ(sala->recepcao.recebidos[1].pasta, recebidos + QStringLiteral("bia2/"));
    EXPECT_EQ(sala->recepcao.recebidos[2].pasta, recebidos + QStringLiteral("Z1/"));
    EXPECT_EQ(sala->recepcao.recebidos[0].linhas, 3);
    QTextDocument lido;
    ASSERT_TRUE(CarregaLivro(recebidos + QStringLiteral("bia1/bia1.txt"), lido));
    EXPECT_EQ(lido.toPlainText(), livroBia.join(u'\n'));
    // The pane names the sender as received, while the folder uses the cleaned name.
    EXPECT_EQ(sala->Chat.back().texto, QStringLiteral(">>> Jogo recebido de ../Zé, gravado na pasta ") + recebidos + "Z1/");
}

TEST_F(Sala, LivroIncompletoOuIncoerenteNaoGravaNada)
{
    const std::vector<QStringList> casos = {
        {"tmj:3", "lnj:0|a", "lnj:1|b", "fdj:"},            // one line missing
        {"tmj:2", "lnj:0|a", "lnj:0|a", "lnj:1|b", "fdj:"}, // an index twice
        {"tmj:2", "lnj:0|a", "lnj:2|c", "lnj:1|b", "fdj:"}, // an index past the count
        {"tmj:x", "lnj:0|a", "fdj:"},                       // no count
        {"tmj:0", "fdj:"},                                  // nothing to save
        {"tmj:999999999", "lnj:0|a", "fdj:"},               // more lines than a book may have
        {"tmj:1", "lnj:-1|a", "lnj:0|a", "fdj:"},           // a bad index
        {"tmj:2", "lnj:0|a", "tmj:1", "lnj:0|a", "fdj:"},   // started again: the first is lost
    };
    for (const QStringList& caso : casos) {
        sala->LimpaChat();
        for (const QString& parte : caso)
            Trata("clx", QStringLiteral("bia|") + parte);
        // Chat[0] is the empty line before the notice, so the notice is Chat[1].
        EXPECT_TRUE(sala->Chat.size() >= 2 && sala->Chat[1].texto.contains(QStringLiteral("incompleto")))
            << caso.join(u' ').toStdString();
    }
    // Only the last case's restart was whole.
    EXPECT_EQ(sala->recepcao.recebidos.size(), 1u);
    // The restart in the last case arrives whole and is saved as bia1.
    EXPECT_EQ(QDir(DirProg() + QStringLiteral("recebidos")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"bia1"});
    // Lines or an end without a start are strays: ignored.
    sala->LimpaChat();
    Trata("clx", QStringLiteral("cid|lnj:0|a"));
    Trata("clx", QStringLiteral("cid|fdj:"));
    // A start from this nick adds nothing to the pane, like the stray line and end from cid.
    Trata("clx", QStringLiteral("nick-grande-demais|tmj:1"));
    EXPECT_TRUE(sala->Chat.empty());
}

TEST_F(Sala, GravarChatEmTextoSimples)
{
    const QString arquivo = dir.filePath(QStringLiteral("chat.txt"));
    // An empty pane writes an empty file.
    sala->GravaChat(arquivo);
    QFile vazio(arquivo);
    ASSERT_TRUE(vazio.open(QIODevice::ReadOnly));
    EXPECT_EQ(vazio.readAll(), QByteArray());
    Trata("msg", QStringLiteral("bia: olá"));
    sala->GravaChat(arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines are written in Windows-1252 (á is 0xE1), each ended by CRLF, the leading empty line
    // included.
    EXPECT_EQ(f.readAll(), QByteArray("\r\nbia:\r\nol\xE1\r\n"));
    // A folder that does not exist makes the write throw.
    EXPECT_THROW(sala->GravaChat(dir.filePath(QStringLiteral("nao/existe.txt"))), ErroRelatado);
}

TEST_F(Sala, OPainelEAListaTemLimite)
{
    // With SemEspaco each sys message is exactly one line, so the count is exact.
    sala->AlternaSemEspaco();
    for (size_t i = 0; i < SalaChat::MaxLinhasChat + 10; ++i)
        Trata("sys", QString::number(i));
    EXPECT_EQ(sala->Chat.size(), SalaChat::MaxLinhasChat);
    // The oldest ten lines are dropped first, so the front is the eleventh message.
    EXPECT_EQ(sala->Chat.front().texto, QStringLiteral("10"));
    QString enorme;
    // More entries than the cap; the parsed list stops at MaxParticipantes.
    for (size_t i = 0; i < SalaChat::MaxParticipantes + 5; ++i)
        enorme += QStringLiteral("  2n%1|").arg(i);
    Trata("lst", enorme);
    EXPECT_EQ(sala->LstPar.size(), SalaChat::MaxParticipantes);
}

TEST_F(Sala, UmaPausaDentroDeUmaLinhaDoLivroNaoGravaOLivroCortado)
{
    Conecta();
    const QStringList linhas = {QStringLiteral("@000"), QStringLiteral("Uma linha que chega em dois pedaços"),
                                QStringLiteral("@FIM a última")};
    const QByteArray fluxo = LivroDoServidor(QStringLiteral("bia"), linhas);
    const qsizetype linha1 = fluxo.indexOf("lnj:1|") + 6, linha2 = fluxo.indexOf("lnj:2|") + 6;
    // The pause falls at the line's start, inside it, before its last byte, inside the last line.
    const qsizetype cortes[] = {linha1, fluxo.indexOf("em dois"), fluxo.indexOf("w/#", linha1) - 1, linha2 + 4};
    for (const qsizetype corte : cortes) {
        sala->LimpaChat();
        // Makes an assertion failing inside the helper stop this test too.
        ASSERT_NO_FATAL_FAILURE(EnviaComPausas(fluxo, {corte}));
        // The tail the reader dropped tells the transfer is damaged: nothing is saved, and the
        // pane says the book arrived incomplete, once.
        EXPECT_EQ(Textos(), "\n" + Incompleto("bia").toStdString()) << corte;
        EXPECT_TRUE(sala->recepcao.recebidos.empty()) << corte;
        // Not even the received folder is created for a damaged transfer.
        EXPECT_FALSE(QFileInfo::exists(DirProg() + QStringLiteral("recebidos"))) << corte;
        EXPECT_EQ(sala->recepcao.EmCurso(), 0u);
    }
    // The sender may send again: a book that arrives whole is saved whole.
    sala->LimpaChat();
    // No cuts: the whole stream in one piece.
    ASSERT_NO_FATAL_FAILURE(EnviaComPausas(fluxo, {}));
    ASSERT_EQ(sala->recepcao.recebidos.size(), 1u);
    QTextDocument lido;
    ASSERT_TRUE(CarregaLivro(sala->recepcao.recebidos[0].pasta + QStringLiteral("bia1.txt"), lido));
    EXPECT_EQ(lido.toPlainText().toStdString(), linhas.join(u'\n').toStdString());
    EXPECT_EQ(Textos(), ("\n>>> Jogo recebido de bia, gravado na pasta " + sala->recepcao.recebidos[0].pasta).toStdString());
}

TEST_F(Sala, PausasEntreAsLinhasDoLivroGravamOLivroInteiro)
{
    Conecta();
    // Lines that end in what may begin the next message's mark ("w", "w/"), and an empty one.
    const QStringList linhas = {QStringLiteral("@000"), QStringLiteral("O mágico faz o show"), QStringLiteral("e diz: w/"),
                                QString(), QStringLiteral("@FIM")};
    const QByteArray fluxo = LivroDoServidor(QStringLiteral("bia"), linhas);
    // A pause before every message, and one after the first one or two bytes of its mark.
    for (const qsizetype dentroDaMarca : {0, 1, 2}) {
        std::vector<qsizetype> cortes;
        // Searching from 1 skips the mark at the stream's start, so no piece is empty.
        for (qsizetype p = fluxo.indexOf("w/#", 1); p >= 0; p = fluxo.indexOf("w/#", p + 1))
            cortes.push_back(p + dentroDaMarca);
        sala->LimpaChat();
        ASSERT_NO_FATAL_FAILURE(EnviaComPausas(fluxo, cortes));
        // Received books accumulate across iterations since clearing the pane keeps them, hence
        // one more each time.
        ASSERT_EQ(sala->recepcao.recebidos.size(), size_t(dentroDaMarca + 1)) << Textos();
        const LivroRecebido& recebido = sala->recepcao.recebidos.back();
        EXPECT_EQ(Textos(), ("\n>>> Jogo recebido de bia, gravado na pasta " + recebido.pasta).toStdString());
        QTextDocument lido;
        // Each save goes to the next numbered folder and file: bia1, bia2, bia3.
        ASSERT_TRUE(CarregaLivro(recebido.pasta + QStringLiteral("bia%1.txt").arg(dentroDaMarca + 1), lido));
        EXPECT_EQ(lido.toPlainText().toStdString(), linhas.join(u'\n').toStdString()) << dentroDaMarca;
    }
}
