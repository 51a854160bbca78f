// The editor's text box on the 25,000-line book, with its colouring on and off: a keystroke up
// to the repaint, and opening the book in the editor.
#include "bench/LivroLongo.h"
#include "bench/RodaBench.h"
#include "editor/janelas/Coloracao.h"
#include "editor/janelas/PaginaEditor.h"
#include "motor/ArquivoLivro.h"
#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// The editor page on its own, shown, with the colouring on (argument 1) or taken off.
struct Editor {
    std::unique_ptr<QTextDocument> documento = PaginaEditor::NovoDocumento();
    PaginaEditor pagina{nullptr, documento.get(), QImage(25, 21, QImage::Format_RGB32),
                        QImage(25, 21, QImage::Format_RGB32), Qt::gray};

    explicit Editor(bool colorido)
    {
        if (!colorido)
            pagina.findChild<Coloracao*>()->setDocument(nullptr);
        pagina.resize(780, 425);
        pagina.show();
        QCoreApplication::processEvents();
    }
    void Abre(const QStringList& linhas)
    {
        PoeLinhas(*documento, linhas);
        pagina.Texto->viewport()->repaint();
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
    Editor editor(state.range(0) != 0);
    editor.Abre(LivroLongo());
    editor.pagina.VaiParaLinha(12'503);
    for (auto _ : state) {
        editor.Tecla(Qt::Key_X, QStringLiteral("x"));
        editor.Tecla(Qt::Key_Backspace, QString());
    }
    state.SetLabel(state.range(0) ? "colorido" : "sem cor");
}
BENCHMARK(BM_DigitaNoLivroLongo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The book put into the editor's document and the text box painted.
void BM_AbreLivroLongo(benchmark::State& state)
{
    Editor editor(state.range(0) != 0);
    const QStringList livro = LivroLongo();
    for (auto _ : state)
        editor.Abre(livro);
    state.SetLabel(state.range(0) ? "colorido" : "sem cor");
}
BENCHMARK(BM_AbreLivroLongo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks<QApplication>(argc, argv);
}
