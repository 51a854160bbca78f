// Hostile requests to the web reader through the real nginx of scripts/biblioteca.sh, over a copy of
// the sample library with a book of long captions: the picture cache reached only as the page
// asks, a compressed body refused, the library's files served in a sandbox, a held process passed
// over, and a long state's picture.
#include "Hostis.h"
#include "ScriptBiblioteca.h"
#include "biblioteca/ServidorTeste.h"
#include "web/Html.h"
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const std::string Farol = "/ler/livros/farol/farol";

struct NginxHostil : ::testing::Test {
    QTemporaryDir pasta;
    QProcess script;
    quint16 porta = PortaFechada();
    std::vector<int> processos; // the quelar-web processes' own ports

    void SetUp() override
    {
        const QString biblioteca = pasta.filePath(QStringLiteral("biblioteca"));
        CopiaPasta(BibliotecaExemplo, biblioteca);
        LivroDeLegendasLongas(biblioteca);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUELAR_WEB"), QStringLiteral(QUELAR_WEB));
        env.insert(QStringLiteral("QUELAR_WEB_LINHAS"), QStringLiteral("2"));
        env.insert(QStringLiteral("QUELAR_WEB_LIMITE"), QStringLiteral("1000"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), pasta.filePath(QStringLiteral("estado")));
        ASSERT_NO_FATAL_FAILURE(IniciaScriptBiblioteca(script, porta, {biblioteca}, env, processos));
    }
    void TearDown() override
    {
        script.terminate();
        script.waitForFinished(20000);
    }
    // A client of nginx that waits four seconds at most for an answer: less than a held process's
    // own wait for a slow client's next byte, far less than nginx's for a held process (a minute).
    httplib::Client Cliente() const
    {
        httplib::Client c("127.0.0.1", porta);
        c.set_read_timeout(4, 0);
        return c;
    }
};

QJsonObject Abre(httplib::Client& c, const std::string& livro)
{
    return Json(c.Post(livro, httplib::Params{{"acao", "abrir"}}));
}

std::string Texto(const QJsonObject& o, const char* chave)
{
    return o.value(QLatin1String(chave)).toString().toStdString();
}

// The screen picture an answer names, as the page asks for it; empty unless 200.
std::string FiguraDaTela(httplib::Client& c, const QJsonObject& o)
{
    auto r = c.Post(Texto(o, "tela"), Formulario({{"estado", Texto(o, "estado")}}));
    return r && r->status == 200 ? r->body : std::string();
}

} // namespace

// No other way of asking for a picture puts anything in nginx's cache: asked for afterwards as the
// page asks, each book's picture is its own, the very bytes its processes draw.
TEST_F(NginxHostil, TelaSoPelaFormaDaPagina)
{
    httplib::Client c = Cliente();
    const QJsonObject a = Abre(c, Caverna), b = Abre(c, Farol);
    const std::string telaB = Texto(b, "tela"), estadoA = Texto(a, "estado"), estadoB = Texto(b, "estado");
    const std::string nomeA = Texto(a, "tela").substr(Caverna.size() + 6);
    ASSERT_EQ(telaB.rfind(Farol + "?tela=", 0), 0u);
    const struct {
        const char* caso;
        std::function<httplib::Result()> pede;
    } ataques[] = {
        {"dois nomes",
         [&] {
             return c.Post(telaB + "&tela=" + nomeA, Formulario({{"estado", estadoB}}));
         }},
        {"nome e arquivo",
         [&] {
             return c.Post(telaB + "&arquivo=farol.htm", Formulario({{"estado", estadoB}}));
         }},
        {"nome de outro livro",
         [&] {
             return c.Post(Farol + "?tela=" + nomeA, Formulario({{"estado", estadoB}}));
         }},
        {"nome em maiusculas",
         [&] {
             return c.Post(Farol + "?TELA=" + nomeA, Formulario({{"estado", estadoA}}));
         }},
        {"estado de outro livro",
         [&] {
             return c.Post(telaB, Formulario({{"estado", estadoA}}));
         }},
        {"campo a mais no corpo",
         [&] {
             return c.Post(telaB, Formulario({{"estado", estadoB}, {"arquivo", "farol.htm"}}));
         }},
        {"sem estado", [&] { return c.Post(telaB, "", "application/x-www-form-urlencoded"); }},
        {"por GET com arquivo", [&] { return c.Get(telaB + "&arquivo=farol.htm"); }},
        {"por GET com estado", [&] { return c.Get(telaB + "&estado=" + estadoB); }},
    };
    for (const auto& ataque : ataques) {
        auto r = ataque.pede();
        ASSERT_TRUE(r) << ataque.caso;
        EXPECT_NE(r->status, 200) << ataque.caso;
    }
    for (const QJsonObject& o : {a, b}) {
        httplib::Client direto("127.0.0.1", processos[0]);
        const std::string desenhada = FiguraDaTela(direto, o);
        ASSERT_FALSE(desenhada.empty());
        EXPECT_EQ(FiguraDaTela(c, o), desenhada); // drawn by a process
        EXPECT_EQ(FiguraDaTela(c, o), desenhada); // from the cache
    }
    EXPECT_NE(FiguraDaTela(c, a), FiguraDaTela(c, b));
}

