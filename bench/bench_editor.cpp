// The editor's text box on the 25,000-line book, with everything that follows the text off, with
// the colouring alone, and with the colouring, the live checks, the spelling and the counts: a
// keystroke up to the repaint, and opening the book in the editor.
#include "bench/LivroLongo.h"
#include "bench/RodaBench.h"
#include "editor/janelas/AbaEditor.h"
#include "editor/janelas/Coloracao.h"
#include "editor/janelas/RevisaoAoVivo.h"
#include "motor/ArquivoLivro.h"
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// What follows the text: nothing, the colouring alone, or the colouring and the live checks,
// spelling and counts.
enum Seguem { Nada = 0, SoCor = 1, Tudo = 2 };

const char* Nome(int64_t seguem)
{
    return seguem == Nada ? "nada" : seguem == SoCor ? "so a cor" : "cor, verificacao, ortografia e contagem";
}

// The editor page on its own, shown, with `seguem` following the text.
struct Editor {
    std::unique_ptr<QTextDocument> documento = AbaEditor::NovoDocumento();
    AbaEditor pagina{nullptr, documento.get(), QImage(25, 21, QImage::Format_RGB32), QImage(25, 21, QImage::Format_RGB32),
                     Qt::gray};
    const int64_t seguem;

    explicit Editor(int64_t s) : seguem(s)
    {
        if (seguem == Nada)
            pagina.findChild<Coloracao*>()->setDocument(nullptr);
        if (seguem != Tudo)
            QObject::disconnect(documento.get(), nullptr, pagina.Revisao, nullptr);
        pagina.resize(780, 425);
        pagina.show();
        QCoreApplication::processEvents();
    }
    // The live checks take their copy of the text on the window's thread; the rest is the
    // worker's, after typing pauses.
    void Abre(const QStringList& linhas)
    {
        PoeLinhas(*documento, linhas);
        if (seguem == Tudo)
            pagina.Revisao->Revisa();
        pagina.Texto->viewport()->repaint();
    }
    // Waits for the live checks' result, so their marks are in the text.
    void EsperaRevisao()
    {
        if (seguem != Tudo)
            return;
        QEventLoop espera;
        QObject::connect(pagina.Revisao, &RevisaoAoVivo::revisado, &espera, &QEventLoop::quit);
        espera.exec();
    }
    void Tecla(int tecla, const QString& texto)
    {
        QKeyEvent aperta(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(pagina.Texto, &aperta);
        pagina.Texto->viewport()->repaint();
    }
};

// One letter typed in the middle of the book and taken back: two keystrokes, each repainted.
void BM_DigitaNoLivroLongo(benchmark::State& state)
{
    Editor editor(state.range(0));
    editor.Abre(LivroLongo());
    editor.EsperaRevisao();
    editor.pagina.VaiParaLinha(12'503);
    for (auto _ : state) {
        editor.Tecla(Qt::Key_X, QStringLiteral("x"));
        editor.Tecla(Qt::Key_Backspace, QString());
    }
    state.SetLabel(Nome(state.range(0)));
    state.counters["marcas"] = double(editor.pagina.Revisao->Marcas().size());
}
BENCHMARK(BM_DigitaNoLivroLongo)->Arg(Nada)->Arg(SoCor)->Arg(Tudo)->Unit(benchmark::kMicrosecond);

// The book put into the editor's document and the text box painted.
void BM_AbreLivroLongo(benchmark::State& state)
{
    Editor editor(state.range(0));
    const QStringList livro = LivroLongo();
    for (auto _ : state)
        editor.Abre(livro);
    state.SetLabel(Nome(state.range(0)));
}
BENCHMARK(BM_AbreLivroLongo)->Arg(Nada)->Arg(SoCor)->Arg(Tudo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks<QApplication>(argc, argv);
}
