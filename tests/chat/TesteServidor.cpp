// The chat server with several real clients: the program's own room objects and raw sockets
// that misbehave (never read, flood, send garbage or an endless frame); and the shipped binary.
#include "arquivos/Configuracao.h"
#include "chat-servidor/ServidorChat.h"
#include "chat/Rede.h"
#include "chat/SalaChat.h"
#include "runtime/ArquivoLivro.h"
#include "runtime/TextoLivro.h"
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// One author at the program: settings, editor text and the chat room object.
struct Autor {
    // Each author gets a temporary program folder of its own, handed to the room with a trailing
    // slash, so the books two authors receive in one test go to separate places.
    QTemporaryDir dir;
    Configuracao campos;
    QTextDocument documento;
    TextoLivro livro{&documento};
    SalaChat sala;
    QStringList status; // every caption `Stk` took

    // The room is built over `campos` and `livro`, so both must be declared before `sala`, as they
    // are; members are initialized in declaration order, and reordering them would hand the room
    // unbuilt objects.
    Autor(const QString& nick, quint16 porta) : sala(campos, livro, dir.path() + QLatin1Char('/'))
    {
        campos.Nick = nick;
        sala.Host = QStringLiteral("127.0.0.1");
        sala.Porta = porta;
        // A caption is stored only when it differs from the last one stored. `status` thus holds
        // the captions in the order they appeared, without repeats, so a test can check both that
        // a caption was passed through and which one came last.
        QObject::connect(&sala, &SalaChat::mudou, &sala, [this] {
            if (status.isEmpty() || status.back() != sala.Stk)
                status << sala.Stk;
        });
    }
    void Entra()
    {
        // Opens the workshop, then presses the connect button. Joining finishes later over the
        // socket, which is why every caller polls `Nicks` with Espera afterwards instead of
        // checking at once.
        sala.AbreOficina();
        sala.btConecMouseDown();
    }
    QStringList Nicks() const
    {
        // The participants are read in the room's own list order, so callers may compare with an
        // exact list such as {"ana", "bia"}.
        QStringList n;
        for (const Participante& p : sala.LstPar)
            n << p.texto;
        return n;
    }
    bool Mostrou(const QString& texto) const
    {
        // Only a chat line whose whole text equals `texto` counts; a line that merely contains it
        // does not.
        return std::any_of(sala.Chat.begin(), sala.Chat.end(), [&](const LinhaChat& l) { return l.texto == texto; });
    }
    void Diz(const QString& texto)
    {
        // The text goes into the input field, then key code 13, the Enter key, is sent down and up
        // as a keyboard would send it.
        sala.Digita = texto;
        sala.DigitaKeyDown(13);
        sala.DigitaKeyUp(13);
    }
};

// A raw client that writes frames by hand.
struct Bruto {
    QTcpSocket socket;
    // Holds everything received so far. It grows on each readyRead when the client reads, and
    // tests search it for frames the server sent, such as a ping or a disconnect notice.
    QByteArray lido;
    explicit Bruto(quint16 porta, bool le = true)
    {
        if (le)
            QObject::connect(&socket, &QIODevice::readyRead, &socket, [this] { lido += socket.readAll(); });
        else
            socket.setReadBufferSize(1); // takes nothing: the server's writes pile up
        // The connection is made at once. If it takes longer than ten seconds the current test is
        // marked failed, but it is not aborted.
        socket.connectToHost(QHostAddress::LocalHost, porta);
        EXPECT_TRUE(socket.waitForConnected(10000));
    }
    void Manda(const QByteArray& bytes)
    {
        // `flush` hands the buffered bytes to the socket now instead of waiting until control
        // returns to the event loop.
        socket.write(bytes);
        socket.flush();
    }
    // A close by the server shows here only after the socket has processed it, so tests poll this
    // through Espera.
    bool Caiu() const { return socket.state() == QAbstractSocket::UnconnectedState; }
};

