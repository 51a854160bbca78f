// The chat server with several real clients: the program's own room objects and raw sockets
// that misbehave (never read, flood, send garbage or an endless frame).
#include "chat/ClientesChat.h"
#include "chat/RelogioDeTeste.h"
#include "chat/servidor/ServidorChat.h"
#include "motor/ArquivoLivro.h"
#include <QSignalSpy>

namespace {

// Keeps the default limits but lowers listaMs to 10, so the participant list goes out soon after a
// change. EsperaComALista moves the test clock by this same value at each look, so the two stay in
// step.
ServidorChat::Limites LimitesDeTeste()
{
    ServidorChat::Limites l;
    l.listaMs = 10;
    return l;
}

// Each test starts with a server on localhost at a port the system chooses. A test that needs
// other limits calls Sobe again, and the unique_ptr assignment destroys the server made in SetUp.
struct Servidor : ::testing::Test {
    std::unique_ptr<ServidorChat> servidor;
    quint16 porta = 0;
    std::shared_ptr<RelogioDeTeste> relogio; // the server's clock, in the tests that move it

    // Listening on port 0 lets the system pick a free port. Porta() is read afterwards so clients
    // connect to the port actually bound.
    void Sobe(ServidorChat::Limites limites = LimitesDeTeste(), std::shared_ptr<Relogio> tempo = RelogioDoSistema())
    {
        // Replacing the pointer ends any earlier server, so only the newest one and its port are
        // in use.
        servidor = std::make_unique<ServidorChat>(limites, nullptr, std::move(tempo));
        ASSERT_TRUE(servidor->Escuta(QHostAddress::LocalHost, 0));
        porta = servidor->Porta();
    }
    void SetUp() override { Sobe(); }
    void SobeComRelogioDeTeste(ServidorChat::Limites limites)
    {
        // The fixture keeps this shared clock so tests can move the server's time with Avanca.
        // EsperaComALista relies on it, so call it only after this setup; with the system clock
        // relogio stays empty.
        relogio = std::make_shared<RelogioDeTeste>();
        Sobe(limites, relogio);
    }
    // Waits for `pronto` with the test's clock moved on by the list's period at each look, so the
    // participant list goes out as it would in time.
    bool EsperaComALista(const std::function<bool()>& pronto)
    {
        // Each look first moves the clock one list period and then asks pronto. A list due listaMs
        // after a change is therefore sent between two looks.
        return Espera([&] {
            relogio->Avanca(LimitesDeTeste().listaMs);
            return pronto();
        });
    }
    // Two authors in the room, each seeing both in the list.
    void Entram(Autor& a, Autor& b)
    {
        // a enters alone and must first see only itself. That way b's arrival is the one change
        // that brings both lists to two names.
        a.Entra();
        ASSERT_TRUE(Espera([&] { return a.Nicks() == QStringList{a.campos.Nick}; }));
        b.Entra();
        ASSERT_TRUE(Espera([&] { return a.Nicks().size() == 2 && b.Nicks().size() == 2; }));
    }
};

} // namespace

TEST_F(Servidor, ConversaPerguntaEAvisos)
{
    // Both clients use the fixture's port from SetUp.
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    EXPECT_TRUE(ana.Mostrou(QStringLiteral("Bem-vindo ao chat dos autores, ana!")));
    EXPECT_TRUE(ana.Mostrou(QStringLiteral("bia entrou no chat.")));
    EXPECT_EQ(bia.sala.Stk, QStringLiteral("Você está no chat como bia"));
    ana.Diz(QStringLiteral("olá, w/#sys:falso"));
    bia.sala.Digita = QStringLiteral("como faço?");
    bia.sala.Pergunta();
    ASSERT_TRUE(Espera([&] { return ana.Mostrou(QStringLiteral("como faço?")) && bia.Mostrou(QStringLiteral("como faço?")); }));
    ASSERT_TRUE(bia.Mostrou(QStringLiteral("olá, w/ #sys:falso")));
    // Returns the first chat line with exactly this text. The match is dereferenced unchecked, so
    // it is used only on texts Espera has already seen shown.
    const auto estilo = [](const Autor& a, const QString& texto) {
        return *std::find_if(a.sala.Chat.begin(), a.sala.Chat.end(), [&](const LinhaChat& l) { return l.texto == texto; });
    };
    EXPECT_FALSE(estilo(bia, QStringLiteral("olá, w/ #sys:falso")).sublinhado); // "msg"
    EXPECT_TRUE(estilo(ana, QStringLiteral("como faço?")).sublinhado);          // "rp1"
    EXPECT_TRUE(ana.Mostrou(QStringLiteral("bia:")));
    // Toggling the connection of a client in the room takes it out. ana's list then drops to
    // herself, and she sees the leave notice.
    bia.sala.AlternaConexao(); // leaves
    ASSERT_TRUE(Espera([&] { return ana.Nicks() == QStringList{"ana"} && ana.Mostrou(QStringLiteral("bia saiu do chat.")); }));
}

