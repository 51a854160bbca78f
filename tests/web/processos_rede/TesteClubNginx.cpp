// The club's logins, the members file, the cache and the covers through scripts/biblioteca.sh
// (real nginx, two quelar-web processes): guessing is limited and stalls no reader, an unknown
// login takes as long as a known one, a compressed answer reaches only who asked for it, a
// changed members file counts at once, and a long index shows every cover.
#include "PublicarTeste.h"
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <thread>

namespace {

using namespace publicar_teste;

const std::string Folha = "/club/editor/guerreiros.bmp";
const std::string Tentativas = "Tentativas demais deste endereço: espere um minuto.";

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct ClubNginx : PublicarProcessos {
    httplib::Client Cliente() const
    {
        httplib::Client c("127.0.0.1", porta);
        c.set_read_timeout(60, 0);
        c.set_decompress(false);
        return c;
    }
    int StatusDe(const std::string& caminho, const httplib::Headers& cabecalhos = {}) const
    {
        const httplib::Result r = Cliente().Get(caminho, cabecalhos);
        return r ? r->status : 0;
    }
    // Milliseconds a GET takes to be answered with `status`, the median of five.
    double Demora(const std::string& caminho, const httplib::Headers& cabecalhos, int status) const
    {
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i) {
            const auto inicio = std::chrono::steady_clock::now();
            EXPECT_EQ(StatusDe(caminho, cabecalhos), status) << caminho;
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        }
        return Mediana(ms);
    }
    // A members file of "ana" (cost 4, first) and "rui" (cost 12, as a careful owner makes it).
    void MembrosDeCustosDiferentes()
    {
        QProcess htpasswd;
        htpasswd.start(QStringLiteral("htpasswd"), {"-D", membros, "rui"});
        ASSERT_TRUE(htpasswd.waitForFinished(20000));
        htpasswd.start(QStringLiteral("htpasswd"), {"-B", "-C", "12", "-b", membros, "rui", "senha-rui"});
        ASSERT_TRUE(htpasswd.waitForFinished(20000));
        ASSERT_EQ(htpasswd.exitCode(), 0);
    }
    // Replaces the members file whole, as an owner's editor does.
    void EscreveMembros(const QByteArray& texto) const
    {
        QSaveFile f(membros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        ASSERT_TRUE(f.commit());
    }
};

// Every place a password is checked counts against one bound per address: past it, 429 with the
// sentence publishing has always said, whoever asks. The check's own route is not reachable.
TEST_F(ClubNginx, TentativasDemaisDeUmEnderecoRecebem429)
{
    IniciaScript({"QUELAR_PUBLICAR_LIMITE=4"});
    EXPECT_EQ(StatusDe(Folha, Autorizacao("rui", "senha-rui")), 200);
    const httplib::Result recusa = Cliente().Get(Folha, Autorizacao("rui", "errada"));
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->status, 401);
    EXPECT_EQ(recusa->get_header_value("WWW-Authenticate").rfind("Basic realm=\"club NORV\"", 0), 0u)
        << recusa->get_header_value("WWW-Authenticate");
    EXPECT_EQ(StatusDe("/ler/_club", Autorizacao("rui", "errada")), 404);
    int recusadas = 0;
    for (int i = 0; i < 8; ++i) {
        httplib::Client c = Cliente();
        const httplib::Result r = i % 2 ? Publica(c, PublicarIlha, "x", "ana", "errada")
                                        : c.Get(Folha, Autorizacao("ninguem", "x"));
        ASSERT_TRUE(r);
        if (r->status == 429) {
            EXPECT_EQ(r->body, Tentativas);
            ++recusadas;
        } else {
            EXPECT_EQ(r->status, 401);
        }
    }
    EXPECT_GE(recusadas, 4);
    const httplib::Result membro = Cliente().Get(Folha, Autorizacao("rui", "senha-rui"));
    ASSERT_TRUE(membro);
    EXPECT_EQ(membro->status, 429);
}