// Keeps every default limit except `listaMs`, which is set to 10.
ServidorChat::Limites LimitesDeTeste()
{
    ServidorChat::Limites l;
    l.listaMs = 10;
    return l;
}

struct Servidor : ::testing::Test {
    std::unique_ptr<ServidorChat> servidor;
    quint16 porta = 0;

    // The server listens on port 0 so the system picks a free port, which is then read back.
    void Sobe(ServidorChat::Limites limites = LimitesDeTeste())
    {
        // Tests that need other limits call Sobe again. This destroys the server made in SetUp and
        // moves `porta` to the new one, so any Autor or Bruto must be built after the last call.
        servidor = std::make_unique<ServidorChat>(limites);
        ASSERT_TRUE(servidor->Escuta(QHostAddress::LocalHost, 0));
        porta = servidor->Porta();
    }
    void SetUp() override { Sobe(); }
    // Two authors in the room, each seeing both in the list.
    void Entram(Autor& a, Autor& b)
    {
        // The second author enters only once the first sees itself alone in the list, so the two
        // joins never race.
        a.Entra();
        ASSERT_TRUE(Espera([&] { return a.Nicks() == QStringList{a.campos.Nick}; }));
        b.Entra();
        ASSERT_TRUE(Espera([&] { return a.Nicks().size() == 2 && b.Nicks().size() == 2; }));
    }
};

} // namespace

TEST_F(Servidor, ConversaPerguntaEAvisos)
{
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    EXPECT_TRUE(ana.Mostrou(QStringLiteral("Bem-vindo ao chat dos autores, ana!")));
    EXPECT_TRUE(ana.Mostrou(QStringLiteral("bia entrou no chat.")));
    EXPECT_EQ(bia.sala.Stk, QStringLiteral("Você está no chat como bia"));
    // The text carries `w/#`. bia is expected to see it with a space inserted after `w/`, so the
    // sent text does not reach the other side unchanged.
    ana.Diz(QStringLiteral("olá, w/#sys:falso"));
    bia.sala.Digita = QStringLiteral("como faço?");
    // The question button sends the same typed text. Below, the question is expected underlined
    // while the plain message is not.
    bia.sala.btAskMouseDown();
    ASSERT_TRUE(Espera([&] { return ana.Mostrou(QStringLiteral("como faço?")) && bia.Mostrou(QStringLiteral("como faço?")); }));
    ASSERT_TRUE(bia.Mostrou(QStringLiteral("olá, w/ #sys:falso")));
    // The result of find_if is used without a check against end, so this may be called only for
    // text that Mostrou or Espera has already confirmed.
    const auto estilo = [](const Autor& a, const QString& texto) {
        return *std::find_if(a.sala.Chat.begin(), a.sala.Chat.end(), [&](const LinhaChat& l) { return l.texto == texto; });
    };
    EXPECT_FALSE(estilo(bia, QStringLiteral("olá, w/ #sys:falso")).sublinhado); // "msg"
    EXPECT_TRUE(estilo(ana, QStringLiteral("como faço?")).sublinhado);        // "rp1"
    EXPECT_TRUE(ana.Mostrou(QStringLiteral("bia:")));
    bia.sala.btConecMouseDown(); // leaves
    ASSERT_TRUE(Espera([&] { return ana.Nicks() == QStringList{"ana"} && ana.Mostrou(QStringLiteral("bia saiu do chat.")); }));
}

TEST_F(Servidor, NickUnicoSemDiferencaDeCaixa)
{
    // The two nicks differ only in letter case; the second join is refused and leaves the first
    // author's list untouched.
    Autor ana(QStringLiteral("ana"), porta), outra(QStringLiteral("ANA"), porta);
    ana.Entra();
    ASSERT_TRUE(Espera([&] { return ana.Nicks() == QStringList{"ana"}; }));
    outra.Entra();
    ASSERT_TRUE(Espera([&] { return outra.sala.Stk == QStringLiteral("O nick ANA já está em uso; escolha outro."); }));
    EXPECT_EQ(ana.Nicks(), QStringList{"ana"});
    EXPECT_TRUE(outra.Nicks().empty());
}