TEST_F(Servidor, NickUnicoSemDiferencaDeCaixa)
{
    // Same nick in another case. The room has to treat "ANA" as taken by "ana".
    Autor ana(QStringLiteral("ana"), porta), outra(QStringLiteral("ANA"), porta);
    ana.Entra();
    ASSERT_TRUE(Espera([&] { return ana.Nicks() == QStringList{"ana"}; }));
    outra.Entra();
    ASSERT_TRUE(Espera([&] { return outra.sala.Stk == QStringLiteral("O nick ANA já está em uso; escolha outro."); }));
    EXPECT_EQ(ana.Nicks(), QStringList{"ana"});
    // The refused client is never sent a list, so its own list stays empty.
    EXPECT_TRUE(outra.Nicks().empty());
}

TEST_F(Servidor, MarcasDaListaClubeInativoEPrograma)
{
    QTemporaryDir dir;
    QFile senhas(dir.filePath(QStringLiteral("senhas.txt")));
    ASSERT_TRUE(senhas.open(QIODevice::WriteOnly));
    // One entry ends in CRLF and the other in LF, so both line endings are loaded. ana's login and
    // password match the first entry, which makes her the bold club member.
    senhas.write("ana:segredo\r\nzeca:x\n");
    senhas.close();
    ASSERT_TRUE(servidor->CarregaSenhas(senhas.fileName()));
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    ana.campos.Login = QStringLiteral("ana");
    ana.campos.Senha = QStringLiteral("segredo");
    Entram(ana, bia);
    bia.sala.AppDesativada();
    Bruto velho(porta); // a client of another version: its frames begin "w1#"
    velho.Manda("w1#velho|AAAAAAAA|slc:");
    // Three names means velho was admitted even though its frames use the other head. The list
    // order is ana, bia, velho.
    ASSERT_TRUE(Espera([&] { return bia.Nicks().size() == 3 && bia.sala.LstPar[1].italico; }));
    const std::vector<Participante>& lista = bia.sala.LstPar;
    EXPECT_TRUE(lista[0].negrito); // the club member
    EXPECT_FALSE(lista[0].italico);
    EXPECT_FALSE(lista[1].negrito);
    EXPECT_EQ(lista[0].cor, 0u); // this program
    EXPECT_EQ(lista[2].cor, 0x000080u);
    EXPECT_EQ(lista[2].texto, QStringLiteral("velho"));
    // A club member's message is shown as the second answer style.
    ana.Diz(QStringLiteral("sou do clube"));
    ASSERT_TRUE(Espera([&] { return bia.Mostrou(QStringLiteral("sou do clube")); }));
    EXPECT_EQ(bia.sala.Chat.back().cor, 0x800000u);
    // With the filter on, bia no longer hears the other version.
    bia.sala.AlternaFiltro();
    bia.Diz(QStringLiteral("filtro ligado")); // once this is heard, the server knows of the filter
    ASSERT_TRUE(Espera([&] { return ana.Mostrou(QStringLiteral("filtro ligado")); }));
    velho.Manda("w1#velho|AAAAAAAA|msg:ninguem me ouve");
    // ana's "marco" is a marker. ana hearing velho proves the server relayed his line. bia getting
    // the later marker without it shows the filter dropped it for her only.
    ana.Diz(QStringLiteral("marco"));
    ASSERT_TRUE(Espera([&] { return bia.Mostrou(QStringLiteral("marco")) && ana.Mostrou(QStringLiteral("ninguem me ouve")); }));
    EXPECT_FALSE(bia.Mostrou(QStringLiteral("ninguem me ouve")));
}

