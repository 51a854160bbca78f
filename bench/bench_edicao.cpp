// The printed edition of the 25,000-line book (bench/LivroLongo.h), each beside its goal's
// yardstick in the same run: the EPUB (contents, XHTML, zip) against zipping the same files with
// libzip (goal: at most 2x), and the PDF (contents, layout, links, outline) against drawing the
// same sections' plain text into QPdfWriter without links, outline or pictures (goal: at most 2x).
// The "razao" counter is the ratio of processor times; the contents, the XHTML and the numbering
// of the book's pages are timed alone.
#include "bancada/Verificador.h"
#include "bench/LivroLongo.h"
#include "bench/RodaBench.h"
#include "edicao/EscritorEpub.h"
#include "edicao/EscritorPdf.h"
#include "edicao/MontaEdicao.h"
#include "edicao/Numeracao.h"
#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

// The long book checked and numbered once, as the edition finds it.
struct Preparado {
    LivroLongoNumDocumento livro;
    Verificacao v = VerificaLivro(livro.texto, QStringLiteral("/nenhuma/"));
    GrafoSecoes grafo = GrafoDoLivro(v);
    Numeracao n = Numera(grafo, {}, 1);
};

Preparado& Livro()
{
    static Preparado p;
    return p;
}

ConteudoEdicao Conteudo()
{
    return MontaConteudo(Livro().livro.texto, Livro().v, Livro().n.secaoDe, {QStringLiteral("Longo"), QString()});
}

// The yardstick of the PDF: each section's number and its blocks' plain text, laid out a line at a
// time on pages of the same paper, font and resolution.
QByteArray TextoSimplesEmPdf(const ConteudoEdicao& c)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&buffer);
    escritor.setPageSize(TamanhoDoPapel(PapelEdicao::A5));
    escritor.setPageMargins(QMarginsF(0, 0, 0, 0));
    escritor.setResolution(720);
    QPainter pintor(&escritor);
    QFont fonte(FamiliaDaEdicao());
    fonte.setPointSizeF(10.5);
    const double margem = 420, largura = escritor.width() - 2 * margem, fundo = escritor.height() - margem;
    double y = margem;
    for (const Secao& s : c.secoes) {
        QStringList textos{QString::number(s.numero)};
        for (const Bloco& b : s.blocos)
            textos << TextoDe(b.trechos);
        for (const QString& texto : textos) {
            QTextLayout layout(texto, fonte, &escritor);
            layout.beginLayout();
            for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
                linha.setLineWidth(largura);
                if (y + linha.height() > fundo) {
                    escritor.newPage();
                    y = margem;
                }
                linha.setPosition(QPointF(0, 0));
                linha.draw(&pintor, QPointF(margem, y));
                y += linha.height();
            }
            layout.endLayout();
        }
    }
    pintor.end();
    return bytes;
}

// This thread's processor time: the machine's other work does not count against either side.
qint64 TempoDoFio()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Times `edicao` and `regua` in turns, in processor time, and reports their ratio.
void Compara(benchmark::State& estado, const std::function<qsizetype()>& edicao, const std::function<qsizetype()>& regua)
{
    qint64 tempoEdicao = 0, tempoRegua = 0;
    for (auto _ : estado) {
        qint64 antes = TempoDoFio();
        benchmark::DoNotOptimize(edicao());
        tempoEdicao += TempoDoFio() - antes;
        antes = TempoDoFio();
        benchmark::DoNotOptimize(regua());
        tempoRegua += TempoDoFio() - antes;
    }
    estado.counters["edicao_ms"] = double(tempoEdicao) / estado.iterations() / 1e6;
    estado.counters["regua_ms"] = double(tempoRegua) / estado.iterations() / 1e6;
    estado.counters["razao"] = double(tempoEdicao) / double(tempoRegua);
}

void EpubContraZip(benchmark::State& estado)
{
    const QDateTime data(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    const QList<ArquivoZipado> arquivos = ArquivosDoEpub(Conteudo(), {}, data);
    Compara(
        estado, [&] { return Zipa(ArquivosDoEpub(Conteudo(), {}, data)).size(); }, [&] { return Zipa(arquivos).size(); });
}
BENCHMARK(EpubContraZip)->Unit(benchmark::kMillisecond)->Iterations(3);

void PdfContraTextoSimples(benchmark::State& estado)
{
    const ConteudoEdicao c = Conteudo();
    Compara(
        estado, [&] { return EscrevePdf(Conteudo(), {}, PapelEdicao::A5).size(); }, [&] { return TextoSimplesEmPdf(c).size(); });
}
BENCHMARK(PdfContraTextoSimples)->Unit(benchmark::kMillisecond)->Iterations(2);

// The two halves of the EPUB's own work, alone.
void ConteudoLongo(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(Conteudo().secoes.size());
}
BENCHMARK(ConteudoLongo)->Unit(benchmark::kMillisecond);

void XhtmlLongo(benchmark::State& estado)
{
    const ConteudoEdicao c = Conteudo();
    for (auto _ : estado)
        benchmark::DoNotOptimize(ArquivosDoEpub(c, {}, QDateTime()).size());
}
BENCHMARK(XhtmlLongo)->Unit(benchmark::kMillisecond);

void NumeracaoLonga(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(Numera(Livro().grafo, {}, 1).secaoDe.size());
}
BENCHMARK(NumeracaoLonga)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks<QGuiApplication>(argc, argv);
}
