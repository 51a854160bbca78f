// Speed of presenting a page far down a long book, and of drawing one justified line.
#include "bench/RodaBench.h"
#include "bench/LivroLongo.h"
#include "motor/ArquivoLivro.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include <QApplication>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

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
        c.jogo.Estado.Pagina = 999;
        c.jogo.Estado.LinhaBusca = c.jogo.Estado.LinhaPaginas;
        c.jogo.MostraPagina();
        benchmark::DoNotOptimize(c.jogo.Telao.imagem.constBits());
    }
    estado.counters["linhas"] = c.texto.NumLinhas();
    if (c.jogo.Acoes[1].legenda != QLatin1String("Seguir em frente "))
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
        c.jogo.Estado.Pagina = 999;
        c.jogo.Estado.LinhaBusca = c.jogo.Estado.LinhaPaginas;
        c.jogo.MostraPagina();
        benchmark::DoNotOptimize(c.jogo.Telao.imagem.constBits());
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
        c.jogo.Estado.Pagina = 999;
        c.jogo.Estado.LinhaBusca = c.jogo.Estado.LinhaPaginas;
        c.jogo.MostraPagina();
        benchmark::DoNotOptimize(c.jogo.Telao.imagem.constBits());
    }
    if (c.jogo.PaginaMostrada != 999)
        estado.SkipWithError("page 999 was not presented");
}
BENCHMARK(ApresentaPagina999DepoisDeUmaTecla)->Unit(benchmark::kMicrosecond);

void DesenhaLinhaJustificada(benchmark::State& estado)
{
    Cenario c;
    c.jogo.Estado.Alinha = Alinhamento::Justificado;
    // 80 characters, 13 spaces.
    const QString linha =
        QStringLiteral("O velho mago ergueu o cajado e a luz azul encheu a sala de sombras dançantes ali");
    for (auto _ : estado) {
        c.jogo.Estado.LinhaAtual = linha;
        c.jogo.Estado.CanetaY = c.jogo.Estado.MargemSup;
        c.jogo.DesenhaLinha();
        benchmark::DoNotOptimize(c.jogo.Telao.imagem.constBits());
    }
    estado.counters["caracteres"] = double(linha.size());
}
BENCHMARK(DesenhaLinhaJustificada)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks<QApplication>(argc, argv);
}