TEST_F(Servidor, LivroDeDezMilLinhasChegaInteiroAoOutro)
{
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    QStringList linhas;
    // One line in every hundred (i = 7, 107, 207, …) holds frame heads and pipes. They must arrive
    // as plain book text.
    for (int i = 0; i < 10000; ++i)
        linhas << (i % 100 == 7 ? QStringLiteral("uma linha com w2#ana|AAAAAAAA e | barras %1").arg(i)
                                : QStringLiteral("Linha %1: o herói entra na caverna.").arg(i));
    linhas << QString();
    PoeLinhas(ana.documento, linhas);
    // Index 1 is bia, the second name in ana's list, and Amigo confirms it.
    ana.sala.EscolheParticipante(1);
    ASSERT_EQ(ana.sala.Amigo, QStringLiteral("bia"));
    ana.sala.MandaLivro();
    ASSERT_TRUE(Espera([&] { return !bia.sala.recepcao.recebidos.empty(); }));
    const LivroRecebido& r = bia.sala.recepcao.recebidos[0];
    EXPECT_EQ(r.de, QStringLiteral("ana"));
    EXPECT_EQ(r.linhas, 10001);
    QTextDocument lido;
    ASSERT_TRUE(CarregaLivro(r.pasta + QStringLiteral("ana1.txt"), lido));
    EXPECT_EQ(lido.toPlainText(), linhas.join(u'\n'));
    EXPECT_TRUE(bia.Mostrou(QStringLiteral(">>> Jogo recebido de ana, gravado na pasta ") + r.pasta));
}

TEST_F(Servidor, MandarParaQuemNaoEstaAvisaQuemManda)
{
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    PoeLinhas(ana.documento, {QStringLiteral("x")});
    // zeca is set directly instead of chosen from the list. The server finds no such nick and
    // answers the sender with a status line.
    ana.sala.Amigo = QStringLiteral("zeca");
    ana.sala.MandaLivro();
    ASSERT_TRUE(Espera([&] { return ana.sala.Stk == QStringLiteral("zeca não está no chat."); }));
}

TEST_F(Servidor, ClienteQueNaoLeECortadoSemPrejudicarOsOutros)
{
    ServidorChat::Limites l = LimitesDeTeste();
    // A 256 KiB per-client backlog and a 100 ms close time. The deaf client is cut quickly once
    // the book piles up.
    l.maxSaida = 256 * 1024;
    l.fechaMs = 100;
    Sobe(l);
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    // This raw socket is opened with false and, in this test, reads nothing the server sends.
    Bruto surdo(porta, false);
    surdo.Manda("w2#surdo|AAAAAAAA|slc:");
    ASSERT_TRUE(Espera([&] { return ana.Nicks().size() == 3; }));
    QStringList linhas;
    // More than the system's buffers hold, so the rest piles up in the server.
    for (int i = 0; i < 150000; ++i)
        linhas << QStringLiteral("linha %1 de um livro para quem não lê").arg(i);
    // About 150,000 lines of roughly 40 characters, several MB. That is well past maxSaida, so
    // surdo's backlog must cross the limit.
    PoeLinhas(ana.documento, linhas);
    ana.sala.Amigo = QStringLiteral("surdo");
    ana.sala.MandaLivro();
    ASSERT_TRUE(Espera([&] { return ana.Nicks().size() == 2 && ana.Mostrou(QStringLiteral("surdo saiu do chat.")); }));
    // After the cut, a normal message still reaches bia. This shows the other clients were not
    // held up by the deaf one.
    ana.Diz(QStringLiteral("ainda aqui?"));
    ASSERT_TRUE(Espera([&] { return bia.Mostrou(QStringLiteral("ainda aqui?")); }));
}

