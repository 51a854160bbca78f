// The library's downloads against nginx on loopback, beside curl fetching the same files in the
// same run: one 64 MiB file, and a book of 500 files of 1 KiB (curl fetches the 500 addresses
// one after another with HTTP/1.0). Our downloads run in the main window, so its light, gauge
// and label follow every piece as they do for the user.
#include "bench/RodaBench.h"
#include "principal/JanelaPrincipal.h"
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 67,108,864 bytes, written below as 64 blocks of 1 MiB.
constexpr qint64 TamanhoGrande = 64 * 1024 * 1024;
constexpr int ArquivosLivro = 500;

// Created once for the whole program: a temporary library folder served by nginx, and a temporary
// folder the downloads land in.
struct Ambiente {
    QTemporaryDir biblioteca, destino;
    QProcess nginx;
    QString base; // "127.0.0.1:PORTA/"

    Ambiente()
    {
        const QString raiz = biblioteca.path() + u'/';
        QDir().mkpath(raiz + QStringLiteral("vorpek/bench/"));
        QFile grande(raiz + QStringLiteral("grande.bin"));
        grande.open(QIODevice::WriteOnly);
        const QByteArray mega(1024 * 1024, 'q');
        for (int i = 0; i < TamanhoGrande / mega.size(); ++i)
            grande.write(mega);
        QByteArray info;
        // The information file gets one name per line, ended by CRLF, in the order NomesDoLivro
        // returns.
        for (const QString& nome : NomesDoLivro()) {
            QFile f(raiz + QStringLiteral("vorpek/bench/") + nome);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(1024, 'k'));
            info += nome.toLatin1() + "\r\n";
        }
        QFile inf(raiz + QStringLiteral("vorpek/bench/livro.inf"));
        inf.open(QIODevice::WriteOnly);
        inf.write(info);

        // Port 0 makes the system pick a free port; the listener is closed again so the nginx
        // script can bind that same port.
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        const quint16 porta = livre.serverPort();
        livre.close();
        base = QStringLiteral("127.0.0.1:%1/").arg(porta);
        nginx.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        nginx.start(QStringLiteral("bash"),
                    {QStringLiteral(QUELAR_FONTE "/scripts/biblioteca.sh"), QString::number(porta), biblioteca.path()});
        QByteArray saida;
        // Reads nginx's output until the script reports it is ready; the loop also ends once 20 s
        // pass with nothing to read.
        while (!saida.contains("Biblioteca pronta") && nginx.waitForReadyRead(20000))
            saida += nginx.readAllStandardOutput();
    }
    ~Ambiente()
    {
        // Asks nginx to stop, then waits up to 20 s for it to exit.
        nginx.terminate();
        nginx.waitForFinished(20000);
    }
    // The book's text first, then the other files, as its information file lists them.
    static QStringList NomesDoLivro()
    {
        QStringList nomes{QStringLiteral("livro.txt")};
        // Adds f001.bin to f499.bin, so with livro.txt the list holds 500 names.
        for (int i = 1; i < ArquivosLivro; ++i)
            nomes << QStringLiteral("f%1.bin").arg(i, 3, 10, QLatin1Char('0'));
        return nomes;
    }
    static Ambiente& Um()
    {
        // Built on first use, so the files and nginx exist only once a benchmark asks for them.
        static Ambiente a;
        return a;
    }
};

JanelaPrincipal& Janela()
{
    // Created, shown and given one round of events once; main deletes it while the application
    // still exists.
    static JanelaPrincipal* janela = [] {
        auto* j = new JanelaPrincipal(Ambiente::Um().destino.path() + u'/');
        j->show();
        QCoreApplication::processEvents();
        return j;
    }();
    return *janela;
}

// Runs the event loop until the library's downloads, and what follows them, have ended.
void AteOFim(const Biblioteca& b)
{
    QEventLoop laco;
    // Every terminou quits the loop, and the while checks Ocupada again, so a download that starts
    // further work keeps waiting.
    QObject::connect(&b.CanalLivros, &CanalHttp::terminou, &laco, &QEventLoop::quit);
    while (b.Ocupada())
        laco.exec();
}

void Curl(const QStringList& args)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), args);
    // A timeout of -1 waits for curl however long it takes.
    curl.waitForFinished(-1);
}

void BM_BaixaArquivo64MiB(benchmark::State& state)
{
    Ambiente& a = Ambiente::Um();
    Biblioteca& b = *Janela().biblioteca;
    for (auto _ : state) {
        QString estado;
        // The callback keeps the last status reported, which must be StatusOk once the download
        // ends.
        b.BaixaArquivo(a.destino.path() + u'/', a.base, QStringLiteral("grande.bin"),
                       [&estado](const QString& e) { estado = e; });
        AteOFim(b);
        if (estado != StatusOk)
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(state.iterations() * TamanhoGrande);
}
BENCHMARK(BM_BaixaArquivo64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Curl64MiB(benchmark::State& state)
{
    Ambiente& a = Ambiente::Um();
    for (auto _ : state)
        Curl({QStringLiteral("-s"), QStringLiteral("-o"), a.destino.filePath(QStringLiteral("curl.bin")),
              QStringLiteral("http://") + a.base + QStringLiteral("grande.bin")});
    state.SetBytesProcessed(state.iterations() * TamanhoGrande);
}
BENCHMARK(BM_Curl64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LivroDe500Arquivos(benchmark::State& state)
{
    Ambiente& a = Ambiente::Um();
    JanelaPrincipal& j = Janela();
    Biblioteca& b = *j.biblioteca;
    // Points the window's server at the loopback nginx and replaces the catalogue with one item,
    // which is selected again at the start of every iteration.
    j.Campos.Server = a.base;
    b.ItensCatalogo = {{QStringLiteral("Bench:bench/livro"), 0}};
    for (auto _ : state) {
        b.ItemSelecionado = 0;
        b.BaixaLivroSelecionado();
        AteOFim(b);
        // Only this caption counts as a finished book download.
        if (b.CanalLivros.Legenda != QStringLiteral("Jogo carregado"))
            state.SkipWithError("book download failed");
    }
    state.SetItemsProcessed(state.iterations() * ArquivosLivro);
}
BENCHMARK(BM_LivroDe500Arquivos)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Curl500ArquivosHttp10(benchmark::State& state)
{
    Ambiente& a = Ambiente::Um();
    const QString pasta = a.destino.filePath(QStringLiteral("curl500"));
    QDir().mkpath(pasta);
    // A curl config holding one url and output pair per file, written once outside the timed loop.
    QFile lista(a.destino.filePath(QStringLiteral("curl500.cfg")));
    lista.open(QIODevice::WriteOnly);
    for (const QString& nome : Ambiente::NomesDoLivro())
        lista.write(
            QStringLiteral("url = \"http://%1vorpek/bench/%2\"\noutput = \"%3/%2\"\n").arg(a.base, nome, pasta).toLatin1());
    lista.close();
    for (auto _ : state)
        Curl({QStringLiteral("-s"), QStringLiteral("-0"), QStringLiteral("-K"), lista.fileName()});
    state.SetItemsProcessed(state.iterations() * ArquivosLivro);
}
BENCHMARK(BM_Curl500ArquivosHttp10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Frees the main window before the application is destroyed.
    return RodaBenchmarks<QApplication>(argc, argv, [] { delete &Janela(); });
}
