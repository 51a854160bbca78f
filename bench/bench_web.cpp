// The web reader: one choice answered (state read, choice followed, page drawn, picture named,
// reply written), in the process and over loopback HTTP, beside nginx serving the page's encoded
// picture as a static file in the same run (the picture goes apart, cached by nginx); a picture
// drawn again from a state and encoded; the bytes one choice sends; and the resident memory after
// 10,000 games started against that after 10.
#include "bench/RodaBench.h"
#include "web/Selo.h"
#include "web/TextoHtml.h"
#include "web/http/ServidorWeb.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <httplib.h>
#include <thread>
#include <unistd.h>

namespace {

const QString Biblioteca = QStringLiteral(QUELAR_FONTE "/assets/biblioteca");
const QString Livro = QStringLiteral("exemplos/caverna/caverna");

Leitor& UmLeitor()
{
    static Leitor leitor(OpcoesLeitor{Biblioteca, QByteArray(32, 'b'), 7});
    return leitor;
}

QByteArray Estado(const Resposta& r)
{
    return QJsonDocument::fromJson(r.corpo).object().value("estado").toString().toLatin1();
}

// The sample's first page, ready for its choice 2 (page 2, whose picture is a photograph).
const QByteArray& EstadoPagina0()
{
    static const QByteArray e = Estado(UmLeitor().Atende(Pedido{"POST", Livro, {{QStringLiteral("acao"), "abrir"}}}));
    return e;
}

Pedido PedidoDeEscolha()
{
    return Pedido{"POST", Livro, {{QStringLiteral("acao"), "escolha:2"}, {QStringLiteral("estado"), EstadoPagina0()}}};
}

void UmaEscolhaNoProcesso(benchmark::State& state)
{
    const Pedido p = PedidoDeEscolha();
    size_t bytes = 0;
    for (auto _ : state)
        bytes = UmLeitor().Atende(p).corpo.size();
    state.counters["bytes"] = double(bytes);
}

// The same choice by a process that keeps no page presented again: the page on screen is
// presented again at every click, as for a page the process never drew.
void UmaEscolhaSemMemoriaDePaginas(benchmark::State& state)
{
    static Leitor leitor(OpcoesLeitor{Biblioteca, QByteArray(32, 'b'), 7, 0});
    const Pedido p = PedidoDeEscolha();
    for (auto _ : state)
        benchmark::DoNotOptimize(leitor.Atende(p).corpo.size());
}

// A dice test on the bridge (page 11): the die's frames of the animation go with the answer.
void UmTesteDeDados(benchmark::State& state)
{
    QByteArray estado = EstadoPagina0();
    for (const char* k : {"escolha:2", "escolha:1", "escolha:2", "escolha:2", "escolha:1"})
        estado = Estado(
            UmLeitor().Atende(Pedido{"POST", Livro, {{QStringLiteral("acao"), k}, {QStringLiteral("estado"), estado}}}));
    const Pedido p{"POST", Livro, {{QStringLiteral("acao"), "escolha:1"}, {QStringLiteral("estado"), estado}}};
    size_t bytes = 0;
    for (auto _ : state)
        bytes = UmLeitor().Atende(p).corpo.size();
    state.counters["bytes"] = double(bytes);
}

// The load script's mix: choices from states all over the sample (the same path of choices as
// bench/carga_web.sh), one after another, as a process under that load answers them.
void EscolhasDaCarga(benchmark::State& state)
{
    std::vector<Pedido> pedidos;
    QByteArray estado = EstadoPagina0();
    for (const char* k : {"escolha:2", "escolha:1", "escolha:2", "escolha:1", "escolha:1", "escolha:1", "escolha:1", "escolha:1",
                          "escolha:1", "escolha:1"}) {
        pedidos.push_back(Pedido{"POST", Livro, {{QStringLiteral("acao"), k}, {QStringLiteral("estado"), estado}}});
        estado = Estado(UmLeitor().Atende(pedidos.back()));
    }
    size_t k = 0, bytes = 0;
    for (auto _ : state)
        bytes += UmLeitor().Atende(pedidos[k++ % pedidos.size()]).corpo.size();
    state.counters["bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}

// The sealing of a click's state, and its opening: compressed, signed and encoded, and back.
void SeloDeUmEstado(benchmark::State& state)
{
    const QByteArray chave(32, 'b');
    const std::optional<QByteArray> aberto = AbreSelo(QString::fromLatin1(EstadoPagina0()), QByteArray(32, 'b'));
    if (!aberto) {
        state.SkipWithError("state not opened");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(AbreSelo(Sela(*aberto, chave), chave));
    state.counters["bytes"] = double(aberto->size());
}

// The request for the picture the choice's answer names, posted with its state as the page does.
Pedido PedidoDaTela()
{
    const QJsonObject r = QJsonDocument::fromJson(UmLeitor().Atende(PedidoDeEscolha()).corpo).object();
    const QUrlQuery q(QUrl(r.value("tela").toString()));
    return Pedido{"POST",
                  Livro,
                  {{QStringLiteral("tela"), q.queryItemValue(QStringLiteral("tela")).toLatin1()},
                   {QStringLiteral("estado"), r.value("estado").toString().toLatin1()}}};
}

QByteArray PngDaEscolha()
{
    return UmLeitor().Atende(PedidoDaTela()).corpo;
}

// The picture encoded afresh, as for a page no reader asked for before.
void PngDaTela(benchmark::State& state)
{
    const QImage tela = QImage::fromData(PngDaEscolha());
    for (auto _ : state) {
        QByteArray png;
        QBuffer saida(&png);
        saida.open(QIODevice::WriteOnly);
        tela.save(&saida, "PNG", 80);
        benchmark::DoNotOptimize(png);
    }
}

struct Servidores {
    ServidorWeb web{UmLeitor(), 2};
    int porta = web.Escuta(QStringLiteral("127.0.0.1"), 0);
    std::thread linha{[this] { web.Serve(); }};
    QTemporaryDir estatico;
    QProcess nginx;
    int portaNginx = 0;
    qsizetype bytesPng = 0;

    Servidores()
    {
        // The same encoded picture as a file of a library that nginx serves.
        const QByteArray tela = PngDaEscolha();
        bytesPng = tela.size();
        QFile f(estatico.filePath(QStringLiteral("tela.png")));
        f.open(QIODevice::WriteOnly);
        f.write(tela);
        f.close();
        portaNginx = PortaLivre();
        nginx.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUELAR_WEB"), QStringLiteral("/nenhum")); // the static file only
        nginx.setProcessEnvironment(env);
        nginx.start(QStringLiteral("bash"),
                    {QStringLiteral(QUELAR_FONTE "/scripts/biblioteca.sh"), QString::number(portaNginx), estatico.path()});
        QByteArray saida;
        while (!saida.contains("Biblioteca pronta") && nginx.waitForReadyRead(20000))
            saida += nginx.readAllStandardOutput();
    }
    ~Servidores()
    {
        web.Para();
        linha.join();
        nginx.terminate();
        nginx.waitForFinished(20000);
    }
    static int PortaLivre()
    {
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        return livre.serverPort();
    }
    static Servidores& Um()
    {
        static Servidores s;
        return s;
    }
};

void UmaEscolhaPorHttp(benchmark::State& state)
{
    Servidores& s = Servidores::Um();
    httplib::Client cliente("127.0.0.1", s.porta);
    const httplib::Params campos{{"acao", "escolha:2"}, {"estado", EstadoPagina0().toStdString()}};
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = cliente.Post("/ler/" + Livro.toStdString(), campos);
        if (!r || r->status != 200)
            state.SkipWithError("resposta errada");
        else
            bytes = r->body.size();
    }
    state.counters["bytes"] = double(bytes);
}

void MesmaFiguraPeloNginx(benchmark::State& state)
{
    Servidores& s = Servidores::Um();
    httplib::Client cliente("127.0.0.1", s.portaNginx);
    for (auto _ : state) {
        auto r = cliente.Get("/tela.png");
        if (!r || r->status != 200 || qsizetype(r->body.size()) != s.bytesPng)
            state.SkipWithError("resposta errada");
    }
    state.counters["bytes"] = double(s.bytesPng);
}

double ResidenteMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    statm.open(QIODevice::ReadOnly);
    return statm.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// Games are started and never played on: nothing of them may stay in the server.
void MemoriaDeDezMilJogos(benchmark::State& state)
{
    const Pedido abre{"POST", Livro, {{QStringLiteral("acao"), "abrir"}}};
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            UmLeitor().Atende(abre);
        const double dez = ResidenteMb();
        for (int i = 10; i < 10000; ++i)
            UmLeitor().Atende(abre);
        state.counters["MB_apos_10"] = dez;
        state.counters["MB_apos_10000"] = ResidenteMb();
        state.counters["diferenca_MB"] = ResidenteMb() - dez;
    }
}

// A book's information page read as text: 64 KiB of lists nested 8,000 deep, which Qt's
// rich-text importer took 7.6 s over, and the sample's own page.
void TextoDeInformacao(benchmark::State& state)
{
    QFile caverna(QStringLiteral(QUELAR_FONTE "/assets/biblioteca/vorpek/exemplos/caverna/caverna.htm"));
    caverna.open(QIODevice::ReadOnly);
    const QByteArray paginas[] = {QByteArray("<ul><li>").repeated(8191) + "fim", caverna.readAll()};
    const QByteArray& pagina = paginas[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(TextoDoHtml(pagina));
    state.counters["bytes"] = double(pagina.size());
}

} // namespace

BENCHMARK(TextoDeInformacao)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(UmaEscolhaNoProcesso)->Unit(benchmark::kMillisecond);
BENCHMARK(UmaEscolhaSemMemoriaDePaginas)->Unit(benchmark::kMillisecond);
BENCHMARK(UmTesteDeDados)->Unit(benchmark::kMillisecond);
BENCHMARK(EscolhasDaCarga)->Unit(benchmark::kMillisecond);
BENCHMARK(SeloDeUmEstado)->Unit(benchmark::kMicrosecond);
// The picture asked for at a process that never drew it: the game rebuilt from the state.
void TelaRedesenhada(benchmark::State& state)
{
    const Pedido p = PedidoDaTela();
    for (auto _ : state) {
        Leitor novo(OpcoesLeitor{Biblioteca, QByteArray(32, 'b'), 7});
        benchmark::DoNotOptimize(novo.Atende(p));
    }
}

BENCHMARK(TelaRedesenhada)->Unit(benchmark::kMillisecond);
BENCHMARK(PngDaTela)->Unit(benchmark::kMillisecond);
BENCHMARK(UmaEscolhaPorHttp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MesmaFiguraPeloNginx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MemoriaDeDezMilJogos)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    return RodaBenchmarks<QGuiApplication>(argc, argv);
}