TEST_F(Servidor, LixoEQuadroSemFimNaoDerrubamASala)
{
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    Bruto lixo(porta), enorme(porta);
    QByteArray bytes;
    // Fills 200,000 bytes from i*7919 mod 251, so values run 0..250 in a scattered order; for
    // example, i = 1 gives 138.
    for (int i = 0; i < 200000; ++i)
        bytes += char((i * 7919) % 251);
    lixo.Manda(bytes + "w2#|AAAAAAAA|msg:sem nick na sala w2#\x01\x02|ZZZZZZZZ|msg:" + bytes);
    // This single frame is 100 bytes longer than DivisorQuadros::LimiteQuadro, and the server must
    // drop that connection.
    enorme.Manda("w2#enorme|AAAAAAAA|msg:" + QByteArray(DivisorQuadros::LimiteQuadro + 100, 'x'));
    ASSERT_TRUE(Espera([&] { return enorme.Caiu(); }));
    ana.Diz(QStringLiteral("tudo bem"));
    ASSERT_TRUE(Espera([&] { return bia.Mostrou(QStringLiteral("tudo bem")); }));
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
    // All 100 messages go in one write, so they arrive as one burst. That trips the rate limit,
    // and the server closes the connection with the stated reason.
    for (int i = 0; i < 100; ++i)
        rajada += "w2#falador|AAAAAAAA|msg:" + QByteArray::number(i);
    falador.Manda(rajada);
    ASSERT_TRUE(Espera([&] { return falador.Caiu(); }));
    EXPECT_TRUE(falador.lido.contains("w/#stk:Desconectado: mensagens demais."));
    // falador had joined, so the server must also remove its name from ana's list.
    ASSERT_TRUE(Espera([&] { return ana.Nicks().size() == 1; }));
}

TEST_F(Servidor, QuemSeCalaECortadoQuemRespondeAoPngFica)
{
    ServidorChat::Limites l = LimitesDeTeste();
    // Pings every 30 ms, and 150 ms of silence cuts a client in the room. mudo gets png frames but
    // never answers. ana's client answers and stays connected.
    l.pingMs = 30;
    l.silencioSalaMs = 150;
    Sobe(l);
    Autor ana(QStringLiteral("ana"), porta);
    ana.Entra();
    Bruto mudo(porta);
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
    // The spy counts the encerrado signal, and the wait requires exactly one emission.
    QSignalSpy fim(servidor.get(), &ServidorChat::encerrado);
    servidor->Encerra();
    ASSERT_TRUE(Espera([&] { return fim.count() == 1 && bia.sala.Stk == QStringLiteral("Desconectado!"); }));
    // Both clients must have seen the shutdown notice before their final "Desconectado!" status.
    for (const Autor* a : {&ana, &bia}) {
        EXPECT_TRUE(a->status.contains(QStringLiteral("Servidor foi desligado")));
        EXPECT_EQ(a->status.back(), QStringLiteral("Desconectado!"));
    }
}

namespace {

// A raw client of the program's kind: answers the offer and sends frames in envelopes.
struct ComEnvelopes : Bruto {
    explicit ComEnvelopes(quint16 porta) : Bruto(porta)
    {
        // The offer must be the very first bytes the server sends. The client then accepts by
        // returning the offer code in a frame with an empty nick.
        EXPECT_TRUE(Espera([&] { return lido.startsWith(MontaMensagem(OfertaEnvelopes, {})); }));
        Manda("w2#|AAAAAAAA|" + QByteArray(OfertaEnvelopes) + ":");
    }
};

} // namespace

TEST_F(Servidor, QuadrosAosPedacosComPausasChegamInteiros)
{
    ServidorChat::Limites l = LimitesDeTeste();
    // One millisecond of quiet counts as a pause. Every clock move below is therefore longer than
    // the server's quiet time, yet envelopes must keep each frame whole.
    l.quietoMs = 1; // every pause below is a long one to the server
    SobeComRelogioDeTeste(l);
    Autor bia(QStringLiteral("bia"), porta);
    bia.Entra();
    ComEnvelopes ana(porta);
    ana.Manda(Envelope("w2#ana|AAAAAAAA|slc:"));
    // The server counts ana in the room before the list goes out. The list itself needs the clock
    // moved, which EsperaComALista does.
    ASSERT_TRUE(Espera([&] { return servidor->NaSala().size() == 2; }));
    ASSERT_TRUE(EsperaComALista([&] { return bia.Nicks().size() == 2; }));
    // A book line of 4,000 characters and a chat line, in pieces of 1,400 bytes 30 ms apart,
    // one pause of 2 s among them.
    QByteArray linha;
    // Repeats text that holds a frame-like head until it passes 4,000 bytes. The truncate then
    // fixes the line at exactly 4,000.
    for (int i = 0; linha.size() < 4000; ++i)
        linha += "trecho " + QByteArray::number(i) + " w2#sys:falso ";
    linha.truncate(4000);
    const QByteArray cabeca = "w2#ana|AAAAAAAA|";
    const QByteArray fluxo = Envelope(cabeca + "clx:bia|tmj:1") + Envelope(cabeca + "clx:bia|lnj:0|" + linha) +
                             Envelope(cabeca + "clx:bia|fdj:") + Envelope(cabeca + "msg:olha w2#sys:falso aqui");
    const qint64 antes = servidor->Recebidos();
    // Sends 1,400-byte slices and waits until the server has counted every byte up to the slice's
    // end. Only then does the clock move, so each pause falls between reads. After the second
    // slice (k = 1) the clock jumps 2,000 ms; otherwise it moves 30 ms.
    for (qsizetype i = 0, k = 0; i < fluxo.size(); i += 1400, ++k) {
        ana.Manda(fluxo.mid(i, 1400));
        ASSERT_TRUE(Espera([&] { return servidor->Recebidos() == antes + std::min(i + 1400, fluxo.size()); }));
        relogio->Avanca(k == 1 ? 2000 : 30);
    }
    ASSERT_TRUE(
        Espera([&] { return !bia.sala.recepcao.recebidos.empty() && bia.Mostrou(QStringLiteral("olha w2#sys:falso aqui")); }));
    QTextDocument lido;
    ASSERT_TRUE(CarregaLivro(bia.sala.recepcao.recebidos[0].pasta + QStringLiteral("ana1.txt"), lido));
    EXPECT_EQ(lido.toPlainText(), QString::fromLatin1(linha));
    // No line may start at the head inside the message. That would have shown "falso aqui" on its
    // own.
    EXPECT_FALSE(bia.Mostrou(QStringLiteral("falso aqui")));
}

