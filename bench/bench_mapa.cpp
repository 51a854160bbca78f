// Speed of the book's map: checking a 1,000-page book and laying its map out with Graphviz.
#include "bancada/grafo/DesenhoMapa.h"
#include "bench/LivroLongo.h"
#include "bench/RodaBench.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QDir>
#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

void VerificaLivroLongo(benchmark::State& estado)
{
    LivroLongoNumDocumento l;
    for (auto _ : estado)
        benchmark::DoNotOptimize(VerificaLivro(l.texto, QDir::tempPath() + QDir::separator()).paginas.size());
}
BENCHMARK(VerificaLivroLongo)->Unit(benchmark::kMillisecond);

// The goal: a 1,000-page map laid out in under 2 s.
void DispoeMapaLongo(benchmark::State& estado)
{
    LivroLongoNumDocumento l;
    const MapaLivro mapa = MontaMapa(VerificaLivro(l.texto, QDir::tempPath() + QDir::separator()));
    for (auto _ : estado) {
        const QByteArray svg = MapaEmSvg(mapa);
        if (!svg.contains("id=\"p999\""))
            estado.SkipWithError("page 999 is not on the map");
    }
    estado.counters["paginas"] = double(mapa.nos.size());
    estado.counters["setas"] = double(mapa.arestas.size());
}
BENCHMARK(DispoeMapaLongo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks<QGuiApplication>(argc, argv);
}
