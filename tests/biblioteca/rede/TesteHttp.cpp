// The HTTP client: the request on the wire, the response head, and one channel's download
// against a loopback server that answers as each case says.
#include "arquivos/Configuracao.h"
#include "biblioteca/CanalHttp.h"
#include "biblioteca/EsperaRede.h"
#include "biblioteca/Http.h"
#include "biblioteca/ServidorTeste.h"
#include "motor/Erro.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <tuple>

namespace {

const QByteArray Cabecalhos = "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
                              "User-Agent: Mozilla/3.0 (compatible)\r\n";

} // namespace

TEST(Http, PedidoByteAByte)
{
    const struct {
        PedidoHttp pedido;
        const char* host;
        int porta;
        QByteArray bytes;
    } casos[] = {
        {{"srv.exemplo/vorpek/avents.txt", "", "80", "", ""},
         "srv.exemplo",
         80,
         "GET /vorpek/avents.txt HTTP/1.0\r\n" + Cabecalhos + "Host: srv.exemplo\r\n\r\n"},
        {{"http://srv.exemplo:8080/a b/é.txt", "", "80", "", ""},
         "srv.exemplo",
         8080,
         "GET /a%20b/%E9.txt HTTP/1.0\r\n" + Cabecalhos + "Host: srv.exemplo\r\n\r\n"},
        {{"srv.exemplo", "", "80", "Aladdin", "open sesame"},
         "srv.exemplo",
         80,
         "GET / HTTP/1.0\r\n" + Cabecalhos + "Host: srv.exemplo\r\nAuthorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n"},
        {{"srv.exemplo/x", "", "80", "ana", ""},
         "srv.exemplo",
         80, // the colon goes even with no password
         "GET /x HTTP/1.0\r\n" + Cabecalhos + "Host: srv.exemplo\r\nAuthorization: Basic YW5hOg==\r\n\r\n"},
        {{"srv.exemplo:81/x", "proxy.lan", "3128", "", ""},
         "proxy.lan",
         3128,
         "GET http://srv.exemplo:81/x HTTP/1.0\r\n" + Cabecalhos + "Host: srv.exemplo\r\n\r\n"},
        {{"http://srv.exemplo/x", "proxy.lan:8000", "3128", "", ""},
         "proxy.lan",
         8000,
         "GET http://srv.exemplo/x HTTP/1.0\r\n" + Cabecalhos + "Host: srv.exemplo\r\n\r\n"},
    };
    for (const auto& c : casos) {
        const Conexao x = PreparaPedido(c.pedido);
        ASSERT_TRUE(x.valida) << c.pedido.url.toStdString();
        EXPECT_EQ(x.host, QLatin1String(c.host));
        EXPECT_EQ(x.porta, c.porta);
        EXPECT_EQ(x.pedido, c.bytes);
    }
    // Nothing to connect to: another scheme, no host, a bad port, a proxy without a port.
    for (const PedidoHttp& p : {PedidoHttp{"ftp://srv/x", "", "80", "", ""}, PedidoHttp{"/x", "", "80", "", ""},
                                PedidoHttp{"srv:99999/x", "", "80", "", ""}, PedidoHttp{"srv/x", "px", "abc", "", ""}})
        EXPECT_FALSE(PreparaPedido(p).valida) << p.url.toStdString();
}

