// The chat at scale, server and clients in one run on this machine: one message reaching 2,000
// clients, a 10,000-line book from sender to receiver, and the pane taking 1,000 messages a
// second. The server runs in a thread of its own, as it would in a process of its own.
#include "arquivos/Configuracao.h"
#include "bench/RodaBench.h"
#include "chat/Rede.h"
#include "chat/SalaChat.h"
#include "chat/janelas/AbaChat.h"
#include "chat/servidor/ServidorChat.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// A thousand clients take their time; the tests' waits give up sooner.
constexpr int PrazoLongo = 60000;

// A thread of its own, with an object living there to run work on it.
struct Linha {
    QThread thread;
    QObject* contexto = new QObject;
    Linha()
    {
        contexto->moveToThread(&thread);
        thread.start();
    }
    template <typename F>
    void Roda(F f)
    {
        QMetaObject::invokeMethod(contexto, f, Qt::BlockingQueuedConnection);
    }
    ~Linha()
    {
        Roda([this] { delete contexto; });
        thread.quit();
        thread.wait();
    }
};

// The chat server, running in its own thread.
struct ServidorEmLinha {
    Linha linha;
    ServidorChat* servidor = nullptr;
    quint16 porta = 0;
    explicit ServidorEmLinha(ServidorChat::Limites limites)
    {
        linha.Roda([&] {
            servidor = new ServidorChat(limites);
            servidor->Escuta(QHostAddress::LocalHost, 0);
            porta = servidor->Porta();
        });
    }
    ~ServidorEmLinha()
    {
        linha.Roda([this] { delete servidor; });
    }
};

ServidorChat::Limites LimitesDeMedida()
{
    ServidorChat::Limites l;
    l.falasPorSegundo = 1000; // the measures talk faster than people do
    l.rajadaFalas = 1000;
    l.maxPorEndereco = 100000; // every client of the measure comes from the loopback address
    return l;
}

double Percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// A client of the measure: answers the offer of envelopes as the program does, enters the room,
// answers the keep-alive, and watches its stream for one token.
struct Cliente {
    QTcpSocket socket;
    QByteArray cabeca; // its frames' head
    QByteArray cauda;  // the last bytes read, so a token cut between reads is still seen
    QByteArray procura = "w/#sys:";
    QElapsedTimer* relogio = nullptr;
    double chegou = -1;
    bool envelopes = false;
    void Liga()
    {
        QObject::connect(&socket, &QIODevice::readyRead, &socket, [this] {
            const QByteArray lido = socket.readAll();
            cauda = cauda.right(64) + lido;
            if (!envelopes && cauda.contains(MontaMensagem(OfertaEnvelopes, {}))) {
                socket.write("w2#|AAAAAAAA|" + QByteArray(OfertaEnvelopes) + ":");
                envelopes = true;
            }
            if (lido.contains("w/#png:"))
                Manda("png:");
            if (chegou < 0 && cauda.contains(procura))
                chegou = double(relogio->nsecsElapsed()) / 1e6;
        });
    }
    void Manda(const QByteArray& carga) { socket.write(envelopes ? Envelope(cabeca + carga) : cabeca + carga); }
};

void AumentaArquivosAbertos()
{
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
}

