// What a hostile client may send straight to quelar-web's port: bodies the server would inflate or
// wait for, fields named twice, screen pictures asked for without their state or under another
// book, heads without end and connections that hold threads. Each is refused as
// doc/leitor-web-limites.md says, and the server goes on answering others.
#include "Hostis.h"
#include "ServidorWebTeste.h"
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

std::string Post(const std::string& cabecalhos, const std::string& corpo)
{
    return "POST /ler/exemplos/caverna/caverna HTTP/1.1\r\nHost: x\r\n" + cabecalhos + "\r\n" + corpo;
}

} // namespace

// A body is read only as it stands and with its length said. A compressed one (here 20 MB of form
// in 20 KB) would be inflated whole before any limit; one without a length, or in chunks, would
// hold the thread until the client stops.
TEST(PedidosHostis, CorpoSoSemCompressaoEComTamanho)
{
    ServidorWebTeste servidor;
    const std::string bomba = Bomba();
    ASSERT_LT(bomba.size(), 64u << 10);
    const std::string tipo = "Content-Type: " + TipoBomba + "\r\n";
    const struct {
        const char* caso;
        std::string pedido;
        int status;
        const char* mensagem;
    } casos[] = {
        {"gzip", Post(tipo + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(bomba.size()) + "\r\n", bomba), 415,
         "não pode vir comprimido"},
        {"deflate", Post(tipo + "Content-Encoding: deflate\r\nContent-Length: " + std::to_string(bomba.size()) + "\r\n", bomba),
         415, "não pode vir comprimido"},
        {"em pedacos", Post("Transfer-Encoding: chunked\r\n", "a\r\nacao=abrir\r\n0\r\n\r\n"), 411, "dizer o tamanho"},
        {"sem tamanho", Post("Content-Type: application/x-www-form-urlencoded\r\n", "acao=abrir"), 411, "dizer o tamanho"},
        {"dois tamanhos", Post("Content-Length: 10\r\nContent-Length: 3\r\n", "acao=abrir"), 400, "Pedido inválido"},
        {"tamanho acima do limite, corpo nao enviado", Post("Content-Length: 100000000\r\n", ""), 413, "grande demais"},
        {"GET com corpo", "GET /ler/ HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nxxxxx", 400, "Pedido inválido"},
    };
    for (const auto& c : casos) {
        Soquete s(servidor.porta);
        s.Envia(c.pedido);
        const std::string resposta = s.LeAteFechar(); // the body left unread, the server closes
        EXPECT_EQ(Status(resposta), c.status) << c.caso;
        EXPECT_NE(resposta.find(c.mensagem), std::string::npos) << c.caso;
    }
    ClienteWeb cliente(servidor.porta);
    EXPECT_EQ(cliente.Joga(Caverna, "abrir")->status, 200);
}

// A field named twice is refused: nginx, the server and the reader must not each take another one.
TEST(PedidosHostis, CampoRepetidoRecusado)
{
    ServidorWebTeste servidor;
    ClienteWeb c(servidor.porta);
    const std::string estado = Json(c.Joga(Caverna, "abrir")).value("estado").toString().toStdString();
    const struct {
        const char* caso;
        std::function<httplib::Result()> pede;
        int status;
    } casos[] = {
        {"acao duas vezes",
         [&] {
             return c.http.Post(Caverna, httplib::Params{{"acao", "mostra"}, {"acao", "abrir"}});
         },
         400},
        {"arquivo duas vezes", [&] { return c.http.Get(Caverna + "?arquivo=gruta.jpg&arquivo=caverna.htm"); }, 400},
        {"tela no endereco e no corpo",
         [&] {
             return c.http.Post(Caverna + "?tela=a", Formulario({{"estado", estado}, {"tela", "b"}}));
         },
         400},
        {"estado no endereco e no corpo",
         [&] {
             return c.http.Post(Caverna + "?estado=" + estado, Formulario({{"acao", "mostra"}, {"estado", estado}}));
         },
         400},
        {"cada campo uma vez",
         [&] {
             return c.http.Post(Caverna, Formulario({{"acao", "mostra"}, {"estado", estado}}));
         },
         200},
    };
    for (const auto& caso : casos) {
        auto r = caso.pede();
        ASSERT_TRUE(r) << caso.caso;
        EXPECT_EQ(r->status, caso.status) << caso.caso;
    }
}

