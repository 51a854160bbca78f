// The play tool drives the chat headless: two runs meet in a room of the test's own server,
// talk, and one sends the book in its editor to the other.
#include "chat/Rede.h"
#include "chat/servidor/ServidorChat.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One run of the play tool, left running while the test's event loop serves the room.
struct Execucao {
    // The tool runs as a child process while the test's own event loop keeps serving the room, so
    // both runs can share the server in one thread.
    QProcess processo;
    explicit Execucao(const QStringList& args) { processo.start(QStringLiteral(QUELAR_ROTEIRO), args); }
    QJsonObject Json()
    {
        // Json waits for the process to end, prints standard error when the exit code is not zero,
        // and parses all of standard output as one JSON object. Output that is not valid JSON
        // yields an empty object.
        EXPECT_TRUE(Espera([&] { return processo.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(processo.readAllStandardOutput()).object();
    }
};

// Collects each chat line's `texto` in order; a line without that field adds an empty string.
QStringList Textos(const QJsonArray& linhas)
{
    QStringList t;
    for (const QJsonValue& l : linhas)
        t << l["texto"].toString();
    return t;
}

} // namespace

TEST(RoteiroChat, DuasExecucoesConversamEUmaMandaOLivro)
{
    // Default limits, so this server runs with the shipped settings, on a port chosen by the
    // system.
    ServidorChat servidor(ServidorChat::Limites{});
    ASSERT_TRUE(servidor.Escuta(QHostAddress::LocalHost, 0));
    const QString chat = QStringLiteral("127.0.0.1:%1").arg(servidor.Porta());
    QTemporaryDir dirAna, dirBia;
    QFile livro(dirBia.filePath(QStringLiteral("livro.txt")));
    ASSERT_TRUE(livro.open(QIODevice::WriteOnly));
    // The raw bytes have CRLF line ends and one byte above 127. The file ana receives must match
    // them byte for byte.
    livro.write("@000\r\nPrimeira p\xE1gina\r\n\r\n@FIM\r\n");
    livro.close();

    // ana's run has no book and waits until one arrives, then says goodbye and waits until
    // `aEnviar` is 0.
    Execucao ana({"-", "--dirprog", dirAna.path(), "--chat", chat, "campo:Nick=ana", "oficina", "conec", "aguarda:recebidos=1",
                  "digita:até logo", "enter", "aguarda:aEnviar=0"});
    // bia starts only once ana is in the room, so `participante:0` in bia's script finds ana at
    // row 0.
    ASSERT_TRUE(Espera([&] { return servidor.NaSala() == QList<QByteArray>{"ana"}; }));
    const QString conversa = dirBia.filePath(QStringLiteral("conversa.txt"));
    // bia picks row 0 as friend, asks `pronto` as a question, sends the book, and saves the chat
    // to a file.
    Execucao bia({livro.fileName(), "--dirprog", dirBia.path(), "--chat", chat, "campo:Nick=bia", "oficina", "tic2", "conec",
                  "aguarda:LstPar=2", "participante:0", "digita:pronto", "perguntar", "mandar", "aguarda:aEnviar=0",
                  "gravachat:" + conversa});

    const QJsonObject b = bia.Json();
    EXPECT_EQ(b["Amigo"].toString(), QStringLiteral("ana"));
    EXPECT_EQ(b["Stk"].toString(), QStringLiteral("Jogo enviado."));
    EXPECT_EQ(b["Conec"].toString(), QStringLiteral("Sair do chat"));
    EXPECT_EQ(b["Nick"].toObject(), (QJsonObject{{"texto", "bia"}, {"habilitado", false}}));
    EXPECT_TRUE(b["SemEspaco"].toBool());
    EXPECT_EQ(b["CodigoEstacao"].toString().size(), 8);
    EXPECT_EQ(b["Abook"]["pagina"].toInt(), 7);
    // Each of bia's frames starts with `w2#`, the nick and the station code. The book follows as
    // `tmj:` with its line count, one `lnj:` per line with its index, and a closing `fdj:`.
    const QString cabeca = "w2#bia|" + b["CodigoEstacao"].toString() + "|";
    QStringList quadros;
    for (const QJsonValue& q : b["quadros"].toArray())
        quadros << q.toString();
    EXPECT_EQ(quadros,
              (QStringList{cabeca + "slc:", cabeca + "tvd:", cabeca + "tc-:", cabeca + "pgt:pronto", cabeca + "clx:ana|tmj:4",
                           cabeca + "clx:ana|lnj:0|@000", cabeca + "clx:ana|lnj:1|Primeira página", cabeca + "clx:ana|lnj:2|",
                           cabeca + "clx:ana|lnj:3|@FIM", cabeca + "clx:ana|fdj:"}));
    const QJsonArray lista = b["LstPar"].toArray();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].toObject(), (QJsonObject{{"texto", "ana"}, {"negrito", false}, {"italico", false}, {"cor", "000000"}}));
    QFile gravada(conversa);
    ASSERT_TRUE(gravada.open(QIODevice::ReadOnly));
    // The saved chat uses CRLF line ends, with the nick on its own line before the text.
    EXPECT_TRUE(gravada.readAll().contains("bia:\r\npronto\r\n"));

