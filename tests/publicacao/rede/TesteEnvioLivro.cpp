// The publishing client against a loopback server: the request as the server reads it, every
// answer the protocol names, and a hostile or broken server, each with the message it gives;
// a book with errors or a name the server refuses is not sent at all.
#include "arquivos/Configuracao.h"
#include "biblioteca/EsperaRede.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include "publicacao/EnvioLivro.h"
#include "publicacao/LeitorPacote.h"
#include "publicacao/LivroPublicado.h"
#include "publicacao/ServidorPublicar.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using Resposta = ServidorPublicar::Resposta;

// A clean two-page book whose page 0 shows a picture of its folder.
QByteArray LivroBom(const QString& extra = {})
{
    // The `extra` text goes right after "Texto." on the line of page 0. The whole text is
    // converted by ParaWindows1252 before it is written.
    return ParaWindows1252(QStringLiteral("/*<aln=e>\r\n@000\r\n/*<fnd=fig/mar.bmp>\r\nTexto.%1\r\n/Fim :999\r\n\r\n"
                                          "@999\r\nFim.\r\n/Voltar :0\r\n\r\n@FIM\r\n")
                               .arg(extra));
}

// Creates the parent folders first. A failed ASSERT_TRUE here returns only from this helper, so
// the calling test goes on.
void Grava(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(bytes);
}

// The members are initialized in declaration order, so `documento` comes before the `texto` that
// points at it, and `campos` comes before the `envio` built on it.
struct Envio : ::testing::Test {
    QTemporaryDir dir;
    QString arquivo;
    QTextDocument documento;
    TextoLivro texto{&documento};
    Configuracao campos;
    ServidorPublicar servidor;
    EnvioLivro envio{campos};

    void SetUp() override
    {
        arquivo = dir.filePath(QStringLiteral("ilha/ilha.txt"));
        Grava(arquivo, LivroBom());
        // These bytes are not a real image. The checks in these tests pass with them as they are.
        Grava(dir.filePath(QStringLiteral("ilha/fig/mar.bmp")), "BM figura");
        ASSERT_TRUE(CarregaLivro(arquivo, documento));
        // endereco() already ends in "/", so the client has nothing to add. The first test checks
        // this.
        campos.Server = servidor.endereco();
        campos.Login = QStringLiteral("ana");
        campos.Senha = QStringLiteral("segredo");
    }
    // Runs a publishing to its end with only the group set. It sends the editor's text together
    // with the file's path.
    ResultadoEnvio Publica(const QString& grupo = {})
    {
        DadosPublicacao dados;
        dados.grupo = grupo;
        return PublicaAteOFim(envio, texto, arquivo, dados);
    }
};

TEST_F(Envio, PedidoLevaOPacoteDoTextoDoEditorComLogin)
{
    // A 201 answer that gives the link both in the body and in a Location header.
    servidor.responde = [](const ServidorPublicar::Pedido&) {
        return ServidorPublicar::Com("201 Created", "http://127.0.0.1/ler/livros/ilha/ilha\n",
                                     "Location: http://127.0.0.1/ler/livros/ilha/ilha\r\n");
    };
    // What the editor holds travels, saved or not.
    QTextCursor(documento.findBlockByNumber(3)).insertText(QStringLiteral("Mudado. "));
    std::vector<std::pair<qint64, qint64>> progresso;
    // Records every progress report as a pair (done, total).
    QObject::connect(&envio, &EnvioLivro::progresso, [&](qint64 feitos, qint64 total) { progresso.emplace_back(feitos, total); });
    const ResultadoEnvio r = Publica(QStringLiteral("Contos de ilha & mar"));
    ASSERT_TRUE(r.Ok()) << r.mensagem.toStdString();
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.link, QStringLiteral("http://127.0.0.1/ler/livros/ilha/ilha"));
    EXPECT_EQ(campos.Server, servidor.endereco()); // it ended in "/" already

    ASSERT_EQ(servidor.pedidos.size(), 1);
    const ServidorPublicar::Pedido& p = servidor.pedidos[0];
    // The group goes percent-encoded in the query. Spaces become %20 and "&" becomes %26, so the
    // "&" is not read as a parameter separator.
    EXPECT_EQ(p.Linha(), "PUT /ler/_publicar/ilha?grupo=Contos%20de%20ilha%20%26%20mar HTTP/1.0");
    // Basic authentication carries the base64 of "login:senha", here "ana:segredo".
    EXPECT_EQ(p.Campo("Authorization"), "Basic " + QByteArray("ana:segredo").toBase64());
    // The server builds the link from the Host it was asked by, port and all.
    EXPECT_EQ(p.Campo("Host"), "127.0.0.1:" + QByteArray::number(servidor.porta()));
    EXPECT_EQ(p.Campo("Content-Type"), "application/zip");
    EXPECT_EQ(p.Campo("Content-Length"), QByteArray::number(p.corpo.size()));
    // Reads the body back as the server reads it. Only the book's text and the one picture it
    // names are packed, in this order.
    const PacoteLido pacote = LePacote(p.corpo);
    ASSERT_EQ(pacote.recusa, QString());
    EXPECT_EQ(pacote.livro, QStringLiteral("ilha"));
    ASSERT_EQ(pacote.arquivos.size(), 2u);
    EXPECT_EQ(pacote.arquivos[0].nome, QStringLiteral("fig/mar.bmp"));
    EXPECT_EQ(pacote.arquivos[1].nome, QStringLiteral("ilha.txt"));
    // Block 3 is the line "Texto." (blocks count from 0), so the unsaved insert lands at its start
    // and shows in the packed text.
    EXPECT_TRUE(pacote.arquivos[1].bytes.contains("Mudado. Texto."));

    ASSERT_FALSE(progresso.empty());
    EXPECT_EQ(progresso.back().first, progresso.back().second);
    // The last report equals the total. The total is the whole request as the server got it: the
    // header, 2 bytes between the header and the body, and the body.
    EXPECT_EQ(progresso.back().second, p.cabecalho.size() + 2 + p.corpo.size());
}

