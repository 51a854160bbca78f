// Creating and activating the main window (offscreen), and the memory it holds afterwards.
#include "workspace/janelas/TForm1.h"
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

void BM_CriaEAtivaJanela(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString dirProg = dir.path() + QLatin1Char('/');
    long antes = 0, depois = 0;
    for (auto _ : state) {
        antes = MemoriaResidenteKb();
        TForm1 janela(dirProg);
        janela.show();
        QApplication::setActiveWindow(&janela);
        while (!janela.isActiveWindow())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        depois = MemoriaResidenteKb();
    }
    state.counters["memoria_kb"] = double(depois - antes);
    state.counters["rss_total_kb"] = double(depois);
}
BENCHMARK(BM_CriaEAtivaJanela)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
