// The book's text in a window of its own.
#include "editor/janelas/JanelaTexto.h"
#include "controles/Tela.h"
#include "editor/janelas/CaixaTexto.h"
#include <QCloseEvent>
#include <QShortcut>
#include <QVBoxLayout>

JanelaTexto::JanelaTexto(QTextDocument* documento, const CaixaTexto* modelo, QWidget* pai) : QWidget(pai, Qt::Window)
{
    setWindowTitle(QStringLiteral("Quelar: texto do livro"));
    Texto = new CaixaTexto(this);
    Texto->setDocument(documento); // before the font, which becomes the document's
    Texto->setFont(modelo->font());
    Texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    Texto->linhaDaPagina = modelo->linhaDaPagina;
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(Texto);
    // The same key that opened it closes it.
    auto* fecha = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(fecha, &QShortcut::activated, this, &QWidget::close);
    resize(1000, 760);
    CabeNaTela(this, pai);
}

void JanelaTexto::closeEvent(QCloseEvent* evento)
{
    emit fechada();
    QWidget::closeEvent(evento);
}