// One publishing or removal at a time: another asked for while the first waits for its answer is
// refused with why, from the event loop, and the first goes on to its end.
TEST_F(Envio, OutroEnvioDuranteUmERecusadoEOPrimeiroSegue)
{
    servidor.responde = [](const ServidorPublicar::Pedido&) {
        return ServidorPublicar::Com("201 Created", "http://127.0.0.1/ler/livros/ilha/ilha\n");
    };
    QStringList ordem;
    std::optional<ResultadoEnvio> primeiro, segundo;
    // Publica returns while the request is still in flight, so Ocupado() is true right after it.
    envio.Publica(texto, arquivo, {}, [&](const ResultadoEnvio& r) {
        primeiro = r;
        ordem << QStringLiteral("primeiro");
    });
    ASSERT_TRUE(envio.Ocupado());
    // This removal is asked for while the publishing is busy. Its callback must not run inside
    // this call. It runs later, from the event loop, with EnvioJaEmCurso and status 0.
    envio.Retira(arquivo, [&](const ResultadoEnvio& r) {
        segundo = r;
        ordem << QStringLiteral("segundo");
    });
    EXPECT_TRUE(ordem.isEmpty()); // neither end came inside its start
    // Runs the event loop until the envio is idle. The refusal's callback comes first, before the
    // answer to the PUT arrives.
    ASSERT_TRUE(AteOFim(envio));
    ASSERT_TRUE(primeiro && segundo);
    EXPECT_EQ(segundo->mensagem, EnvioJaEmCurso);
    EXPECT_EQ(segundo->status, 0);
    EXPECT_TRUE(primeiro->Ok()) << primeiro->mensagem.toStdString();
    EXPECT_EQ(primeiro->link, QStringLiteral("http://127.0.0.1/ler/livros/ilha/ilha"));
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("segundo"), QStringLiteral("primeiro")}));
    // Only the PUT reached the server.
    ASSERT_EQ(servidor.pedidos.size(), 1); // the refused one sent nothing
    EXPECT_TRUE(servidor.pedidos[0].Linha().startsWith("PUT "));
    // Once it ended, the next one goes.
    servidor.responde = [](const ServidorPublicar::Pedido&) { return ServidorPublicar::Com("204 No Content", ""); };
    // Once the first request has ended, the envio accepts a new one, and a 204 answer counts as
    // success.
    EXPECT_TRUE(RetiraAteOFim(envio, arquivo).Ok());
}