// A screen picture is answered only to a state of its own book: its name is a keyed hash no one
// can make without the server, and without such a state nothing is told, whether this process
// drew the picture or not.
TEST(PedidosHostis, TelaSoParaUmEstadoDoSeuLivro)
{
    ServidorWebTeste servidor;
    ClienteWeb c(servidor.porta);
    const std::string farol = "/ler/livros/farol/farol";
    const QJsonObject a = Json(c.Joga(Caverna, "abrir")), b = Json(c.Joga(farol, "abrir"));
    const std::string telaA = a.value("tela").toString().toStdString(), estadoA = a.value("estado").toString().toStdString();
    const std::string telaB = b.value("tela").toString().toStdString(), estadoB = b.value("estado").toString().toStdString();
    const std::string nomeA = telaA.substr(telaA.find("?tela=") + 6);
    ASSERT_EQ(telaA, Caverna + "?tela=" + nomeA);
    ASSERT_EQ(nomeA.size(), 22u);
    // Drawn, so this process now keeps it.
    const QImage figuraA = Tela(c, a);
    ASSERT_EQ(figuraA.size(), QSize(640, 425));
    std::string forjado = estadoA;
    forjado[forjado.size() / 2] = forjado[forjado.size() / 2] == 'A' ? 'B' : 'A';
    const auto posta = [&](const std::string& endereco, const std::vector<std::pair<std::string, std::string>>& campos) {
        return c.http.Post(endereco, Formulario(campos));
    };
    const struct {
        const char* caso;
        std::function<httplib::Result()> pede;
        int status;
    } casos[] = {
        {"sem estado", [&] { return c.http.Post(telaA, "", "application/x-www-form-urlencoded"); }, 404},
        {"estado forjado",
         [&] {
             return posta(telaA, {{"estado", forjado}});
         },
         404},
        {"estado de outro livro",
         [&] {
             return posta(telaA, {{"estado", estadoB}});
         },
         404},
        {"nome no endereco de outro livro",
         [&] {
             return posta(farol + "?tela=" + nomeA, {{"estado", estadoB}});
         },
         404},
        {"nome pelos pixels",
         [&] {
             return posta(Caverna + "?tela=" + ChaveDosPixels(figuraA).toStdString(), {{"estado", estadoA}});
         },
         404},
        {"campo a mais",
         [&] {
             return posta(telaA, {{"estado", estadoA}, {"figuras", "x"}});
         },
         404},
        {"por GET", [&] { return c.http.Get(telaA + "&estado=" + estadoA); }, 404},
        {"a propria",
         [&] {
             return posta(telaA, {{"estado", estadoA}});
         },
         200},
        {"a do outro livro",
         [&] {
             return posta(telaB, {{"estado", estadoB}});
         },
         200},
    };
    for (const auto& caso : casos) {
        auto r = caso.pede();
        ASSERT_TRUE(r) << caso.caso;
        EXPECT_EQ(r->status, caso.status) << caso.caso;
        EXPECT_EQ(r->get_header_value("Content-Type"), caso.status == 200 ? "image/png" : "text/html; charset=utf-8")
            << caso.caso;
    }
}