TEST(Http, CabecalhoDaResposta)
{
    using E = LeitorResposta::Estado;
    const struct {
        QByteArray bytes;
        E estado;
        qint64 declarado;
        qsizetype usados; // head bytes taken; -1: all
    } casos[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\ncorpo", E::Corpo, 12, 39},
        {"HTTP/1.0 200\ncontent-length:  7 \n\n", E::Corpo, 7, -1},
        {"HTTP/1.1 302 Found\r\nLocation: /y\r\n\r\n", E::Corpo, -1, -1},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nNot found", E::Recusada, -1, 24},
        {"HTTP/1.1 200 OK\r\nContent-Length: abc\r\n", E::Cabecalho, -1, -1},
        {"HTTP/1.1 2O0 OK\r\n\r\n", E::Recusada, -1, -1},
        {"<html>oi</html>\r\n", E::Recusada, -1, -1},
        {"HTTP/1.1 200OK\r\n", E::Recusada, -1, -1},
        {"HTTP/ 200 OK\r\n", E::Recusada, -1, -1},
    };
    for (const auto& c : casos) {
        LeitorResposta l;
        // Byte by byte and in one piece read the same.
        LeitorResposta aosPoucos;
        qsizetype usados = 0;
        for (qsizetype i = 0; i < c.bytes.size() && aosPoucos.estado() == E::Cabecalho; ++i)
            usados += aosPoucos.Alimenta(c.bytes.constData() + i, 1);
        const qsizetype deUmaVez = l.Alimenta(c.bytes.constData(), c.bytes.size());
        EXPECT_EQ(l.estado(), c.estado) << c.bytes.constData();
        EXPECT_EQ(aosPoucos.estado(), c.estado) << c.bytes.constData();
        EXPECT_EQ(l.tamanhoDeclarado(), c.declarado) << c.bytes.constData();
        if (c.estado == E::Recusada) {
            continue;
        }
        EXPECT_EQ(deUmaVez, c.usados < 0 ? c.bytes.size() : c.usados) << c.bytes.constData();
        EXPECT_EQ(usados, deUmaVez) << c.bytes.constData();
    }
}

TEST(Http, CabecalhoDeMaisDe64KiBERecusado)
{
    const QByteArray inicio = "HTTP/1.1 200 OK\r\nX: ";
    for (qsizetype total : {LeitorResposta::LimiteCabecalho, LeitorResposta::LimiteCabecalho + 1}) {
        const QByteArray cabecalho = inicio + QByteArray(total - inicio.size() - 4, 'a') + "\r\n\r\n";
        ASSERT_EQ(cabecalho.size(), total);
        LeitorResposta l;
        l.Alimenta(cabecalho.constData(), cabecalho.size());
        EXPECT_EQ(l.estado(),
                  total == LeitorResposta::LimiteCabecalho ? LeitorResposta::Estado::Corpo : LeitorResposta::Estado::Recusada);
    }
}

namespace {

struct Canal : ::testing::Test {
    QTemporaryDir dir;
    QString pasta = dir.path() + u'/';
    ServidorTeste servidor;
    Configuracao campos;
    std::vector<RegistroBaixa> registro;
    CanalHttp canal{2, QStringLiteral("Status download"), campos, registro};
    QList<uint32_t> luzes; // every light colour the channel showed, in order

    void SetUp() override
    {
        QObject::connect(&canal, &CanalHttp::mudou, [this] {
            if (luzes.isEmpty() || luzes.last() != canal.Luz)
                luzes << canal.Luz;
        });
    }
    QString Baixa(const QString& nome) { return BaixaAteOFim(canal, pasta, servidor.endereco(), nome); }
    QByteArray Arquivo(const QString& nome) const
    {
        QFile f(pasta + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nenhum)");
    }
};

} // namespace

