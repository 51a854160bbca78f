// The versions' line diff on the 25,000-line book with one line changed, beside a plain
// comparison of the same two texts line by line (the least any comparison does), and what a save
// adds: the two versions' words counted and the words added and removed.
#include "bench/LivroLongo.h"
#include "bench/RodaBench.h"
#include "editor/Diferenca.h"
#include "editor/Versoes.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

struct DoisTextos {
    QStringList antigas = LivroLongo();
    QStringList novas = [this] {
        QStringList n = antigas;
        n[12'503] = QStringLiteral("Uma linha mudada no meio do livro.");
        return n;
    }();
};

const DoisTextos& Textos()
{
    static const DoisTextos textos;
    return textos;
}

void BM_ComparacaoSimples(benchmark::State& state)
{
    const DoisTextos& t = Textos();
    for (auto _ : state) {
        int diferentes = 0;
        for (qsizetype i = 0; i < t.antigas.size(); ++i)
            diferentes += t.antigas[i] != t.novas[i];
        benchmark::DoNotOptimize(diferentes);
    }
}
BENCHMARK(BM_ComparacaoSimples)->Unit(benchmark::kMillisecond);

void BM_ComparaLinhas(benchmark::State& state)
{
    const DoisTextos& t = Textos();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComparaLinhas(t.antigas, t.novas));
}
BENCHMARK(BM_ComparaLinhas)->Unit(benchmark::kMillisecond);

// The middle line of every page changed: 1,000 changes for the diff to find.
void BM_ComparaLinhasMilMudancas(benchmark::State& state)
{
    const QStringList antigas = LivroLongo();
    QStringList novas = antigas;
    for (qsizetype i = 12; i < novas.size(); i += 25)
        novas[i] += QStringLiteral(" (revista)");
    for (auto _ : state)
        benchmark::DoNotOptimize(ComparaLinhas(antigas, novas));
}
BENCHMARK(BM_ComparaLinhasMilMudancas)->Unit(benchmark::kMillisecond);

void BM_PalavrasMudadas(benchmark::State& state)
{
    const DoisTextos& t = Textos();
    for (auto _ : state)
        benchmark::DoNotOptimize(ContaPalavrasMudadas(t.antigas, t.novas));
}
BENCHMARK(BM_PalavrasMudadas)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks<QCoreApplication>(argc, argv);
}
