/*
 * Shows what the library will show of the book, filled from the remembered data and with the
 * book's pictures offered as its cover. Every edit of the title, the description or the group runs
 * `Confere`, which passes the trimmed fields from `Dados` to `MotivoDosDados`. A non-empty reason
 * is shown and turns "Publicar" off; an empty one clears the label and turns it on. `Dados`
 * returns the trimmed texts and the chosen cover, which is an empty string for the opening
 * picture.
 */
#include "editor/janelas/DialogoPublica.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

DialogoPublica::DialogoPublica(const DadosPublicacao& lembrados, const QStringList& figuras, QWidget* pai) : QDialog(pai)
{
    setWindowTitle(QStringLiteral("Publicar o livro"));
    Titulo = new QLineEdit(lembrados.titulo, this);
    Titulo->setPlaceholderText(QStringLiteral("o nome do arquivo do livro"));
    Descricao = new QPlainTextEdit(lembrados.descricao, this);
    Descricao->setPlaceholderText(
        QStringLiteral("A página de informações do livro na biblioteca (sem ela, o livro não tem uma)"));
    Descricao->setTabChangesFocus(true);
    Grupo = new QLineEdit(lembrados.grupo, this);
    Grupo->setPlaceholderText(QStringLiteral("Novos livros"));
    Capa = new QComboBox(this);
    // The empty data stands for the opening picture, as opposed to any named figure.
    Capa->addItem(QStringLiteral("A figura de abertura"), QString());
    for (const QString& figura : figuras)
        Capa->addItem(figura, figura);
    // A remembered cover the book no longer shows falls back to the opening picture.
    Capa->setCurrentIndex(std::max(0, Capa->findData(lembrados.capa)));
    Situacao = new QLabel(this);
    Situacao->setWordWrap(true);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Título:"), Titulo);
    campos->addRow(QStringLiteral("&Descrição:"), Descricao);
    campos->addRow(QStringLiteral("&Grupo do catálogo:"), Grupo);
    campos->addRow(QStringLiteral("&Capa:"), Capa);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // With the accept role, a click reaches `accepted` and closes the dialog through `accept`.
    Publicar = botoes->addButton(QStringLiteral("Publicar"), QDialogButtonBox::AcceptRole);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(campos);
    coluna->addWidget(Situacao);
    coluna->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Titulo, &QLineEdit::textChanged, this, &DialogoPublica::Confere);
    connect(Grupo, &QLineEdit::textChanged, this, &DialogoPublica::Confere);
    connect(Descricao, &QPlainTextEdit::textChanged, this, &DialogoPublica::Confere);
    // Checked once at the start, so a remembered field already past its bound keeps "Publicar" off
    // from the first moment.
    Confere();
}

DadosPublicacao DialogoPublica::Dados() const
{
    // Trimming means a field of spaces alone reaches the check as empty.
    return {Titulo->text().trimmed(), Descricao->toPlainText().trimmed(), Grupo->text().trimmed(),
            Capa->currentData().toString()};
}

void DialogoPublica::Confere()
{
    const QString motivo = MotivoDosDados(Dados());
    Situacao->setText(motivo);
    Publicar->setEnabled(motivo.isEmpty());
}