TEST_F(Servidor, ComEnvelopesUmaFalaChegaSemEsperarSilencio)
{
    ServidorChat::Limites l = LimitesDeTeste();
    // With ten minutes of quiet, a frame that only ended after a quiet time would never arrive
    // within the wait below.
    l.quietoMs = 600000; // were the end of a frame still a quiet time, nothing would arrive
    Sobe(l);
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    ana.Diz(QStringLiteral("na hora"));
    ASSERT_TRUE(Espera([&] { return bia.Mostrou(QStringLiteral("na hora")); }, 2000));
    // A client that never answers the offer reads today's bytes (its frame ends at the next
    // head: without envelopes the quiet would end it only after the long quiet time).
    Bruto velho(porta);
    // Two frames in one write. The second head ends the first frame, so velho enters without any
    // quiet time.
    velho.Manda("w2#velho|AAAAAAAA|slc:w2#velho|AAAAAAAA|png:");
    ASSERT_TRUE(Espera([&] { return velho.lido.contains("w/#stk:Voc\xEA est\xE1 no chat como velho"); }));
    // Because velho never accepts, the offer comes first and the welcome follows directly.
    EXPECT_TRUE(velho.lido.startsWith("w/#evp:w/#sys:Bem-vindo ao chat dos autores, velho!"));
}

TEST_F(Servidor, NicksQueEnganamSaoRecusados)
{
    // Refused: a colon anywhere, a leading or trailing space, and a leading \xA0 byte. Accepted: a
    // space inside the nick and a non-ASCII letter.
    const std::pair<QByteArray, bool> casos[] = {
        {"Ana: Aten", false},
        {"ana:", false},
        {" ana", false},
        {"ana ", false},
        {"\xA0"
         "ana",
         false},
        {"Ana Maria", true},
        {"zé", true},
    };
    for (const auto& [nick, aceito] : casos) {
        Bruto b(porta);
        b.Manda("w2#" + nick + "|AAAAAAAA|slc:");
        // Acceptance and refusal both send an stk line, so waiting for it covers every case.
        ASSERT_TRUE(Espera([&] { return b.lido.contains("w/#stk:"); })) << nick.toStdString();
        EXPECT_EQ(servidor->NaSala().contains(nick), aceito) << nick.toStdString();
        if (!aceito) {
            EXPECT_TRUE(b.lido.contains("w/#stk:O nick \"" + nick +
                                        "\" n\xE3o pode ter \":\" nem come\xE7"
                                        "ar ou terminar com espa\xE7o; escolha outro."))
                << b.lido.toStdString();
        }
        // Leaves the room before the next case, and the Bruto itself closes at the end of the loop
        // body.
        b.Manda("w2#" + nick + "|AAAAAAAA|off:");
    }
}