// A login the file does not hold is refused as slowly as a wrong password of its costliest
// member: timing does not tell which logins exist, whoever is first in the file.
TEST_F(ClubNginx, LoginDesconhecidoDemoraComoUmConhecido)
{
    ASSERT_NO_FATAL_FAILURE(MembrosDeCustosDiferentes());
    IniciaScript();
    const double conhecido = Demora(Folha, Autorizacao("rui", "errada"), 401);
    const double desconhecido = Demora(Folha, Autorizacao("ninguem", "errada"), 401);
    EXPECT_GT(desconhecido, conhecido / 2) << "known " << conhecido << " ms, unknown " << desconhecido << " ms";
    httplib::Client c = Cliente();
    const auto publica = [&](const std::string& login) {
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_EQ(Publica(c, PublicarIlha, "x", login, "errada")->status, 401);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    };
    const double conhecidoAoPublicar = Mediana({publica("rui"), publica("rui"), publica("rui")});
    const double desconhecidoAoPublicar = Mediana({publica("eva"), publica("eva"), publica("eva")});
    EXPECT_GT(desconhecidoAoPublicar, conhecidoAoPublicar / 2)
        << "known " << conhecidoAoPublicar << " ms, unknown " << desconhecidoAoPublicar << " ms";
}

// Guessers against a costly hash, more of them than a process has threads, leave readers served
// at once: nginx's own files and the processes' pages alike.
TEST_F(ClubNginx, AdivinhadoresNaoParamOsLeitores)
{
    ASSERT_NO_FATAL_FAILURE(MembrosDeCustosDiferentes());
    IniciaScript({"QUELAR_WEB_LINHAS=4"});
    std::atomic<bool> fim = false;
    std::atomic<int> tentativas = 0;
    std::vector<std::thread> adivinhadores;
    for (int i = 0; i < 8; ++i)
        adivinhadores.emplace_back([&] {
            while (!fim) {
                Cliente().Get(Folha, Autorizacao("rui", "chute"));
                ++tentativas;
            }
        });
    // The guessers are at work before the readers are timed.
    while (tentativas < 8)
        std::this_thread::yield();
    const double arquivo = Demora("/vorpek/avents.txt", {}, 200);
    const double indice = Demora("/ler/", {}, 200);
    fim = true;
    for (std::thread& t : adivinhadores)
        t.join();
    EXPECT_LT(arquivo, 150) << "ms for a file nginx serves";
    EXPECT_LT(indice, 150) << "ms for the index a process serves";
}

// One request asking for brotli or gzip does not make nginx serve that encoding to a reader
// who never asked for it; and the processes say their answers vary by the encoding asked.
TEST_F(ClubNginx, RespostaComprimidaSoParaQuemPediu)
{
    IniciaScript();
    const QByteArray js = Le(RaizFonte + QStringLiteral("/tools/web/pagina/leitor.js"));
    const std::string caminho = "/ler/_quelar/leitor.js";
    for (const char* pedida : {"br", "gzip, deflate, br", "", "gzip", ""}) {
        httplib::Headers cabecalhos;
        if (*pedida)
            cabecalhos.emplace("Accept-Encoding", pedida);
        const httplib::Result r = Cliente().Get(caminho, cabecalhos);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->get_header_value("Vary"), "Accept-Encoding") << pedida;
        if (std::string(pedida).find("gzip") != std::string::npos) {
            EXPECT_EQ(r->get_header_value("Content-Encoding"), "gzip") << pedida;
        } else {
            EXPECT_FALSE(r->has_header("Content-Encoding")) << pedida;
            EXPECT_TRUE(QByteArray::fromStdString(r->body) == js) << pedida;
        }
    }
    httplib::Client processo("127.0.0.1", processos[0]);
    processo.set_decompress(false);
    for (const std::string& direto : {caminho, std::string("/ler/")}) {
        const httplib::Result r = processo.Get(direto, {{"Accept-Encoding", "br"}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->get_header_value("Vary"), "Accept-Encoding") << direto;
    }
}