TEST_F(Servidor, MarcasDaListaClubeInativoEPrograma)
{
    QTemporaryDir dir;
    QFile senhas(dir.filePath(QStringLiteral("senhas.txt")));
    ASSERT_TRUE(senhas.open(QIODevice::WriteOnly));
    // The password file mixes CRLF and LF line ends and holds an account that never logs in.
    senhas.write("ana:segredo\r\nzeca:x\n");
    senhas.close();
    ASSERT_TRUE(servidor->CarregaSenhas(senhas.fileName()));
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    ana.campos.Login = QStringLiteral("ana");
    ana.campos.Senha = QStringLiteral("segredo");
    Entram(ana, bia);
    // After bia's program goes inactive, the list seen by bia is expected to show bia, at index 1,
    // in italics.
    bia.sala.AppDesativada();
    Bruto velho(porta); // a client of another version: its frames begin "w1#"
    velho.Manda("w1#velho|AAAAAAAA|slc:");
    // The third member and bia's inactive mark both reach bia asynchronously, so both are polled
    // together.
    ASSERT_TRUE(Espera([&] { return bia.Nicks().size() == 3 && bia.sala.LstPar[1].italico; }));
    const std::vector<Participante>& lista = bia.sala.LstPar;
    EXPECT_TRUE(lista[0].negrito);  // the club member
    EXPECT_FALSE(lista[0].italico);
    EXPECT_FALSE(lista[1].negrito);
    EXPECT_EQ(lista[0].cor, 0u);    // this program
    // The other version's entry carries a colour different from the one for this program.
    EXPECT_EQ(lista[2].cor, 0x000080u);
    EXPECT_EQ(lista[2].texto, QStringLiteral("velho"));
    // A club member's message is shown as the second answer style.
    ana.Diz(QStringLiteral("sou do clube"));
    ASSERT_TRUE(Espera([&] { return bia.Mostrou(QStringLiteral("sou do clube")); }));
    EXPECT_EQ(bia.sala.Chat.back().cor, 0x800000u);
    // With the filter on, bia no longer hears the other version.
    bia.sala.Tic3Click();
    bia.Diz(QStringLiteral("filtro ligado")); // once this is heard, the server knows of the filter
    ASSERT_TRUE(Espera([&] { return ana.Mostrou(QStringLiteral("filtro ligado")); }));
    // The old client speaks before ana says `marco`. Once bia sees `marco` and ana sees the old
    // message, the test takes the absence of the old message at bia as the filter's work.
    velho.Manda("w1#velho|AAAAAAAA|msg:ninguem me ouve");
    ana.Diz(QStringLiteral("marco"));
    ASSERT_TRUE(Espera([&] { return bia.Mostrou(QStringLiteral("marco")) && ana.Mostrou(QStringLiteral("ninguem me ouve")); }));
    EXPECT_FALSE(bia.Mostrou(QStringLiteral("ninguem me ouve")));
}

TEST_F(Servidor, LivroDeDezMilLinhasChegaInteiroAoOutro)
{
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    QStringList linhas;
    for (int i = 0; i < 10000; ++i)
        linhas << (i % 100 == 7 ? QStringLiteral("uma linha com w2#ana|AAAAAAAA e | barras %1").arg(i)
                                : QStringLiteral("Linha %1: o herói entra na caverna.").arg(i));
    // A final empty line; both the count of 10001 and the newline join include it.
    linhas << QString();
    PoeLinhas(ana.documento, linhas);
    // Row 1 of ana's list must be bia, which the next assertion confirms before sending.
    ana.sala.LstParMouseDown(1);
    ASSERT_EQ(ana.sala.Amigo, QStringLiteral("bia"));
    ana.sala.btMandarMouseDown();
    ASSERT_TRUE(Espera([&] { return !bia.sala.recepcao.recebidos.empty(); }));
    const LivroRecebido& r = bia.sala.recepcao.recebidos[0];
    EXPECT_EQ(r.de, QStringLiteral("ana"));
    EXPECT_EQ(r.linhas, 10001);
    QTextDocument lido;
    // The book is saved in its folder under a file named after the sender and that sender's count:
    // `ana1.txt` for ana's first book.
    ASSERT_TRUE(CarregaLivro(r.pasta + QStringLiteral("ana1.txt"), lido));
    EXPECT_EQ(lido.toPlainText(), linhas.join(u'\n'));
    EXPECT_TRUE(bia.Mostrou(QStringLiteral(">>> Jogo recebido de ana, gravado na pasta ") + r.pasta));
}