// A state far over the 8 KiB an address may take: the picture's address stays short, and the
// picture comes posted with the state.
TEST(PedidosHostis, EstadoLongoTelaDeEnderecoCurto)
{
    QTemporaryDir pasta;
    LivroDeLegendasLongas(pasta.path());
    ServidorWebTeste servidor(pasta.path());
    ClienteWeb c(servidor.porta);
    const std::string livro = "/ler/longo/longo";
    const QJsonObject aberto = Json(c.Joga(livro, "abrir"));
    const QJsonObject r = Json(
        c.http.Post(livro, Formulario({{"acao", "escolha:1"}, {"estado", aberto.value("estado").toString().toStdString()}})));
    ASSERT_EQ(r.value("pagina").toInt(), 1);
    EXPECT_GT(r.value("estado").toString().size(), 16 * 1024);
    const QString tela = r.value("tela").toString();
    EXPECT_TRUE(tela.startsWith(QStringLiteral("/ler/longo/longo?tela="))) << tela.toStdString();
    EXPECT_EQ(tela.size(), 22 + 22);
    EXPECT_EQ(Tela(c, r).size(), QSize(640, 425));
}

// A request's line and headers are bounded in lines and bytes: past either, 431 at once.
TEST(PedidosHostis, CabecaLimitada)
{
    ServidorWebTeste servidor;
    // A request of `linhas` lines with its line, the last header `tamanho` bytes long.
    const auto pedido = [](int linhas, size_t tamanho) {
        std::string h = "GET /ler/ HTTP/1.1\r\nConnection: close\r\n";
        for (int i = 2; i < linhas; ++i)
            h += "X-" + std::to_string(i) + ": " + (i + 1 == linhas ? std::string(tamanho, 'h') : "h") + "\r\n";
        return h + "\r\n";
    };
    const struct {
        const char* caso;
        std::string pedido;
        int status;
    } casos[] = {
        {"cem linhas", pedido(100, 1), 200},
        {"cento e uma linhas", pedido(101, 1), 431},
        {"dez mil linhas", pedido(10000, 1), 431},
        {"um cabecalho de 33 KB", pedido(3, 33 << 10), 431},
        {"linha do pedido de 40 KB", "GET /ler/?x=" + std::string(40 << 10, 'u') + " HTTP/1.1\r\n\r\n", 431},
    };
    for (const auto& c : casos) {
        Soquete s(servidor.porta);
        s.Envia(c.pedido);
        const std::string resposta = s.LeAteFechar();
        EXPECT_EQ(Status(resposta), c.status) << c.caso;
        EXPECT_EQ(resposta.find("Cabeçalhos grandes demais.") != std::string::npos, c.status == 431) << c.caso;
    }
}

namespace {

// Limits short enough for a test, and only the one a case is about ever reached.
LimitesHttp Curtos(std::chrono::milliseconds pedido, std::chrono::milliseconds ociosa, std::chrono::milliseconds parada)
{
    LimitesHttp l;
    l.espera = 60s;
    l.resposta = 60s;
    l.pedido = pedido;
    l.ociosa = ociosa;
    l.parada = parada;
    return l;
}

} // namespace