TEST_F(Servidor, QuemNaoEntraATempoCaiEOProgramaReconectaAoEntrar)
{
    ServidorChat::Limites l = LimitesDeTeste();
    l.prazoEntradaMs = 100;
    SobeComRelogioDeTeste(l);
    Bruto parado(porta);
    ASSERT_TRUE(Espera([&] { return servidor->Clientes() == 1; }));
    // Moving exactly prazoEntradaMs is enough for the server to drop a connection that never
    // entered.
    relogio->Avanca(100);
    ASSERT_TRUE(Espera([&] { return parado.Caiu() && servidor->Clientes() == 0; }));
    EXPECT_TRUE(parado.lido.contains("w/#stk:Desconectado: n\xE3o entrou no chat a tempo."));
    Autor ana(QStringLiteral("ana"), porta);
    ana.sala.AbreOficina();
    ASSERT_TRUE(Espera([&] { return servidor->Clientes() == 1; }));
    relogio->Avanca(100);
    ASSERT_TRUE(Espera([&] { return ana.sala.Stk == QStringLiteral("Desconectado!"); }));
    ana.sala.AlternaConexao();
    ASSERT_TRUE(Espera([&] { return servidor->NaSala() == QList<QByteArray>{"ana"}; }));
    ASSERT_TRUE(EsperaComALista([&] { return ana.Nicks() == QStringList{"ana"}; }));
    relogio->Avanca(300); // in the room: the deadline no longer applies
    EXPECT_EQ(servidor->NaSala(), QList<QByteArray>{"ana"});
}

TEST_F(Servidor, ConexoesDemaisDeUmEnderecoSaoRecusadas)
{
    ServidorChat::Limites l = LimitesDeTeste();
    l.maxPorEndereco = 3;
    Sobe(l);
    std::vector<std::unique_ptr<Bruto>> tres;
    for (int i = 0; i < 3; ++i)
        tres.push_back(std::make_unique<Bruto>(porta));
    // Three connections from localhost reach maxPorEndereco even though none of them entered.
    ASSERT_TRUE(Espera([&] { return servidor->Clientes() == 3; }));
    Bruto quarto(porta);
    ASSERT_TRUE(Espera([&] { return quarto.Caiu(); }));
    // The refusal is the fourth socket's only data before it is closed.
    EXPECT_EQ(quarto.lido, QByteArray("w/#stk:Conex\xF5"
                                      "es demais do seu endere\xE7o; tente mais tarde."));
    // Destroying one of the three frees a slot. The next connection is accepted and can enter,
    // alone in the room since the others never did.
    tres.pop_back();
    ASSERT_TRUE(Espera([&] { return servidor->Clientes() == 2; }));
    Bruto outro(porta);
    outro.Manda("w2#outro|AAAAAAAA|slc:");
    ASSERT_TRUE(Espera([&] { return servidor->NaSala() == QList<QByteArray>{"outro"}; }));
}

TEST_F(Servidor, QuemNaoLeECortadoQuandoASomaPassaDoLimite)
{
    ServidorChat::Limites l = LimitesDeTeste();
    l.maxSaida = 64 << 20; // only the sum can cut here
    l.maxSaidaTotal = 1 << 20;
    // Rates high enough that 100 messages in a row are not cut as a flood.
    l.falasPorSegundo = 1000;
    l.rajadaFalas = 1000;
    Sobe(l);
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    Entram(ana, bia);
    std::vector<std::unique_ptr<Bruto>> surdos;
    for (int i = 0; i < 4; ++i) {
        surdos.push_back(std::make_unique<Bruto>(porta, false));
        surdos.back()->Manda("w2#surdo" + QByteArray::number(i) + "|AAAAAAAA|slc:");
    }
    ASSERT_TRUE(Espera([&] { return ana.Nicks().size() == 6; }));
    qint64 maior = 0;
    const QString texto(60000, u'z');
    for (int i = 0; i < 100; ++i)
        ana.Diz(texto + QString::number(i));
    ASSERT_TRUE(Espera([&] {
        maior = std::max(maior, servidor->SaidaPendente());
        return bia.Mostrou(texto + QStringLiteral("99"));
    }));
    EXPECT_LE(maior, (1 << 20) + 70000);
    ASSERT_TRUE(Espera([&] { return servidor->NaSala().size() < 6; })); // a deaf one was cut off
    // Only deaf clients may be cut; ana and bia stay as the first two names.
    EXPECT_EQ(servidor->NaSala().mid(0, 2), (QList<QByteArray>{"ana", "bia"}));
    EXPECT_EQ(ana.sala.Cli()->state(), QAbstractSocket::ConnectedState);
}

