// Speed of presenting a page far down a long book, of drawing one justified line, and of a
// step taken, taken back and taken again.
#include "AcessoDeTeste.h"
#include "bench/LivroLongo.h"
#include "bench/RodaBench.h"
#include "motor/ArquivoLivro.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include <QApplication>
#include <QFile>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

namespace {

// The book in a document laid out as the editor lays out its own.
struct Cenario {
    QTextDocument documento;
    QPlainTextDocumentLayout* layout = new QPlainTextDocumentLayout(&documento);
    TextoLivro texto{&documento};
    MundoGravador mundo;
    Jogo jogo{texto, mundo};

    Cenario()
    {
        documento.setDocumentLayout(layout);
        PoeLinhas(documento, LivroLongo());
        jogo.RodaLivro();
        jogo.ComecaJogo();
    }
};

void ApresentaPagina999(benchmark::State& estado)
{
    Cenario c;
    for (auto _ : estado) {
        AcessoDeTeste::estado(c.jogo).Pagina = 999;
        AcessoDeTeste::estado(c.jogo).LinhaBusca = c.jogo.estado().LinhaPaginas;
        c.jogo.MostraPagina();
        benchmark::DoNotOptimize(c.jogo.telao().imagem.constBits());
    }
    estado.counters["linhas"] = c.texto.NumLinhas();
    if (c.jogo.vista().Escolhas[1].legenda != QLatin1String("Seguir em frente "))
        estado.SkipWithError("page 999 was not presented");
}
BENCHMARK(ApresentaPagina999)->Unit(benchmark::kMicrosecond);

// The first presentation after an edit of the end marker's line.
void ApresentaPagina999DepoisDeEditar(benchmark::State& estado)
{
    Cenario c;
    QTextCursor fim(&c.documento);
    fim.movePosition(QTextCursor::End);
    for (auto _ : estado) {
        estado.PauseTiming();
        fim.insertText(QStringLiteral(" "));
        fim.deletePreviousChar();
        estado.ResumeTiming();
        AcessoDeTeste::estado(c.jogo).Pagina = 999;
        AcessoDeTeste::estado(c.jogo).LinhaBusca = c.jogo.estado().LinhaPaginas;
        c.jogo.MostraPagina();
        benchmark::DoNotOptimize(c.jogo.telao().imagem.constBits());
    }
}
BENCHMARK(ApresentaPagina999DepoisDeEditar)->Unit(benchmark::kMicrosecond);

// The first presentation after one character typed into (or taken out of) a line of page
// 500, halfway through the book: only that line's head is read again.
void ApresentaPagina999DepoisDeUmaTecla(benchmark::State& estado)
{
    Cenario c;
    QTextCursor cursor(&c.documento);
    const int linha = c.texto.AchaPagina(500, 0).linha + 3;
    bool inserida = false;
    for (auto _ : estado) {
        estado.PauseTiming();
        cursor.setPosition(c.documento.findBlockByNumber(linha).position() + 10);
        if (inserida)
            cursor.deleteChar();
        else
            cursor.insertText(QStringLiteral("x"));
        inserida = !inserida;
        estado.ResumeTiming();
        AcessoDeTeste::estado(c.jogo).Pagina = 999;
        AcessoDeTeste::estado(c.jogo).LinhaBusca = c.jogo.estado().LinhaPaginas;
        c.jogo.MostraPagina();
        benchmark::DoNotOptimize(c.jogo.telao().imagem.constBits());
    }
    if (c.jogo.paginaMostrada() != 999)
        estado.SkipWithError("page 999 was not presented");
}
BENCHMARK(ApresentaPagina999DepoisDeUmaTecla)->Unit(benchmark::kMicrosecond);

void DesenhaLinhaJustificada(benchmark::State& estado)
{
    Cenario c;
    AcessoDeTeste::estado(c.jogo).Alinha = Alinhamento::Justificado;
    // 80 characters, 13 spaces.
    const QString linha = QStringLiteral("O velho mago ergueu o cajado e a luz azul encheu a sala de sombras dançantes ali");
    for (auto _ : estado) {
        AcessoDeTeste::estado(c.jogo).LinhaAtual = linha;
        AcessoDeTeste::estado(c.jogo).CanetaY = c.jogo.estado().MargemSup;
        c.jogo.DesenhaLinha();
        benchmark::DoNotOptimize(c.jogo.telao().imagem.constBits());
    }
    estado.counters["caracteres"] = double(linha.size());
}
BENCHMARK(DesenhaLinhaJustificada)->Unit(benchmark::kMicrosecond);

// A click on "Seguir em frente": the next page presented, and the step kept for "Voltar" (past
// the newest moments, an older one's screen is kept as the pixels that differ from its background).
void EscolheUmaPagina(benchmark::State& estado)
{
    Cenario c;
    for (auto _ : estado) {
        c.jogo.Escolhe(1);
        benchmark::DoNotOptimize(c.jogo.telao().imagem.constBits());
    }
    if (c.jogo.Voltas() == 0)
        estado.SkipWithError("no step was kept");
}
BENCHMARK(EscolheUmaPagina)->Unit(benchmark::kMicrosecond);

// "Voltar" and "Avançar" in turn, `estado.range(0)` steps back from the newest: within the newest
// moments the screen is kept whole, further back it is put back from the pixels kept.
void VoltaEAvanca(benchmark::State& estado)
{
    Cenario c;
    for (int i = 0; i < 60; ++i)
        c.jogo.Escolhe(1);
    for (int i = 0; i < estado.range(0); ++i)
        c.jogo.Volta();
    bool volta = true;
    for (auto _ : estado) {
        if (!(volta ? c.jogo.Volta() : c.jogo.Avanca()))
            estado.SkipWithError("no step to take");
        volta = !volta;
        benchmark::DoNotOptimize(c.jogo.telao().imagem.constBits());
    }
}
BENCHMARK(VoltaEAvanca)->Arg(1)->Arg(40)->Unit(benchmark::kMicrosecond);

// The process's resident bytes.
double Residente()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE));
}

// What 1,000 steps of the long book keep: the resident size after them, less the size once the
// run button forgot them.
void MemoriaDeMilPassos(benchmark::State& estado)
{
    for (auto _ : estado) {
        Cenario c;
        for (int i = 0; i < Historico::PassosGuardados; ++i)
            c.jogo.Escolhe(1);
        const double comPassos = Residente();
        c.jogo.RodaLivro();
        malloc_trim(0);
        estado.counters["MB"] = (comPassos - Residente()) / 1e6;
    }
}
BENCHMARK(MemoriaDeMilPassos)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks<QApplication>(argc, argv);
}