TEST_F(Canal, PalavrasDeEstadoPelasRespostas)
{
    const QByteArray corpo(100, 'x');
    const struct {
        const char* nome;
        QByteArray resposta; // empty: not answered (404)
        const char* estado;
        QByteArray arquivo;
        QList<uint32_t> luzes;
        const char* legenda;
    } casos[] = {
        {"ok.txt", ServidorTeste::Ok("conteudo").bytes, "Ok!", "conteudo", {LuzInicio, LuzDados, LuzParada}, "Ok!"},
        {"sem-tamanho.txt", "HTTP/1.0 200 OK\r\n\r\nabc", "Ok!", "abc", {LuzInicio, LuzDados, LuzParada}, "Ok!"},
        {"falta.txt", {}, "Não encontrei arquivo!", "", {}, "Status download"},
        {"vazio.txt", ServidorTeste::Ok("").bytes, "Não encontrei arquivo!", "", {}, "Status download"},
        {"quebrado.txt",
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + corpo.left(40),
         "Erro no download!",
         corpo.left(40),
         {LuzInicio, LuzDados, LuzParada},
         "Ok!"},
        {"torto.txt", "HTTP/1.1 20 OK\r\n\r\nabc", "Não encontrei arquivo!", "", {}, "Status download"},
        {"proibido.txt",
         "HTTP/1.1 401 Unauthorized\r\nContent-Length: 5\r\n\r\nnegado",
         "Não encontrei arquivo!",
         "",
         {},
         "Status download"},
    };
    for (const auto& c : casos) {
        canal.Legenda = QStringLiteral("Status download");
        luzes.clear();
        if (!c.resposta.isEmpty())
            servidor.Responde("/" + QByteArray(c.nome), {c.resposta});
        EXPECT_EQ(Baixa(QLatin1String(c.nome)), QString::fromUtf8(c.estado)) << c.nome;
        EXPECT_EQ(Arquivo(QLatin1String(c.nome)), c.arquivo) << c.nome; // the file stays, even empty
        EXPECT_EQ(luzes, c.luzes) << c.nome;
        EXPECT_EQ(canal.Legenda, QString::fromUtf8(c.legenda)) << c.nome;
        EXPECT_EQ(canal.Luz, LuzParada) << c.nome;
        EXPECT_FALSE(canal.Ocupado()) << c.nome;
    }
    ASSERT_EQ(registro.size(), std::size(casos));
    EXPECT_EQ(registro[0].url, servidor.endereco() + QStringLiteral("ok.txt"));
    EXPECT_EQ(registro[0].arquivo, pasta + QStringLiteral("ok.txt"));
    EXPECT_EQ(registro[4].estado, StatusErro);
}

TEST_F(Canal, PedidoChegaComoEscritoEMedidorSegueOCorpo)
{
    campos.Login = QStringLiteral("ana");
    campos.Senha = QStringLiteral("s3");
    const QByteArray corpo(300000, 'q');
    servidor.Responde("/pasta/grande.bin", ServidorTeste::Ok(corpo));
    EXPECT_EQ(Baixa(QStringLiteral("pasta/grande.bin")), StatusOk);
    EXPECT_EQ(Arquivo(QStringLiteral("pasta/grande.bin")), corpo); // the subfolder was made
    ASSERT_EQ(servidor.pedidos.size(), 1);
    EXPECT_EQ(servidor.pedidos[0], "GET /pasta/grande.bin HTTP/1.0\r\n" + Cabecalhos + "Host: 127.0.0.1\r\n" +
                                       "Authorization: Basic " + QByteArray("ana:s3").toBase64() + "\r\n\r\n");
    EXPECT_EQ(canal.Medidor, (Progresso{0, 300000, 0})); // the end event put the position back
}

TEST_F(Canal, ConexaoRecusadaENomeQueNaoPodeSerCriado)
{
    EXPECT_EQ(BaixaAteOFim(canal, pasta, QStringLiteral("127.0.0.1:%1/").arg(PortaFechada()), QStringLiteral("x.txt")),
              StatusNaoEncontrado);
    EXPECT_EQ(Arquivo(QStringLiteral("x.txt")), QByteArray());
    try {
        BaixaAteOFim(canal, pasta + QStringLiteral("nao/existe/"), servidor.endereco(), QStringLiteral("x.txt"));
        ADD_FAILURE() << "no error";
    } catch (const ErroRelatado& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Cannot create file ") + pasta + QStringLiteral("nao/existe/x.txt"));
    }
    EXPECT_TRUE(servidor.pedidos.isEmpty());
}

TEST_F(Canal, AbortoNoMeioDoCorpoGuardaOQueChegou)
{
    servidor.Responde("/lento.bin", {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(10, 'a'), true});
    servidor.aoSegurar = [](QTcpSocket*) {};
    // The channel aborts as soon as the first piece is written.
    QObject::connect(&canal, &CanalHttp::mudou, [this] {
        if (canal.Luz == LuzDados)
            canal.Aborta();
    });
    EXPECT_EQ(Baixa(QStringLiteral("lento.bin")), StatusErro);
    EXPECT_EQ(Arquivo(QStringLiteral("lento.bin")), QByteArray(10, 'a'));
    EXPECT_EQ(luzes, (QList<uint32_t>{LuzInicio, LuzDados, LuzParada})); // the end event fired
}