// A compressed body is refused before anything inflates it: 20 MB of form in 20 KB pass nginx's
// limit on what it receives.
TEST_F(NginxHostil, CorpoComprimidoRecusado)
{
    httplib::Client c = Cliente();
    auto r = c.Post(Caverna, httplib::Headers{{"Content-Encoding", "gzip"}}, Bomba(), TipoBomba);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 415);
    EXPECT_NE(r->body.find("O corpo do pedido não pode vir comprimido."), std::string::npos);
}

// Every file a book supplies comes in a sandbox, from nginx's folders as from the reader: no
// script of it runs as the reader page. The reader's own pages keep their one policy.
TEST_F(NginxHostil, ArquivosDoLivroNumaCaixaDeAreia)
{
    httplib::Client c = Cliente();
    const struct {
        const char* endereco;
        const char* politica;
    } casos[] = {
        {"/vorpek/livros/farol/farol.htm", PoliticaArquivos},
        {"/vorpek/exemplos/caverna/gruta.jpg", PoliticaArquivos},
        {"/vorpek/avents.txt", PoliticaArquivos},
        {"/club/editor/guerreiros.bmp", PoliticaArquivos},
        {"/ler/livros/farol/farol?arquivo=farol.htm", PoliticaArquivos},
        {"/ler/exemplos/caverna/caverna?arquivo=gruta.jpg", PoliticaArquivos},
        {"/ler/exemplos/caverna/caverna", PoliticaSeguranca},
        {"/ler/", PoliticaSeguranca},
    };
    c.set_basic_auth("leitor", "quelar");
    for (const auto& caso : casos) {
        auto r = c.Get(caso.endereco);
        ASSERT_TRUE(r) << caso.endereco;
        EXPECT_EQ(r->status, 200) << caso.endereco;
        EXPECT_EQ(r->get_header_value_count("Content-Security-Policy"), 1u) << caso.endereco;
        EXPECT_EQ(r->get_header_value("Content-Security-Policy"), caso.politica) << caso.endereco;
        EXPECT_EQ(r->get_header_value("X-Content-Type-Options"), "nosniff") << caso.endereco;
    }
}

// A process whose threads slow clients hold is passed over within about a second: every request
// through nginx is answered by the other, a click among them.
TEST_F(NginxHostil, ProcessoPresoEPulado)
{
    std::vector<std::unique_ptr<Soquete>> presas;
    for (int i = 0; i < 2; ++i) {
        presas.push_back(std::make_unique<Soquete>(processos[0]));
        presas.back()->Envia("GET /ler/ HTTP/1.1\r\n");
    }
    httplib::Client c = Cliente();
    for (int i = 0; i < 6; ++i) {
        auto r = i % 2 ? c.Get("/ler/") : c.Post(Caverna, httplib::Params{{"acao", "abrir"}});
        ASSERT_TRUE(r) << i;
        EXPECT_EQ(r->status, 200) << i;
    }
}

// A state far over the 8 KiB an address may take through nginx: its picture comes all the same.
TEST_F(NginxHostil, EstadoLongoPeloNginx)
{
    httplib::Client c = Cliente();
    const QJsonObject aberto = Abre(c, "/ler/longo/longo");
    const QJsonObject r = Json(
        c.Post("/ler/longo/longo", Formulario({{"acao", "escolha:1"}, {"estado", Texto(aberto, "estado")}})));
    ASSERT_EQ(r.value("pagina").toInt(), 1);
    ASSERT_GT(r.value("estado").toString().size(), 16 * 1024);
    const std::string png = FiguraDaTela(c, r);
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(png), "PNG").size(), QSize(640, 425));
}