    const QJsonObject a = ana.Json();
    const QJsonArray recebidos = a["recebidos"].toArray();
    ASSERT_EQ(recebidos.size(), 1);
    const QString pasta = dirAna.path() + QStringLiteral("/recebidos/bia1/");
    // The count of 4 includes the empty third line of the book.
    EXPECT_EQ(recebidos[0].toObject(), (QJsonObject{{"de", "bia"}, {"linhas", 4}, {"pasta", pasta}}));
    QFile recebido(pasta + QStringLiteral("bia1.txt"));
    ASSERT_TRUE(recebido.open(QIODevice::ReadOnly));
    EXPECT_EQ(recebido.readAll(), QByteArray("@000\r\nPrimeira p\xE1gina\r\n\r\n@FIM\r\n"));
    const QStringList pane = Textos(a["Chat"].toArray());
    EXPECT_TRUE(pane.contains(QStringLiteral(">>> Jogo recebido de bia, gravado na pasta ") + pasta));
    EXPECT_TRUE(pane.contains(QStringLiteral("pronto")));
    EXPECT_TRUE(pane.contains(QStringLiteral("até logo")));
    const QJsonArray linhas = a["Chat"].toArray();
    // The question line is found by its text, then its whole style is compared.
    const auto pergunta = std::find_if(linhas.begin(), linhas.end(), [](const QJsonValue& l) { return l["texto"] == "pronto"; });
    ASSERT_NE(pergunta, linhas.end());
    EXPECT_EQ(pergunta->toObject(), (QJsonObject{{"texto", "pronto"},
                                                 {"negrito", false},
                                                 {"italico", false},
                                                 {"sublinhado", true},
                                                 {"cor", "800000"},
                                                 {"recuo", 15},
                                                 {"deslocamento", 0}}));
}

TEST(RoteiroChat, ChatSemServidorEOpcaoErrada)
{
    QTemporaryDir dir;
    // `PortaFechada` supplies the port for a server that is not there, so the join fails; the
    // script goes on to deactivate and try a send.
    Execucao so({"-", "--dirprog", dir.path(), "--chat", QStringLiteral("127.0.0.1:%1").arg(PortaFechada()), "oficina", "conec",
                 "desativa", "mandar"});
    const QJsonObject j = so.Json();
    EXPECT_EQ(j["Stk"].toString(), QStringLiteral(">>> Não tem ninguém conectado."));
    EXPECT_EQ(Textos(j["Chat"].toArray()), (QStringList{"", ">>> Defina antes seu nick!", ""}));
    EXPECT_TRUE(j["quadros"].toArray().isEmpty());
    // Each faulty argument list must end the tool with exit code 2: a chat address with no port, a
    // port of 0, and a negative row index.
    for (const QStringList& args :
         {QStringList{"-", "--chat", "semporta"}, QStringList{"-", "--chat", "h:0"}, QStringList{"-", "participante:-1"}}) {
        Execucao errada(args);
        EXPECT_TRUE(Espera([&] { return errada.processo.state() == QProcess::NotRunning; }));
        EXPECT_EQ(errada.processo.exitCode(), 2) << args.join(u' ').toStdString();
    }
}