TEST_F(Canal, DownloadNovoNoMesmoCanalEncerraOAntigoSemTocarNoArquivoNovo)
{
    servidor.Responde("/velho.bin", {"HTTP/1.1 200 OK\r\n\r\n" + QByteArray(5, 'v'), true});
    servidor.Responde("/novo.bin", ServidorTeste::Ok("novo"));
    QString estadoNovo;
    bool lancado = false;
    // Once the old body began arriving, a handler starts another download on the channel.
    QObject::connect(&canal, &CanalHttp::mudou, [&] {
        if (canal.Luz == LuzDados && !std::exchange(lancado, true))
            QTimer::singleShot(0, [&] { estadoNovo = Baixa(QStringLiteral("novo.bin")); });
    });
    EXPECT_EQ(Baixa(QStringLiteral("velho.bin")), StatusErro);
    EXPECT_EQ(estadoNovo, StatusOk);
    EXPECT_EQ(Arquivo(QStringLiteral("velho.bin")), QByteArray(5, 'v'));
    EXPECT_EQ(Arquivo(QStringLiteral("novo.bin")), QByteArray("novo"));
    EXPECT_FALSE(canal.Ocupado());
}

TEST_F(Canal, DoisCanaisAoMesmoTempoCadaUmComOSeu)
{
    CanalHttp outro{3, QStringLiteral("Status..."), campos, registro};
    servidor.Responde("/a.bin", {"HTTP/1.1 200 OK\r\n\r\naaa", true});
    servidor.Responde("/b.bin", ServidorTeste::Ok("bb"));
    QTcpSocket* segurado = nullptr;
    servidor.aoSegurar = [&](QTcpSocket* s) { segurado = s; };
    QString estadoB;
    bool lancado = false;
    QObject::connect(&canal, &CanalHttp::mudou, [&] {
        if (canal.Luz == LuzDados && !std::exchange(lancado, true))
            QTimer::singleShot(0, [&] {
                estadoB = BaixaAteOFim(outro, pasta, servidor.endereco(), QStringLiteral("b.bin"));
                ServidorTeste::Fecha(segurado); // the first transfer ends only now
            });
    });
    EXPECT_EQ(Baixa(QStringLiteral("a.bin")), StatusOk);
    EXPECT_EQ(estadoB, StatusOk);
    EXPECT_EQ(Arquivo(QStringLiteral("b.bin")), QByteArray("bb"));
    EXPECT_EQ(luzes, (QList<uint32_t>{LuzInicio, LuzDados, LuzParada}));
    EXPECT_EQ(outro.Legenda, StatusOk);
    EXPECT_EQ(outro.Luz, LuzParada);
}

TEST_F(Canal, PeloProxyComAPortaDoCampoOuDaCaixaPorta)
{
    servidor.Responde("http://srv.exemplo:81/x.txt", ServidorTeste::Ok("pelo proxy"));
    const QString porta = QString::number(servidor.porta());
    for (const auto& [proxy, prPort] :
         {std::pair{QStringLiteral("127.0.0.1:") + porta, QStringLiteral("1")}, std::pair{QStringLiteral("127.0.0.1"), porta}}) {
        campos.Proxy = proxy;
        campos.PrPort = prPort;
        EXPECT_EQ(BaixaAteOFim(canal, pasta, QStringLiteral("srv.exemplo:81/"), QStringLiteral("x.txt")), StatusOk);
        EXPECT_EQ(Arquivo(QStringLiteral("x.txt")), QByteArray("pelo proxy"));
    }
    ASSERT_EQ(servidor.pedidos.size(), 2);
    EXPECT_TRUE(servidor.pedidos[0].startsWith("GET http://srv.exemplo:81/x.txt HTTP/1.0\r\n"));
    EXPECT_TRUE(servidor.pedidos[0].contains("\r\nHost: srv.exemplo\r\n"));
}

namespace {

// Lowers the largest file this process may write, as a full disk would stop it, for a scope.
class DiscoCheio {
public:
    explicit DiscoCheio(rlim_t bytes) : sinal_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit pouco = antes_;
        pouco.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &pouco);
    }
    ~DiscoCheio()
    {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, sinal_);
    }