TEST_F(Envio, CadaRespostaComSuaMensagem)
{
    // The expected 422 message is this body trimmed, so its final newline is dropped.
    const QByteArray erros422 = "O livro tem erros:\nilha.txt:4: erro: a página 5 não existe\n";
    // Each row holds a server answer with the status, link and message expected. Status 0 means no
    // HTTP status was taken: non-HTTP bytes, a connection cut in the header or body, an answer
    // over the size limit even when it says 201, or silence. In "inesperado" the control byte
    // shows as "?" after the generic line. A 201 counts only when its body is a link with no
    // spaces.
    const struct {
        const char* caso;
        Resposta resposta;
        int status;
        QString link, mensagem;
    } casos[] = {
        {"criado", ServidorPublicar::Com("201 Created", "http://h/ler/livros/ilha/ilha"), 201, "http://h/ler/livros/ilha/ilha",
         ""},
        {"substituido", ServidorPublicar::Com("200 OK", "https://h/ler/livros/ilha/ilha\r\n"), 200,
         "https://h/ler/livros/ilha/ilha", ""},
        {"login", ServidorPublicar::Com("401 Unauthorized", "", "WWW-Authenticate: Basic realm=\"membros\"\r\n"), 401, "",
         "O servidor recusou o login e a senha: confira o login e a senha do club."},
        {"de outro", ServidorPublicar::Com("403 Forbidden", "publicado por rui"), 403, "", "publicado por rui"},
        {"grande", ServidorPublicar::Com("413 Payload Too Large", "o pacote passa de 64 MiB"), 413, "",
         "o pacote passa de 64 MiB"},
        {"recusado", ServidorPublicar::Com("422 Unprocessable Entity", erros422), 422, "", QString::fromUtf8(erros422).trimmed()},
        {"tentativas", ServidorPublicar::Com("429 Too Many Requests", "Tentativas demais deste endereço."), 429, "",
         "Tentativas demais deste endereço."},
        {"ocupado", ServidorPublicar::Com("503 Service Unavailable", ""), 503, "",
         "O servidor está ocupado: tente de novo em instantes."},
        {"nao e pacote", ServidorPublicar::Com("400 Bad Request", ""), 400, "", "O servidor não reconheceu o pacote do livro."},
        {"sem link", ServidorPublicar::Com("201 Created", "pronto"), 201, "", "O servidor não mandou o link do livro."},
        {"link com espaco", ServidorPublicar::Com("201 Created", "http://h/a b"), 201, "",
         "O servidor não mandou o link do livro."},
        {"inesperado", ServidorPublicar::Com("500 Internal Server Error", "\x01quebrou"), 500, "",
         "O servidor deu uma resposta inesperada (500).\n?quebrou"},
        {"redireciona", ServidorPublicar::Com("302 Found", "", "Location: http://outro/\r\n"), 302, "",
         "O servidor deu uma resposta inesperada (302)."},
        {"lixo",
         {ServidorPublicar::Modo::Responde, "SMTP pronto\r\n\r\n"},
         0,
         "",
         "O servidor deu uma resposta que não é HTTP: confira o endereço em Servidor (e a Porta, se usa proxy)."},
        {"cortada",
         {ServidorPublicar::Modo::Corta, {}},
         0,
         "",
         "A conexão com o servidor caiu antes da resposta: tente de novo."},
        {"cabeca pela metade",
         {ServidorPublicar::Modo::Responde, "HTTP/1.1 201 Created\r\nContent-Le"},
         0,
         "",
         "A conexão com o servidor caiu antes da resposta: tente de novo."},
        {"corpo pela metade",
         {ServidorPublicar::Modo::Responde, "HTTP/1.1 201 Created\r\nContent-Length: 90\r\n\r\nhttp://h/"},
         0,
         "",
         "A conexão com o servidor caiu antes da resposta: tente de novo."},
        {"enorme", ServidorPublicar::Com("201 Created", QByteArray(5000, 'x')), 0, "",
         "A resposta do servidor passa de 4096 bytes, o máximo que o Quelar aceita aqui: avise quem cuida do servidor."},
        {"enorme sem tamanho",
         {ServidorPublicar::Modo::Responde, "HTTP/1.0 201 Created\r\n\r\n" + QByteArray(5000, 'x')},
         0,
         "",
         "A resposta do servidor passa de 4096 bytes, o máximo que o Quelar aceita aqui: avise quem cuida do servidor."},
        {"calado",
         {ServidorPublicar::Modo::Cala, {}},
         0,
         "",
         "O servidor não respondeu a tempo (o Quelar espera 300 ms): tente de novo mais tarde."},
    };
    // The limits are shrunk so that the 5000-byte answers go past the 4096-byte cap and the silent
    // server times out after 300 ms. The expected messages quote these same values.
    envio.limites.resposta = 4096;
    envio.limites.semProgresso = std::chrono::milliseconds(300);
    for (const auto& c : casos) {
        // `c` is captured by reference. This is enough because Publica runs to its end before the
        // loop moves on.
        servidor.responde = [&c](const ServidorPublicar::Pedido&) { return c.resposta; };
        const ResultadoEnvio r = Publica();
        EXPECT_EQ(r.status, c.status) << c.caso;
        EXPECT_EQ(r.link, c.link) << c.caso;
        EXPECT_EQ(r.mensagem, c.mensagem) << c.caso;
        // After every case, failures and timeouts included, the envio is free for the next one.
        EXPECT_FALSE(envio.Ocupado()) << c.caso;
    }
}