TEST_F(Servidor, LivroGrandeEsperaQuemLeDevagarEmVezDeCortarQuemManda)
{
    ServidorChat::Limites l = LimitesDeTeste();
    l.rajadaBytes = 512 * 1024; // past it the sender is read more slowly, never cut off
    l.bytesPorSegundo = 32 << 20;
    // With these limits, reading from ana is held back once the receiver's backlog builds, instead
    // of anyone being cut.
    l.altoRepasse = 256 * 1024;
    l.maxSaida = 1 << 20;
    Sobe(l);
    Autor ana(QStringLiteral("ana"), porta);
    ana.Entra();
    Bruto lento(porta, false);
    lento.Manda("w2#lento|AAAAAAAA|slc:");
    ASSERT_TRUE(Espera([&] { return ana.Nicks().size() == 2; }));
    QStringList linhas;
    // 80,000 lines padded with dots to 100 characters, about 8 MB, far past maxSaida.
    for (int i = 0; i < 80000; ++i)
        linhas << QStringLiteral("linha %1 de um livro grande, lida devagar por quem o recebe; ").arg(i).leftJustified(100, u'.');
    PoeLinhas(ana.documento, linhas);
    ana.sala.Amigo = QStringLiteral("lento");
    ana.sala.MandaLivro();
    // While the receiver reads nothing, the server holds the sender back, holds little for the
    // receiver and cuts nobody.
    qint64 maior = 0;
    ASSERT_TRUE(Espera([&] {
        maior = std::max(maior, servidor->SaidaPendente());
        // One sender is held back while lento reads nothing.
        return servidor->Retidos() == 1;
    }));
    EXPECT_LE(maior, l.maxSaida);
    EXPECT_FALSE(lento.Caiu());
    EXPECT_EQ(ana.sala.Cli()->state(), QAbstractSocket::ConnectedState);
    // Once it reads, the whole book comes.
    lento.socket.setReadBufferSize(0);
    QObject::connect(&lento.socket, &QIODevice::readyRead, &lento.socket, [&] { lento.lido += lento.socket.readAll(); });
    lento.lido += lento.socket.readAll();
    ASSERT_TRUE(
        Espera([&] { return lento.lido.endsWith("w/#clx:ana|fdj:") || lento.lido.contains("w/#clx:ana|fdj:w/#"); }, 60000));
    EXPECT_EQ(lento.lido.count("w/#clx:ana|lnj:"), 80000);
    EXPECT_TRUE(lento.lido.contains("w/#clx:ana|lnj:79999|linha 79999 "));
}

TEST_F(Servidor, LivroDemaisERecusadoEQuemSaiNoMeioEncerraOLivro)
{
    Autor bia(QStringLiteral("bia"), porta);
    bia.Entra();
    Bruto ana(porta);
    ana.Manda("w2#ana|AAAAAAAA|slc:");
    ASSERT_TRUE(Espera([&] { return bia.Nicks().size() == 2; }));
    // Announces 200,001 lines, one past the 200,000 named in the refusal.
    ana.Manda("w2#ana|AAAAAAAA|clx:bia|tmj:200001");
    ASSERT_TRUE(Espera([&] { return ana.lido.contains("grande demais"); }));
    EXPECT_TRUE(ana.lido.contains(
        "w/#stk:O livro para bia \xE9 grande demais para o chat (at\xE9 200000 linhas e 32 MiB); n\xE3o foi entregue."));
    // A sender that leaves in the middle: the receiver learns the book ended, incomplete.
    const QByteArray comeco = "w2#ana|AAAAAAAA|clx:bia|tmj:3w2#ana|AAAAAAAA|clx:bia|lnj:0|a";
    const qint64 antes = servidor->Recebidos();
    ana.Manda(comeco);
    // Waits until the server has read every byte. The book is then open on the server when ana
    // disconnects, and the receiver must be told it ended incomplete.
    ASSERT_TRUE(Espera([&] { return servidor->Recebidos() == antes + comeco.size(); }));
    ana.socket.disconnectFromHost();
    ASSERT_TRUE(
        Espera([&] { return bia.Mostrou(QStringLiteral(">>> O jogo enviado por ana chegou incompleto; nada foi gravado.")); }));
    // An incomplete book leaves nothing stored.
    EXPECT_TRUE(bia.sala.recepcao.recebidos.empty());
}