private:
    rlimit antes_{};
    void (*sinal_)(int);
};

} // namespace

TEST_F(Canal, CorpoDeclaradoInteiroTerminaSemEsperarOFechamento)
{
    servidor.Responde("/inteiro.txt", {ServidorTeste::Ok("abc").bytes + "lixo depois", true});
    servidor.Responde("/nada.txt", {ServidorTeste::Ok("").bytes, true});
    servidor.aoSegurar = [](QTcpSocket*) {}; // the server keeps every connection open
    QTimer socorro;                          // only if the download waits for a close that never comes
    socorro.setSingleShot(true);
    QObject::connect(&socorro, &QTimer::timeout, [this] { canal.Aborta(); });
    for (const auto& [nome, estado, arquivo] :
         {std::tuple{"inteiro.txt", StatusOk, QByteArray("abc")}, std::tuple{"nada.txt", StatusNaoEncontrado, QByteArray()}}) {
        socorro.start(5000);
        EXPECT_EQ(Baixa(QLatin1String(nome)), estado) << nome;
        EXPECT_TRUE(socorro.isActive()) << nome;
        EXPECT_EQ(Arquivo(QLatin1String(nome)), arquivo) << nome;
    }
}

TEST_F(Canal, ServidorCaladoEDownloadQuebrado)
{
    canal.limites.semProgresso = std::chrono::milliseconds(20);
    QTcpServer mudo; // accepts connections and never says a word
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    servidor.Responde("/meio.bin", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + QByteArray(10, 'm'), true});
    servidor.Responde("/cabecalho.bin", {"HTTP/1.1 200 OK\r\nContent-Len", true});
    servidor.aoSegurar = [](QTcpSocket*) {};
    QTimer socorro;
    socorro.setSingleShot(true);
    QObject::connect(&socorro, &QTimer::timeout, [this] { canal.Aborta(); });
    const struct {
        QString base;
        const char* nome;
        QByteArray arquivo;
    } casos[] = {
        {QStringLiteral("127.0.0.1:%1/").arg(mudo.serverPort()), "mudo.bin", ""},
        {servidor.endereco(), "cabecalho.bin", ""},
        {servidor.endereco(), "meio.bin", QByteArray(10, 'm')}, // what arrived stays
    };
    for (const auto& c : casos) {
        canal.Legenda = QStringLiteral("Status download");
        socorro.start(5000);
        EXPECT_EQ(BaixaAteOFim(canal, pasta, c.base, QLatin1String(c.nome)), StatusErro) << c.nome;
        EXPECT_TRUE(socorro.isActive()) << c.nome;
        EXPECT_EQ(Arquivo(QLatin1String(c.nome)), c.arquivo) << c.nome;
        EXPECT_EQ(canal.Legenda, StatusErro) << c.nome;
        EXPECT_EQ(canal.Luz, LuzParada) << c.nome;
        EXPECT_FALSE(canal.Ocupado()) << c.nome;
    }
}

TEST_F(Canal, CorpoAlemDoLimiteEApagado)
{
    canal.limites.arquivo = 1000;
    canal.limites.lista = 100;
    servidor.Responde("/declarado.bin", {"HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n", true});
    servidor.aoSegurar = [](QTcpSocket*) {}; // refused on the head alone, without waiting
    servidor.Responde("/sem-tamanho.bin", {"HTTP/1.0 200 OK\r\n\r\n" + QByteArray(3000, 's')});
    servidor.Responde("/justo.bin", ServidorTeste::Ok(QByteArray(1000, 'j')));
    servidor.Responde("/lista.txt", {"HTTP/1.0 200 OK\r\n\r\n" + QByteArray(101, 'l')});
    servidor.Responde("/lista-justa.txt", {"HTTP/1.0 200 OK\r\n\r\n" + QByteArray(100, 'l')});
    const struct {
        const char* nome;
        TipoBaixa tipo;
        QString estado;
        qint64 tamanho; // -1: no file
    } casos[] = {
        {"declarado.bin", TipoBaixa::Arquivo, StatusErro, -1}, {"sem-tamanho.bin", TipoBaixa::Arquivo, StatusErro, -1},
        {"justo.bin", TipoBaixa::Arquivo, StatusOk, 1000},     {"lista.txt", TipoBaixa::Lista, StatusErro, -1},
        {"lista-justa.txt", TipoBaixa::Lista, StatusOk, 100},  {"lista.txt", TipoBaixa::Arquivo, StatusOk, 101},
    };
    for (const auto& c : casos) {
        canal.Legenda = QStringLiteral("Status download");
        EXPECT_EQ(BaixaAteOFim(canal, pasta, servidor.endereco(), QLatin1String(c.nome), c.tipo), c.estado) << c.nome;
        const QFileInfo info(pasta + QLatin1String(c.nome));
        EXPECT_EQ(info.exists() ? info.size() : -1, c.tamanho) << c.nome;
        EXPECT_EQ(canal.Legenda, c.estado) << c.nome;
    }
}

