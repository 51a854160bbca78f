// The book's words on the 25,000-line book: `quelar-verifica --ortografia` (with the dictionary's
// answers kept from the run before, and without them) and `--contagem`, each beside a full
// `quelar-verifica` check of the same book in the same run (the goal: spelling at most twice the
// check), and the counting and spelling alone, in this process.
#include "bench/LivroLongo.h"
#include "bench/RodaBench.h"
#include "editor/Contagem.h"
#include "editor/Ortografia.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// The long book in a file of its own, as authors keep theirs.
struct ArquivoLongo {
    QTemporaryDir dir;
    QString caminho = dir.filePath(QStringLiteral("longo.txt"));
    ArquivoLongo() { GravaLinhas(caminho, LivroLongo()); }
};

const ArquivoLongo& Longo()
{
    static const ArquivoLongo arquivo;
    return arquivo;
}

// One run of the command with the cache folder `cache`; its exit status is 0 (no error, no word
// wrong) or 1 (some).
bool RodaUmaVez(const QStringList& opcoes, const QString& cache)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(QUELAR_VERIFICA), opcoes + QStringList{Longo().caminho});
    const bool ok = p.waitForFinished(600000) && p.exitCode() <= 1;
    benchmark::DoNotOptimize(p.readAllStandardOutput().size());
    return ok;
}

// `frio`: every run without the dictionary's answers kept from before, so it reads the dictionary.
void RodaComando(benchmark::State& estado, const QStringList& opcoes, bool frio = false)
{
    QTemporaryDir cache;
    RodaUmaVez(opcoes, cache.path());
    for (auto _ : estado) {
        QTemporaryDir vazio;
        if (!RodaUmaVez(opcoes, frio ? vazio.path() : cache.path()))
            estado.SkipWithError("quelar-verifica failed");
    }
}

void VerificaComando(benchmark::State& estado)
{
    RodaComando(estado, {});
}
void OrtografiaComando(benchmark::State& estado)
{
    RodaComando(estado, {QStringLiteral("--ortografia")});
}
void OrtografiaComandoSemRespostas(benchmark::State& estado)
{
    RodaComando(estado, {QStringLiteral("--ortografia")}, true);
}
void ContagemComando(benchmark::State& estado)
{
    RodaComando(estado, {QStringLiteral("--contagem")});
}
BENCHMARK(VerificaComando)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OrtografiaComando)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OrtografiaComandoSemRespostas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ContagemComando)->Unit(benchmark::kMillisecond)->UseRealTime();

void ContaLongo(benchmark::State& estado)
{
    LivroLongoNumDocumento d;
    for (auto _ : estado)
        benchmark::DoNotOptimize(ContaLivro(d.texto).palavras);
}
BENCHMARK(ContaLongo)->Unit(benchmark::kMillisecond);

// The editor's pass after an edit: the dictionary read once and its answers kept.
void OrtografiaLonga(benchmark::State& estado)
{
    LivroLongoNumDocumento d;
    const Ortografia ortografia;
    for (auto _ : estado)
        benchmark::DoNotOptimize(ortografia.Erradas(d.texto, ProsaDoLivro(d.texto)).size());
}
BENCHMARK(OrtografiaLonga)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks<QGuiApplication>(argc, argv);
}