TEST_F(Envio, RetiraPedeDeleteECadaResposta)
{
    // An empty message means success. The expected status is the first three characters read as a
    // number, for example "204 No Content" gives 204.
    const struct {
        QByteArray status;
        QString mensagem;
    } casos[] = {
        {"204 No Content", ""},
        {"401 Unauthorized", "O servidor recusou o login e a senha: confira o login e a senha do club."},
        {"403 Forbidden", "Este livro foi publicado por outro membro."},
        {"404 Not Found", "Este livro não está publicado neste servidor."},
        {"200 OK", "O servidor deu uma resposta inesperada (200)."},
    };
    for (const auto& c : casos) {
        servidor.responde = [&c](const ServidorPublicar::Pedido&) { return ServidorPublicar::Com(c.status, ""); };
        const ResultadoEnvio r = RetiraAteOFim(envio, arquivo);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.status.constData();
        EXPECT_EQ(r.status, c.status.left(3).toInt());
    }
    ASSERT_FALSE(servidor.pedidos.isEmpty());
    // Only the first request is checked. A DELETE has no body, so it carries Content-Length 0 and
    // the same Basic credentials as the PUT.
    EXPECT_EQ(servidor.pedidos[0].Linha(), "DELETE /ler/_publicar/ilha HTTP/1.0");
    EXPECT_EQ(servidor.pedidos[0].Campo("Authorization"), "Basic " + QByteArray("ana:segredo").toBase64());
    EXPECT_EQ(servidor.pedidos[0].Campo("Content-Length"), "0");
}

TEST_F(Envio, NadaEEnviadoSemLivroBomNomeLoginOuServidor)
{
    // A picture the book names is missing: the checker's error, with its line.
    QFile::remove(dir.filePath(QStringLiteral("ilha/fig/mar.bmp")));
    ResultadoEnvio r = Publica();
    EXPECT_EQ(r.mensagem, QStringLiteral("O livro tem erros: nada foi enviado."));
    ASSERT_FALSE(r.problemas.isEmpty());
    EXPECT_TRUE(r.problemas[0].erro);
    EXPECT_EQ(r.problemas[0].linha, 2);

    // The picture is put back, so each case below fails only for its name or its login fields.
    Grava(dir.filePath(QStringLiteral("ilha/fig/mar.bmp")), "BM figura");
    // The cases are names that cannot be published (capitals, 41 letters, an accent, no file at
    // all) and a missing login or password. For rows with an empty message, only the opening 'O
    // nome "' is checked.
    const struct {
        const char* caso;
        QString arquivo, login, senha, mensagem;
    } casos[] = {
        {"maiusculas", dir.filePath(QStringLiteral("ilha/Ilha.txt")), "ana", "s",
         "O nome \"Ilha\" não serve para publicar: o texto do livro deve se chamar NOME.txt. " + NomeImpublicavel},
        {"longo", dir.filePath(QStringLiteral("ilha/") + QString(41, u'a') + QStringLiteral(".txt")), "ana", "s", ""},
        {"acento", dir.filePath(QStringLiteral("ilha/maré.txt")), "ana", "s", ""},
        {"sem livro", QString(), "ana", "s", ""},
        {"sem login", arquivo, "", "s", "Falta login do club NORV!"},
        {"sem senha", arquivo, "ana", "", "Falta senha do club NORV!"},
    };
    for (const auto& c : casos) {
        campos.Login = c.login;
        campos.Senha = c.senha;
        r = PublicaAteOFim(envio, texto, c.arquivo);
        if (c.mensagem.isEmpty())
            EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("O nome \""))) << c.caso << " " << r.mensagem.toStdString();
        else
            EXPECT_EQ(r.mensagem, c.mensagem) << c.caso;
        // Retira gives the very same refusal, so removing checks the name and the login fields too
        // before any request.
        EXPECT_EQ(RetiraAteOFim(envio, c.arquivo).mensagem, r.mensagem) << c.caso;
    }
    // None of these cases reached the server.
    EXPECT_TRUE(servidor.pedidos.isEmpty());

    // Nobody listens there.
    campos.Login = QStringLiteral("ana");
    campos.Senha = QStringLiteral("s");
    // Listening on port 0 gets a free port, and closing it right away leaves that port with nobody
    // listening, so the connection is refused.
    QTcpServer fechado;
    fechado.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = fechado.serverPort();
    fechado.close();
    campos.Server = QStringLiteral("127.0.0.1:%1").arg(porta);
    r = Publica();
    EXPECT_EQ(r.mensagem, QStringLiteral("Não há servidor neste endereço (conexão recusada): confira o campo Servidor."));
    // Even though the publishing failed, Server was still made to end in "/".
    EXPECT_EQ(campos.Server, QStringLiteral("127.0.0.1:%1/").arg(porta)); // made to end in "/", as the catalogue does
}

} // namespace