// However slowly its bytes come, a request is cut once its time is up, an idle connection once
// its own is; meanwhile the other connections are answered.
TEST(PedidosHostis, ConexoesLentasFechadas)
{
    ServidorWebTeste servidor(BibliotecaExemplo, ChaveTeste, 7, 2, Curtos(300ms, 300ms, 60s));
    const std::string pedido = "GET /ler/ HTTP/1.1\r\nHost: x\r\n";
    const struct {
        const char* caso;
        std::string envia;
        int status;
    } casos[] = {
        {"cabecalho sem fim", pedido, 408},
        {"linha do pedido sem fim", "GET /ler/", 408},
        {"corpo sem fim", Post("Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100\r\n", "acao="), 408},
        {"ociosa depois de um pedido", pedido + "\r\n", 200},
        {"nada", "", 0},
    };
    // Both threads taken by the first two, the others wait for the cut.
    std::vector<std::unique_ptr<Soquete>> conexoes;
    for (const auto& c : casos) {
        conexoes.push_back(std::make_unique<Soquete>(servidor.porta));
        if (!c.envia.empty())
            conexoes.back()->Envia(c.envia);
    }
    for (size_t i = 0; i < std::size(casos); ++i) {
        const std::string resposta = conexoes[i]->LeAteFechar();
        EXPECT_EQ(Status(resposta), casos[i].status) << casos[i].caso;
        EXPECT_EQ(resposta.find("O pedido demorou demais para chegar.") != std::string::npos, casos[i].status == 408)
            << casos[i].caso;
    }
    ClienteWeb cliente(servidor.porta);
    auto r = cliente.http.Get("/ler/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

// A client holds at most half the threads; the proxy in front, which brings every reader, is not
// held to that, nor is any other client refused for it.
TEST(PedidosHostis, UmClienteSoAMetadeDasLinhas)
{
    ServidorWebTeste servidor(BibliotecaExemplo, ChaveTeste, 7, 4, Curtos(60s, 60s, 60s));
    std::vector<std::unique_ptr<Soquete>> presas;
    for (int i = 0; i < 2; ++i) {
        presas.push_back(std::make_unique<Soquete>(servidor.porta, "127.0.0.2"));
        presas.back()->Envia("GET /ler/ HTTP/1.1\r\n");
    }
    const auto pede = [&](const char* origem) {
        Soquete s(servidor.porta, origem);
        s.Envia("GET /ler/ HTTP/1.1\r\nConnection: close\r\n\r\n");
        return s.LeAteFechar();
    };
    // The two held connections are counted once their threads take them: until then a third
    // may still pass.
    std::string terceira;
    for (const auto limite = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < limite;)
        if (Status(terceira = pede("127.0.0.2")) != 200)
            break;
    EXPECT_EQ(Status(terceira), 503);
    EXPECT_NE(terceira.find("O servidor está ocupado: tente de novo em instantes."), std::string::npos);
    EXPECT_EQ(Status(pede("127.0.0.3")), 200);
    EXPECT_EQ(Status(pede("127.0.0.1")), 200);
}

// Once every thread has been held for a while with no request begun or ended, connections are
// refused at once, those already waiting among them, so the proxy goes to another process.
TEST(PedidosHostis, LinhasPresasRecusamNaHora)
{
    ServidorWebTeste servidor(BibliotecaExemplo, ChaveTeste, 7, 2, Curtos(60s, 60s, 200ms));
    std::vector<std::unique_ptr<Soquete>> presas;
    for (int i = 0; i < 2; ++i) {
        presas.push_back(std::make_unique<Soquete>(servidor.porta));
        presas.back()->Envia("GET /ler/ HTTP/1.1\r\n");
    }
    const auto pede = [&] {
        Soquete s(servidor.porta);
        s.Envia("GET /ler/ HTTP/1.1\r\nConnection: close\r\n\r\n");
        return s.LeAteFechar();
    };
    const std::string esperando = pede(); // queued behind the held two, refused once they stand
    EXPECT_EQ(Status(esperando), 503);
    EXPECT_NE(esperando.find("O servidor está ocupado"), std::string::npos);
    EXPECT_EQ(Status(pede()), 503); // refused as it comes
    presas.clear();
    std::string depois;
    for (const auto limite = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < limite;)
        if (Status(depois = pede()) == 200)
            break;
    EXPECT_EQ(Status(depois), 200);
}

// What a client may send as HTTP allows, answered as it asks: the headers alone to a HEAD, two
// requests sent together each answered in turn, a body sent once the server says to go on, text
// compressed only when asked; a request line too long, a method the reader has no use for, a
// form-urlencoded body past its bound and a path outside the reader refused with our page.
TEST(PedidosHostis, PedidosCrusRespondidosComoOHttpManda)
{
    ServidorWebTeste servidor;
    const std::string som = Caverna + "?arquivo=rugido.wav";
    const std::string fecha = "Connection: close\r\n";
    const std::string formulario = "--b\r\nContent-Disposition: form-data; name=\"acao\"\r\n\r\nabrir\r\n--b--\r\n";
    const struct {
        const char* caso;
        std::string envia;
        int status;
        std::vector<std::string> traz, naoTraz;
    } casos[] = {
        {"HEAD", "HEAD /ler/ HTTP/1.1\r\n" + fecha + "\r\n", 200, {"Content-Length: "}, {"<html", "<!DOCTYPE"}},
        {"dois pedidos juntos",
         "GET /ler/ HTTP/1.1\r\n\r\nGET /ler HTTP/1.1\r\n" + fecha + "\r\n",
         200,
         {"HTTP/1.1 301", "Location: /ler/", "Connection: keep-alive", "Connection: close"},
         {}},
        {"corpo depois do 100",
         Post("Expect: 100-continue\r\nContent-Type: multipart/form-data; boundary=b\r\n" + fecha +
                  "Content-Length: " + std::to_string(formulario.size()) + "\r\n",
              formulario),
         100,
         {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200", "\"estado\""},
         {}},
        {"gzip pedido",
         "GET /ler/ HTTP/1.1\r\nAccept-Encoding: gzip\r\n" + fecha + "\r\n",
         200,
         {"Content-Encoding: gzip", "Vary: Accept-Encoding"},
         {}},
        {"linha de 9 KB",
         "GET /ler/?x=" + std::string(9 << 10, 'u') + " HTTP/1.1\r\n" + fecha + "\r\n",
         414,
         {"Pedido inválido."},
         {}},
        {"TRACE", "TRACE /ler/ HTTP/1.1\r\n" + fecha + "\r\n", 400, {"Pedido inválido."}, {}},
        {"formulario urlencoded de 9 KB",
         Post("Content-Type: application/x-www-form-urlencoded\r\n" + fecha + "Content-Length: 9221\r\n",
              "acao=abrir&x=" + std::string(9208, 'x')),
         413,
         {"Pedido grande demais."},
         {}},
        {"fora do leitor", "GET /outro HTTP/1.1\r\n" + fecha + "\r\n", 404, {"Não encontrei esta página"}, {}},
        // Sounds in pieces, as media players ask for them; text always whole.
        {"som inteiro", "GET " + som + " HTTP/1.1\r\n" + fecha + "\r\n", 200, {"Accept-Ranges: bytes"}, {"Content-Range"}},
        {"começo de um som",
         "GET " + som + " HTTP/1.1\r\nRange: bytes=0-99\r\n" + fecha + "\r\n",
         206,
         {"Content-Range: bytes 0-99/", "Content-Length: 100\r\n", "RIFF"},
         {}},
        {"fim de um som",
         "GET " + som + " HTTP/1.1\r\nRange: bytes=-10\r\n" + fecha + "\r\n",
         206,
         {"Content-Length: 10\r\n"},
         {}},
        {"som além do fim",
         "GET " + som + " HTTP/1.1\r\nRange: bytes=99999999-\r\n" + fecha + "\r\n",
         416,
         {"Content-Range: bytes */"},
         {}},
        {"várias faixas", "GET " + som + " HTTP/1.1\r\nRange: bytes=0-1,5-6\r\n" + fecha + "\r\n", 200, {}, {"Content-Range"}},
        {"faixa malformada", "GET " + som + " HTTP/1.1\r\nRange: bytes=a-b\r\n" + fecha + "\r\n", 200, {}, {"Content-Range"}},
        {"faixa de uma versão",
         "GET " + som + " HTTP/1.1\r\nRange: bytes=0-1\r\nIf-Range: \"x\"\r\n" + fecha + "\r\n",
         200,
         {},
         {"Content-Range"}},
        {"texto sempre inteiro", "GET /ler/ HTTP/1.1\r\nRange: bytes=0-9\r\n" + fecha + "\r\n", 200, {}, {"Content-Range"}},
    };
    for (const auto& c : casos) {
        Soquete s(servidor.porta);
        s.Envia(c.envia);
        const std::string resposta = s.LeAteFechar();
        EXPECT_EQ(Status(resposta), c.status) << c.caso;
        for (const std::string& parte : c.traz)
            EXPECT_NE(resposta.find(parte), std::string::npos) << c.caso << ": " << parte;
        for (const std::string& parte : c.naoTraz)
            EXPECT_EQ(resposta.find(parte), std::string::npos) << c.caso << ": " << parte;
    }
}
