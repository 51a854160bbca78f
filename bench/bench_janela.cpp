// Creating and activating the main window (offscreen), and the memory it holds afterwards.
#include "bench/RodaBench.h"
#include "principal/JanelaPrincipal.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Resident memory of this process, in kilobytes.
long MemoriaResidenteKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Creates, shows and activates one main window on a fresh program folder.
void AbreJanela(const QString& dirProg)
{
    JanelaPrincipal janela(dirProg);
    janela.show();
    QApplication::setActiveWindow(&janela);
    while (!janela.isActiveWindow())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The first window of the process pays for fonts, styles and the platform, as at program start.
void BM_PrimeiraJanela(benchmark::State& state)
{
    QTemporaryDir dir;
    const long antes = MemoriaResidenteKb();
    for (auto _ : state)
        AbreJanela(dir.path() + QLatin1Char('/'));
    state.counters["memoria_kb"] = double(MemoriaResidenteKb() - antes);
}
BENCHMARK(BM_PrimeiraJanela)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void BM_CriaEAtivaJanela(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state)
        AbreJanela(dir.path() + QLatin1Char('/'));
    state.counters["residente_kb"] = double(MemoriaResidenteKb());
}
BENCHMARK(BM_CriaEAtivaJanela)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks<QApplication>(argc, argv);
}
