// "Edição…".
#include "editor/janelas/DialogoEdicao.h"
#include "edicao/Edicao.h"
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

DialogoEdicao::DialogoEdicao(TextoLivro& texto, const QString& livro, QWidget* pai) : QDialog(pai), texto_(texto), livro_(livro)
{
    setWindowTitle(QStringLiteral("Edição do livro"));
    Formato = new QComboBox(this);
    Formato->addItems({QStringLiteral("PDF, para imprimir"), QStringLiteral("EPUB, para leitores digitais")});
    Papel = new QComboBox(this);
    Papel->addItems({QStringLiteral("A5"), QStringLiteral("A4"), QStringLiteral("carta")});
    Saida = new QLineEdit(this);
    Escolher = new QPushButton(QStringLiteral("Escolher…"), this);
    Fazer = new QPushButton(QStringLiteral("Fazer a edição"), this);
    Abrir = new QPushButton(QStringLiteral("Abrir"), this);
    // Off until an edition is actually made; each new attempt turns it off again first.
    Abrir->setEnabled(false);
    Situacao = new QLabel(this);
    Situacao->setWordWrap(true);
    Avisos = new QListWidget(this);
    Avisos->setWordWrap(true);
    // The default opens the finished file on the desktop; a test can replace `abre` before
    // clicking "Abrir".
    abre = [](const QString& arquivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); };

    auto* arquivo = new QHBoxLayout;
    arquivo->addWidget(Saida, 1);
    arquivo->addWidget(Escolher);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Formato:"), Formato);
    campos->addRow(QStringLiteral("Papel:"), Papel);
    campos->addRow(QStringLiteral("Arquivo:"), arquivo);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botoes->addButton(Fazer, QDialogButtonBox::ActionRole);
    botoes->addButton(Abrir, QDialogButtonBox::ActionRole);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(campos);
    coluna->addWidget(Situacao);
    coluna->addWidget(Avisos, 1);
    coluna->addWidget(botoes);
    resize(520, 380);

    // Changing the format rewrites the output path from the book's name, so a file chosen earlier
    // is replaced by the default for the new format.
    connect(Formato, &QComboBox::currentIndexChanged, this, &DialogoEdicao::TrocaFormato);
    connect(Fazer, &QPushButton::clicked, this, &DialogoEdicao::FazEdicao);
    connect(Abrir, &QPushButton::clicked, this, [this] { abre(Saida->text()); });
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Escolher, &QPushButton::clicked, this, [this] {
        const QString nome = QFileDialog::getSaveFileName(this, QStringLiteral("Gravar a edição"), Saida->text(),
                                                          Formato->currentIndex() == 0 ? QStringLiteral("PDF (*.pdf)")
                                                                                       : QStringLiteral("EPUB (*.epub)"),
                                                          nullptr, QFileDialog::DontConfirmOverwrite);
        if (!nome.isEmpty())
            Saida->setText(nome);
    });
    // Run once so the path and the paper box match the format shown first.
    TrocaFormato();
}

void DialogoEdicao::TrocaFormato()
{
    // Index 0 is PDF; the paper only applies to it, so it is disabled for EPUB.
    const bool pdf = Formato->currentIndex() == 0;
    Papel->setEnabled(pdf);
    const QFileInfo livro(livro_);
    // The name loses only its last suffix: for a book "/a/b/conto.v2.txt" the PDF path is
    // "/a/b/conto.v2.pdf".
    Saida->setText(livro.path() + u'/' + livro.completeBaseName() + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".epub")));
}

void DialogoEdicao::FazEdicao()
{
    Avisos->clear();
    Abrir->setEnabled(false);
    const QString saida = Saida->text();
    // The first click on an existing file only records it and explains; a second click on the same
    // path goes on. Another path needs its own confirmation, and since `confirmada_` is cleared
    // after every attempt, the next edition over that file asks again.
    if (QFileInfo::exists(saida) && confirmada_ != saida) {
        confirmada_ = saida;
        Situacao->setText(
            QStringLiteral("\"%1\" já existe: clique de novo em \"Fazer a edição\" para substituí-lo, ou escolha outro arquivo.")
                .arg(QFileInfo(saida).fileName()));
        return;
    }
    // A paper name `PapelDe` does not recognise falls back to A5.
    PedidoDeEdicao pedido{livro_, saida, std::nullopt, PapelDe(Papel->currentText()).value_or(PapelEdicao::A5), {}};
    const ResultadoEdicao r = ::FazEdicao(pedido, texto_);
    for (const Problema& p : r.erros)
        Avisos->addItem(QStringLiteral("%1: erro: %2").arg(p.linha + 1).arg(p.mensagem));
    for (const QString& a : r.avisos)
        Avisos->addItem(a);
    // Errors come first, then a refusal by the edition, and only with neither does it report the
    // saved file.
    if (!r.erros.isEmpty())
        Situacao->setText(
            QStringLiteral("O livro tem erros e ficou sem edição: corrija-os (abaixo, com a linha de cada um) e tente de novo."));
    else if (!r.recusa.isEmpty())
        Situacao->setText(r.recusa);
    else
        Situacao->setText(QStringLiteral("Edição gravada em \"%1\": %2 seções, %3 aviso(s).")
                              .arg(QFileInfo(saida).fileName())
                              .arg(r.secaoDe.size())
                              .arg(r.avisos.size()));
    // "Abrir" is enabled only when the result says the edition was made.
    Abrir->setEnabled(r.Feita());
    confirmada_.clear();
}