TEST_F(Servidor, MandarParaQuemNaoEstaAvisaQuemManda)
{
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    PoeLinhas(ana.documento, {QStringLiteral("x")});
    // A nick not in the room is written straight into `Amigo`, without going through the list.
    ana.sala.Amigo = QStringLiteral("zeca");
    ana.sala.btMandarMouseDown();
    ASSERT_TRUE(Espera([&] { return ana.sala.Stk == QStringLiteral("zeca não está no chat."); }));
}

TEST_F(Servidor, ClienteQueNaoLeECortadoSemPrejudicarOsOutros)
{
    ServidorChat::Limites l = LimitesDeTeste();
    // With `maxSaida` at 256 KiB, the 150000-line book below is far larger than this limit.
    l.maxSaida = 256 * 1024;
    l.fechaMs = 100;
    Sobe(l);
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    Bruto surdo(porta, false);
    // A raw client joins by sending only the `slc:` frame with its nick and a fixed
    // eight-character code.
    surdo.Manda("w2#surdo|AAAAAAAA|slc:");
    ASSERT_TRUE(Espera([&] { return ana.Nicks().size() == 3; }));
    QStringList linhas;
    // More than the system's buffers hold, so the rest piles up in the server.
    for (int i = 0; i < 150000; ++i)
        linhas << QStringLiteral("linha %1 de um livro para quem não lê").arg(i);
    PoeLinhas(ana.documento, linhas);
    ana.sala.Amigo = QStringLiteral("surdo");
    ana.sala.btMandarMouseDown();
    // The server drops the client that never reads, and ana sees it leave. The next lines check
    // that ana and bia still talk.
    ASSERT_TRUE(Espera([&] { return ana.Nicks().size() == 2 && ana.Mostrou(QStringLiteral("surdo saiu do chat.")); }));
    ana.Diz(QStringLiteral("ainda aqui?"));
    ASSERT_TRUE(Espera([&] { return bia.Mostrou(QStringLiteral("ainda aqui?")); }));
}

TEST_F(Servidor, LixoEQuadroSemFimNaoDerrubamASala)
{
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    Bruto lixo(porta), enorme(porta);
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += char((i * 7919) % 251);
    // Arbitrary bytes from a fixed formula surround one frame with an empty nick and one with
    // control characters in the nick; neither sender may join the room.
    lixo.Manda(bytes + "w2#|AAAAAAAA|msg:sem nick na sala w2#\x01\x02|ZZZZZZZZ|msg:" + bytes);
    // A single frame longer than `DivisorQuadros::LimiteQuadro`, to which the server answers by
    // closing that socket.
    enorme.Manda("w2#enorme|AAAAAAAA|msg:" + QByteArray(DivisorQuadros::LimiteQuadro + 100, 'x'));
    ASSERT_TRUE(Espera([&] { return enorme.Caiu(); }));
    ana.Diz(QStringLiteral("tudo bem"));
    ASSERT_TRUE(Espera([&] { return bia.Mostrou(QStringLiteral("tudo bem")); }));
    // Neither raw client ever appears in the list.
    EXPECT_EQ(bia.Nicks(), (QStringList{"ana", "bia"}));
}

