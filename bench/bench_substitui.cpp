// Replacing across the 25,000-line book and renumbering one of its pages from the command line,
// each beside a full check of the same book by the same command in the same run (goal: each at
// most twice the check). Each figure is one whole run of quelar-verifica, start to exit.
#include "bench/LivroLongo.h"
#include "bench/RodaBench.h"
#include "motor/ArquivoLivro.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The long book with page 500 turned into a comment, so 500 is free to renumber to; the two
// choices that led there lead round it.
struct LivroNoDisco {
    QTemporaryDir dir;
    QString caminho = dir.filePath(QStringLiteral("longo.txt"));
    QString saida = dir.filePath(QStringLiteral("novo.txt"));
    LivroNoDisco()
    {
        QStringList linhas = LivroLongo();
        linhas.replaceInStrings(QStringLiteral("@500"), QStringLiteral("* a página 500 saiu"));
        linhas.replaceInStrings(QStringLiteral("/Seguir em frente :500"), QStringLiteral("/Seguir em frente :501"));
        linhas.replaceInStrings(QStringLiteral("/Voltar atrás :500"), QStringLiteral("/Voltar atrás :499"));
        GravaLinhas(caminho, linhas);
    }
};

LivroNoDisco& Livro()
{
    static LivroNoDisco livro;
    return livro;
}

// Runs of quelar-verifica, each timed from its start to its exit, which must be 0.
void Mede(benchmark::State& estado, const QStringList& args)
{
    for (auto _ : estado) {
        QElapsedTimer relogio;
        relogio.start();
        QProcess p;
        p.start(QStringLiteral(QUELAR_VERIFICA), args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            estado.SkipWithError("quelar-verifica failed");
            return;
        }
        estado.SetIterationTime(double(relogio.nsecsElapsed()) / 1e9);
    }
}

void VerificaLivroLongo(benchmark::State& estado)
{
    Mede(estado, {Livro().caminho});
}

// "herói" is in every text line: 19,000 replacements.
void SubstituiNoLivroLongo(benchmark::State& estado)
{
    Mede(estado, {"--substitui", "herói", "heroína", "--saida", Livro().saida, Livro().caminho});
}

void RenumeraNoLivroLongo(benchmark::State& estado)
{
    Mede(estado, {"--renumera", "400:500", "--saida", Livro().saida, Livro().caminho});
}

BENCHMARK(VerificaLivroLongo)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(SubstituiNoLivroLongo)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(RenumeraNoLivroLongo)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks<QCoreApplication>(argc, argv);
}