TEST_F(Canal, DiscoCheioApagaOArquivoERelata)
{
    servidor.Responde("/grande.bin", ServidorTeste::Ok(QByteArray(200000, 'g')));
    std::optional<QString> relato;
    {
        DiscoCheio cheio(50000);
        try {
            Baixa(QStringLiteral("grande.bin"));
        } catch (const ErroRelatado& e) {
            relato = e.texto();
        }
    }
    EXPECT_EQ(relato, QStringLiteral("Não foi possível gravar %1: o disco está cheio?").arg(pasta + "grande.bin"));
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("grande.bin")));
    EXPECT_FALSE(canal.Ocupado());
    ASSERT_EQ(registro.size(), 1u);
    EXPECT_EQ(registro[0].estado, StatusErro);
}

// Every failure says why in Portuguese, with what to do: no server at the address, refused, not
// found, a wrong login, no answer in time, a proxy that refuses; a download that came says nothing.
TEST_F(Canal, MotivoDeCadaFalha)
{
    canal.limites.semProgresso = std::chrono::milliseconds(50);
    QTcpServer mudo; // takes the connection and never answers
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    servidor.Responde("/ok.txt", ServidorTeste::Ok("abc"));
    servidor.Responde("/proibido.txt", {"HTTP/1.1 401 Unauthorized\r\nContent-Length: 6\r\n\r\nnegado"});
    servidor.Responde("/vazio.txt", ServidorTeste::Ok(""));
    const QString fechado = QStringLiteral("127.0.0.1:%1/").arg(PortaFechada());
    const struct {
        QString base;
        const char* nome;
        const char* trecho; // what the reason says; empty: no reason
    } casos[] = {
        {servidor.endereco(), "ok.txt", ""},
        {fechado, "x.txt", "não há servidor neste endereço (conexão recusada)"},
        {servidor.endereco(), "falta.txt", "não está no servidor (404)"},
        {servidor.endereco(), "proibido.txt", "recusou o login (401)"},
        {servidor.endereco(), "vazio.txt", "arquivo vazio"},
        {QStringLiteral("127.0.0.1:%1/").arg(mudo.serverPort()), "mudo.txt", "não respondeu a tempo (o Quelar espera 50 ms)"},
        {QStringLiteral("[::1/"), "x.txt", "o nome do servidor não foi encontrado"},
    };
    for (const auto& c : casos) {
        BaixaAteOFim(canal, pasta, c.base, QLatin1String(c.nome));
        EXPECT_TRUE(QString::fromUtf8(c.trecho).isEmpty() ? canal.Motivo.isEmpty()
                                                          : canal.Motivo.contains(QString::fromUtf8(c.trecho)))
            << c.nome << ": " << canal.Motivo.toStdString();
    }
    // Through a proxy at a closed port, the proxy is named and its Porta said to be the proxy's.
    campos.Proxy = QStringLiteral("127.0.0.1");
    campos.PrPort = QString::number(PortaFechada());
    BaixaAteOFim(canal, pasta, servidor.endereco(), QStringLiteral("ok.txt"));
    EXPECT_TRUE(canal.Motivo.contains(QStringLiteral("o proxy recusou a conexão"))) << canal.Motivo.toStdString();
}
