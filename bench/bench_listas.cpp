// Memory and time of a list at the size limit read into the catalogue and its outline in the
// main window: 16 MiB in lines of a given length, 256 bytes being the shortest that keeps it
// within the line limit (shorter ones are refused: 2 bytes, an empty item per CR LF, is the
// case the limit is for). Run one case per process for its peak, e.g.
// --benchmark_filter=BM_Catalogo16MiB/256/. "acima_MiB" is the peak resident memory above the
// window's own before the list was read, "lista_MiB" the list's size.
#include "bench/RodaBench.h"
#include "biblioteca/Biblioteca.h"
#include "principal/AbaPrincipal.h"
#include "principal/JanelaPrincipal.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

double PicoMiB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

// A catalogue of `LimiteLista` bytes: a heading, then entries of `comprimento` bytes with CR LF.
QString EscreveCatalogo(const QTemporaryDir& dir, int comprimento)
{
    const QString caminho = dir.filePath(QStringLiteral("avents.txt"));
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write("Livros\r\n");
    QByteArray linha = comprimento <= 2 ? QByteArray("\r\n") : " " + QByteArray(comprimento - 3, 'x') + "\r\n";
    if (comprimento > 12)
        linha.replace(comprimento - 12, 8, ":a/livro");
    while (f.size() + linha.size() <= LimiteLista)
        f.write(linha);
    return caminho;
}

void BM_Catalogo16MiB(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString caminho = EscreveCatalogo(dir, int(state.range(0)));
    JanelaPrincipal janela(dir.path() + u'/');
    QCoreApplication::processEvents();
    const double antes = PicoMiB();
    Biblioteca& b = *janela.biblioteca;
    size_t itens = 0;
    for (auto _ : state) {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        std::optional<QStringList> linhas = LeLista(f, LimiteLista);
        Contorno contorno = LeContorno(std::move(linhas).value_or(QStringList()));
        b.ItensCatalogo = std::move(contorno.itens);
        janela.Principal->Mostra(b);
        itens = b.ItensCatalogo.size();
        state.PauseTiming();
        b.ItensCatalogo.clear();
        janela.Principal->Mostra(b);
        state.ResumeTiming();
    }
    state.counters["itens"] = double(itens);
    state.counters["lista_MiB"] = double(QFileInfo(caminho).size()) / (1 << 20);
    state.counters["pico_MiB"] = PicoMiB();
    state.counters["acima_MiB"] = PicoMiB() - antes;
}
BENCHMARK(BM_Catalogo16MiB)->Arg(256)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks<QApplication>(argc, argv);
}