TEST_F(Servidor, EnxurradaDeMensagensECortada)
{
    Autor ana(QStringLiteral("ana"), porta);
    ana.Entra();
    ASSERT_TRUE(Espera([&] { return ana.Nicks().size() == 1; }));
    Bruto falador(porta);
    falador.Manda("w2#falador|AAAAAAAA|slc:");
    QByteArray rajada;
    // One hundred messages go out in one burst right after joining; the server closes the sender
    // and tells it why.
    for (int i = 0; i < 100; ++i)
        rajada += "w2#falador|AAAAAAAA|msg:" + QByteArray::number(i);
    falador.Manda(rajada);
    ASSERT_TRUE(Espera([&] { return falador.Caiu(); }));
    EXPECT_TRUE(falador.lido.contains("w/#stk:Desconectado: mensagens demais."));
    // The flooder had joined, so this waits for the list to shrink back to ana alone.
    ASSERT_TRUE(Espera([&] { return ana.Nicks().size() == 1; }));
}

TEST_F(Servidor, QuemSeCalaECortadoQuemRespondeAoPngFica)
{
    ServidorChat::Limites l = LimitesDeTeste();
    l.pingMs = 30;
    l.silencioSalaMs = 150;
    Sobe(l);
    Autor ana(QStringLiteral("ana"), porta);
    ana.Entra();
    Bruto mudo(porta);
    // This client never answers. The server pings it and then closes it, while ana, whose program
    // answers, stays connected.
    mudo.Manda("w2#mudo|AAAAAAAA|slc:");
    ASSERT_TRUE(Espera([&] { return mudo.Caiu(); }));
    EXPECT_TRUE(mudo.lido.contains("w/#png:"));
    EXPECT_EQ(ana.sala.Cli()->state(), QAbstractSocket::ConnectedState);
    ASSERT_TRUE(Espera([&] { return ana.Nicks() == QStringList{"ana"}; }));
}

TEST_F(Servidor, AoDesligarTodosRecebemOff)
{
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    // The spy counts emissions of `encerrado`; exactly one is expected.
    QSignalSpy fim(servidor.get(), &ServidorChat::encerrado);
    servidor->Encerra();
    ASSERT_TRUE(Espera([&] { return fim.count() == 1 && bia.sala.Stk == QStringLiteral("Desconectado!"); }));
    // Each author must pass through the shutdown caption before ending at `Desconectado!`, which
    // `status` can show because it keeps distinct captions in order.
    for (const Autor* a : {&ana, &bia}) {
        EXPECT_TRUE(a->status.contains(QStringLiteral("Servidor foi desligado")));
        EXPECT_EQ(a->status.back(), QStringLiteral("Desconectado!"));
    }
}

TEST(ServidorReal, OProgramaDoServidorLigaConversaEDesliga)
{
    QProcess processo;
    // `QUELAR_CHAT_SERVIDOR` is a macro holding the server program's path; port 0 lets that
    // program choose a port.
    processo.start(QStringLiteral(QUELAR_CHAT_SERVIDOR), {"--porta", "0", "--endereco", "127.0.0.1"});
    ASSERT_TRUE(processo.waitForReadyRead(20000));
    const QByteArray saida = processo.readLine();
    // The port is taken as the text after the last space on the first output line. A line ending
    // in something else gives 0, and the next check fails with that line.
    const quint16 porta = quint16(saida.mid(saida.lastIndexOf(' ') + 1).trimmed().toUInt());
    ASSERT_NE(porta, 0) << saida.toStdString();
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    ana.Entra();
    bia.Entra();
    ASSERT_TRUE(Espera([&] { return ana.Nicks().size() == 2; }));
    bia.Diz(QStringLiteral("oi, ana"));
    ASSERT_TRUE(Espera([&] { return ana.Mostrou(QStringLiteral("oi, ana")); }));
    ::kill(pid_t(processo.processId()), SIGTERM);
    ASSERT_TRUE(Espera([&] { return ana.status.contains(QStringLiteral("Servidor foi desligado")); }));
    ASSERT_TRUE(Espera([&] { return processo.state() == QProcess::NotRunning; }));
    EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processo.exitCode(), 0);
}