// A member removed from the file no longer publishes nor enters the club, on every process, at
// the next request; a file made invalid keeps the last good list and says so once.
TEST_F(ClubNginx, ArquivoDeMembrosMudadoValeNoProximoPedido)
{
    // quelar-web's stderr, through a wrapper, for the test to read.
    const QString erros = pasta.filePath(QStringLiteral("erros"));
    const QString embrulho = pasta.filePath(QStringLiteral("web.sh"));
    {
        QFile f(embrulho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexec '" + QByteArray(QUELAR_WEB) + "' \"$@\" 2>>'" + erros.toUtf8() + "'\n");
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    IniciaScript({"QUELAR_WEB=" + embrulho});
    // Not a package: a member is told so (400), a stranger 401.
    const auto publica = [this](const std::string& login) {
        httplib::Client c = Cliente();
        return Publica(c, PublicarIlha, "x", login, "senha-" + login)->status;
    };
    EXPECT_EQ(publica("rui"), 400);
    const QByteArray antes = Le(membros);
    QProcess htpasswd;
    htpasswd.start(QStringLiteral("htpasswd"), {"-D", membros, "rui"});
    ASSERT_TRUE(htpasswd.waitForFinished(20000));
    ASSERT_EQ(htpasswd.exitCode(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(publica("rui"), 401) << i;
        EXPECT_EQ(publica("ana"), 400) << i;
        EXPECT_EQ(StatusDe(Folha, Autorizacao("rui", "senha-rui")), 401) << i;
    }
    const QByteArray invalido = "ana:senha-em-texto-puro\n";
    ASSERT_NO_FATAL_FAILURE(EscreveMembros(invalido));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(publica("ana"), 400) << i;
        EXPECT_EQ(publica("rui"), 401) << i;
        EXPECT_EQ(StatusDe(Folha, Autorizacao("ana", "senha-ana")), 200) << i;
    }
    const QString dito = QString::fromUtf8(Le(erros));
    // Once per process.
    EXPECT_EQ(dito.count(QStringLiteral("linha 1: a senha está como senha em texto puro ou crypt antigo")), 2)
        << qPrintable(dito);
    EXPECT_EQ(dito.count(QStringLiteral("A lista de membros anterior continua valendo.")), 2) << qPrintable(dito);
    ASSERT_NO_FATAL_FAILURE(EscreveMembros(antes));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(publica("rui"), 400) << i;
}

// An index of more books than the readers' burst: every cover, asked for at once as a browser
// asks for those in view, and the page's own files load; clicks stay limited.
TEST_F(ClubNginx, TodasAsCapasDeUmIndiceLongoCarregam)
{
    constexpr int quantosLivros = 30;
    QByteArray catalogo = Catalogo();
    std::vector<std::string> caminhos{"/ler/_quelar/indice.js", "/ler/_quelar/leitor.css", "/ler/_quelar/leitor.js"};
    for (int i = 0; i < quantosLivros; ++i) {
        const QString nome = QStringLiteral("farol%1").arg(i);
        const QString pasta = livros + nome + u'/';
        ASSERT_TRUE(QDir().mkpath(pasta + QStringLiteral("fig")));
        ASSERT_TRUE(QFile::copy(Farol + QStringLiteral("farol.txt"), pasta + nome + QStringLiteral(".txt")));
        ASSERT_TRUE(QFile::copy(Farol + QStringLiteral("fig/abertura.bmp"), pasta + QStringLiteral("fig/abertura.bmp")));
        QFile inf(pasta + nome + QStringLiteral(".inf"));
        ASSERT_TRUE(inf.open(QIODevice::WriteOnly));
        inf.write(nome.toUtf8() + ".txt\r\nfig/abertura.bmp\r\n");
        catalogo += "  Farol " + QByteArray::number(i) + ":livros/" + nome.toUtf8() + '/' + nome.toUtf8() + "\r\n";
        caminhos.push_back("/ler/livros/" + nome.toStdString() + '/' + nome.toStdString() + "?abertura");
    }
    {
        QFile f(biblioteca + QStringLiteral("/vorpek/avents.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(catalogo);
    }
    IniciaScript({"QUELAR_WEB_LIMITE=10"});
    ASSERT_EQ(StatusDe("/ler/"), 200);
    std::vector<int> status(caminhos.size());
    std::vector<std::thread> pedidos;
    for (size_t i = 0; i < caminhos.size(); ++i)
        pedidos.emplace_back([&, i] { status[i] = StatusDe(caminhos[i]); });
    for (std::thread& t : pedidos)
        t.join();
    for (size_t i = 0; i < caminhos.size(); ++i)
        EXPECT_EQ(status[i], 200) << caminhos[i];
    int limitados = 0;
    for (int i = 0; i < 40; ++i) {
        httplib::Client c = Cliente();
        const httplib::Result r = c.Post("/ler/exemplos/caverna/caverna", "acao=abrir", "application/x-www-form-urlencoded");
        ASSERT_TRUE(r);
        limitados += r->status == 429;
    }
    EXPECT_GT(limitados, 0);
}

} // namespace