void BM_MensagemParaDoisMilClientes(benchmark::State& state)
{
    AumentaArquivosAbertos();
    const int n = int(state.range(0));
    ServidorEmLinha servidor(LimitesDeMedida());
    std::vector<std::unique_ptr<Cliente>> clientes;
    QElapsedTimer relogio;
    relogio.start();
    // In batches, so the listening queue never overflows.
    for (int i = 0; i < n; i += 100) {
        const size_t inicio = clientes.size();
        for (int k = i; k < std::min(n, i + 100); ++k) {
            auto c = std::make_unique<Cliente>();
            c->cabeca = "w2#c" + QByteArray::number(k) + "|AAAAAAAA|";
            c->relogio = &relogio;
            c->Liga();
            c->socket.connectToHost(QHostAddress::LocalHost, servidor.porta);
            clientes.push_back(std::move(c));
        }
        Espera(
            [&] {
                return std::all_of(clientes.begin() + qsizetype(inicio), clientes.end(),
                                   [](const auto& c) { return c->socket.state() == QAbstractSocket::ConnectedState; });
            },
            PrazoLongo);
        for (size_t k = inicio; k < clientes.size(); ++k)
            clientes[k]->Manda("slc:");
    }
    // Everyone is in once the last one's welcome arrived and the lists stopped coming.
    Espera([&] { return std::all_of(clientes.begin(), clientes.end(), [](const auto& c) { return c->chegou >= 0; }); },
           PrazoLongo);
    Espera([&] { return false; }, 2000);

    std::vector<double> latencias;
    int rodada = 0;
    for (auto _ : state) {
        const QByteArray ficha = "ficha-" + QByteArray::number(++rodada) + "-fim";
        for (auto& c : clientes) {
            c->procura = ficha;
            c->chegou = -1;
        }
        const double inicio = double(relogio.nsecsElapsed()) / 1e6;
        clientes[0]->Manda("msg:" + ficha);
        Espera([&] { return std::all_of(clientes.begin(), clientes.end(), [](const auto& c) { return c->chegou >= 0; }); },
               PrazoLongo);
        double pior = 0;
        for (const auto& c : clientes) {
            latencias.push_back(c->chegou - inicio);
            pior = std::max(pior, c->chegou - inicio);
        }
        state.SetIterationTime(pior / 1000);
    }
    state.counters["p50_ms"] = Percentil(latencias, 0.50);
    state.counters["p99_ms"] = Percentil(latencias, 0.99);
    state.counters["max_ms"] = Percentil(latencias, 1.0);
    state.counters["clientes"] = double(n);
}
BENCHMARK(BM_MensagemParaDoisMilClientes)->Arg(200)->Arg(2000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// One author of the measure, with the program's own room object.
struct Autor {
    QTemporaryDir dir;
    Configuracao campos;
    QTextDocument documento;
    TextoLivro livro{&documento};
    SalaChat sala{campos, livro, dir.path() + QLatin1Char('/')};
    Autor(const QString& nick, quint16 porta)
    {
        campos.Nick = nick;
        sala.Host = QStringLiteral("127.0.0.1");
        sala.Porta = porta;
        sala.AbreOficina();
        sala.AlternaConexao();
    }
};

void BM_LivroDeDezMilLinhas(benchmark::State& state)
{
    ServidorEmLinha servidor(LimitesDeMedida());
    Autor ana(QStringLiteral("ana"), servidor.porta), bia(QStringLiteral("bia"), servidor.porta);
    Espera([&] { return ana.sala.LstPar.size() == 2; }, PrazoLongo);
    QStringList linhas;
    for (int i = 0; i < 10000; ++i)
        linhas << QStringLiteral("Linha %1: o herói desce a escada e encontra a porta fechada.").arg(i);
    PoeLinhas(ana.documento, linhas);
    ana.sala.Amigo = QStringLiteral("bia");
    size_t inteiros = 0;
    for (auto _ : state) {
        const size_t antes = bia.sala.recepcao.recebidos.size();
        QElapsedTimer relogio;
        relogio.start();
        ana.sala.MandaLivro();
        Espera([&] { return bia.sala.recepcao.recebidos.size() > antes; }, PrazoLongo);
        state.SetIterationTime(double(relogio.nsecsElapsed()) / 1e9);
        inteiros += bia.sala.recepcao.recebidos.size() > antes && bia.sala.recepcao.recebidos.back().linhas == 10000;
    }
    state.counters["inteiros"] = double(inteiros);
}
BENCHMARK(BM_LivroDeDezMilLinhas)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A server that floods "png" and never reads: the room answers each until what waits to be sent
// reaches its cap, then closes the connection. Reported: the cost of one answer, how many came
// before the cap, and the most that ever waited in the socket.
void BM_InundacaoDePngSemLeitura(benchmark::State& state)
{
    QTcpServer surdo;
    surdo.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&surdo, &QTcpServer::newConnection, &surdo, [&] { surdo.nextPendingConnection()->setReadBufferSize(1); });
    Autor ana(QStringLiteral("ana"), surdo.serverPort());
    Espera([&] { return ana.sala.Cli()->state() == QAbstractSocket::ConnectedState; }, PrazoLongo);
    const QByteArray lote = QByteArray("w/#png:").repeated(10000);
    qint64 respostas = 0;
    qint64 maior = 0;
    for (auto _ : state) {
        QElapsedTimer relogio;
        relogio.start();
        while (ana.sala.Cli()->state() == QAbstractSocket::ConnectedState) {
            ana.sala.Recebe(lote);
            respostas += 10000;
            maior = std::max(maior, ana.sala.Cli()->bytesToWrite());
            QCoreApplication::processEvents(); // the socket writes what the system takes
        }
        state.SetIterationTime(double(relogio.nsecsElapsed()) / 1e9);
        state.counters["ns_por_png"] = double(relogio.nsecsElapsed()) / double(respostas);
    }
    state.counters["pngs"] = double(respostas);
    state.counters["maior_MiB"] = double(maior) / (1024 * 1024);
}
BENCHMARK(BM_InundacaoDePngSemLeitura)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The pane shown on screen while a server sends 1,000 messages a second for two seconds.
void BM_PainelMilMensagensPorSegundo(benchmark::State& state)
{
    constexpr int porSegundo = 1000, segundos = 2;
    for (auto _ : state) {
        Linha linha;
        QTcpServer* fonte = nullptr;
        quint16 porta = 0;
        linha.Roda([&] {
            fonte = new QTcpServer;
            fonte->listen(QHostAddress::LocalHost, 0);
            porta = fonte->serverPort();
            QObject::connect(fonte, &QTcpServer::newConnection, fonte, [fonte] {
                QTcpSocket* s = fonte->nextPendingConnection();
                auto* relogio = new QTimer(s);
                auto enviadas = std::make_shared<int>(0);
                QObject::connect(relogio, &QTimer::timeout, s, [s, relogio, enviadas] {
                    // Ten every 10 ms: 1,000 a second.
                    for (int k = 0; k < 10 && *enviadas < porSegundo * segundos; ++k, ++*enviadas)
                        s->write(MontaMensagem("msg", "ana: mensagem número " + QByteArray::number(*enviadas)));
                    if (*enviadas >= porSegundo * segundos)
                        relogio->stop();
                });
                relogio->setTimerType(Qt::PreciseTimer);
                relogio->start(10);
            });
        });

        QTemporaryDir dir;
        Configuracao campos;
        QTextDocument documento;
        TextoLivro livro(&documento);
        SalaChat sala(campos, livro, dir.path() + QLatin1Char('/'));
        sala.Host = QStringLiteral("127.0.0.1");
        sala.Porta = porta;
        AbaChat pagina(nullptr, sala, QColor(148, 162, 181), [](const std::function<void()>& acao) { acao(); });
        pagina.resize(780, 425);
        pagina.show();
        int mostradas = 0;
        QObject::connect(&sala, &SalaChat::linhaNova, &sala,
                         [&](const LinhaChat& l) { mostradas += l.texto.startsWith(QLatin1String("mensagem")); });
        QElapsedTimer relogio;
        qint64 ultimo = 0, maiorParada = 0;
        QTimer batida;
        batida.setTimerType(Qt::PreciseTimer);
        QObject::connect(&batida, &QTimer::timeout, &batida, [&] {
            const qint64 agora = relogio.nsecsElapsed();
            maiorParada = std::max(maiorParada, agora - ultimo);
            ultimo = agora;
        });
        relogio.start();
        batida.start(2);
        sala.AbreOficina();
        Espera([&] { return mostradas == porSegundo * segundos; }, 20000);
        const double total = double(relogio.nsecsElapsed()) / 1e9;
        state.SetIterationTime(total);
        state.counters["mostradas"] = mostradas;
        state.counters["maior_parada_ms"] = double(maiorParada) / 1e6;
        state.counters["blocos_no_painel"] = pagina.Chat->document()->blockCount();
        linha.Roda([&] { delete fonte; });
    }
}
BENCHMARK(BM_PainelMilMensagensPorSegundo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The server program waits on its sockets without glib, whose wait grows with every socket
    // it watches; the server thread here does the same (and so do the 2,000 clients).
    qputenv("QT_NO_GLIB", "1");
    return RodaBenchmarks<QApplication>(argc, argv);
}
