// Speed of the author's workbench on the sample adventure: checking it, and playing it at random.
#include "bancada/JogosAoAcaso.h"
#include "bancada/Verificador.h"
#include "bench/RodaBench.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Ends in a slash because file names are appended to it directly, and the same folder is handed to
// the checker and to the random games.
const QString Pasta = QStringLiteral(QUELAR_FONTE "/assets/exemplos/caverna/");

struct Aventura {
    QTextDocument documento;
    TextoLivro texto{&documento};
    Aventura() { CarregaLivro(Pasta + QStringLiteral("caverna.txt"), documento); }
};

void VerificaAventura(benchmark::State& estado)
{
    // Built before the timed loop, so loading the book is never measured.
    Aventura a;
    for (auto _ : estado)
        benchmark::DoNotOptimize(VerificaLivro(a.texto, Pasta).problemas.size());
}
BENCHMARK(VerificaAventura)->Unit(benchmark::kMillisecond);

// The goal: 10,000 games in under 30 s.
void JogaAventura(benchmark::State& estado)
{
    Aventura a;
    const int jogos = int(estado.range(0));
    // Raised each iteration, so every iteration plays different games, yet each run of the program
    // repeats the same sequence of seeds.
    uint32_t semente = 1;
    for (auto _ : estado) {
        const RelatorioJogos r = JogaAoAcaso(a.texto, Pasta, jogos, semente++);
        if (r.jogos != jogos || r.alcancadas.empty())
            estado.SkipWithError("the games did not run");
    }
    // A rate counter divides by the measured time: 1,000 games over 5 iterations taking 2 s in all
    // gives 2,500 jogos/s.
    estado.counters["jogos/s"] = benchmark::Counter(double(jogos) * double(estado.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(JogaAventura)->Arg(1000)->Unit(benchmark::kMillisecond);
// A single iteration, since one pass of 10,000 games already takes seconds.
BENCHMARK(JogaAventura)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks<QGuiApplication>(argc, argv);
}
