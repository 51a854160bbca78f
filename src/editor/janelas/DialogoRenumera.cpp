// "Renumerar página": the numbers, then the plan shown before anything is changed.
#include "editor/janelas/DialogoRenumera.h"
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

DialogoRenumera::DialogoRenumera(const QStringList& linhas, int pagina, QWidget* pai) : QDialog(pai), linhas_(linhas)
{
    setWindowTitle(QStringLiteral("Renumerar página"));
    De = new QSpinBox(this);
    Para = new QSpinBox(this);
    // Both numbers are limited to 0 to 999.
    for (QSpinBox* numero : {De, Para})
        numero->setRange(0, 999);
    // A `pagina` of -1 (no page offered) shows as 0.
    De->setValue(std::max(pagina, 0));
    // The new number offered is the free one `NumeroLivre` gives for the page; a negative answer
    // shows as 0.
    Para->setValue(std::max(NumeroLivre(linhas_, De->value()), 0));
    Situacao = new QLabel(this);
    Situacao->setWordWrap(true);
    Mudancas = new QListWidget(this);
    Mudancas->setMinimumWidth(520);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    Aplicar = botoes->addButton(QStringLiteral("Renumerar"), QDialogButtonBox::AcceptRole);

    auto* numeros = new QFormLayout;
    numeros->addRow(QStringLiteral("Página:"), De);
    numeros->addRow(QStringLiteral("Passa a ser a página:"), Para);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(numeros);
    coluna->addWidget(Situacao);
    coluna->addWidget(Mudancas, 1);
    coluna->addWidget(botoes);

    // These connections come after the values are set, so those `setValue` calls never run
    // `Planeja` before the label, the list and the button exist; the explicit call at the end
    // makes the first plan.
    connect(De, &QSpinBox::valueChanged, this, &DialogoRenumera::Planeja);
    connect(Para, &QSpinBox::valueChanged, this, &DialogoRenumera::Planeja);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Planeja();
}

void DialogoRenumera::Planeja()
{
    // Every change of either number plans the whole book anew from the stored lines; nothing is
    // changed until the caller applies `Plano()`.
    plano_ = PlanejaRenumeracao(linhas_, De->value(), Para->value());
    Mudancas->clear();
    Aplicar->setEnabled(!plano_.Recusada());
    QPalette cores = Situacao->palette();
    // Red on a refusal, otherwise the dialog's own text colour, so the red does not remain after a
    // refused plan turns valid.
    cores.setColor(QPalette::WindowText, plano_.Recusada() ? QColor(176, 0, 0) : palette().color(QPalette::WindowText));
    Situacao->setPalette(cores);
    if (plano_.Recusada()) {
        Situacao->setText(QStringLiteral("Não dá para renumerar: %1.").arg(plano_.recusa));
        return;
    }
    Situacao->setText(QStringLiteral("A página %1 passa a ser a %2. Linhas que mudam: %3")
                          .arg(De->value())
                          .arg(Para->value())
                          .arg(plano_.linhas.size()));
    for (const LinhaMudada& m : plano_.linhas)
        new QListWidgetItem(QStringLiteral("%1: %2  →  %3").arg(m.linha + 1).arg(m.antes, m.depois), Mudancas);
    // Warnings follow the changed lines, in a colour of their own.
    for (const QString& aviso : plano_.avisos) {
        auto* item = new QListWidgetItem(QStringLiteral("Aviso: %1").arg(aviso), Mudancas);
        item->setForeground(QColor(0x90, 0x58, 0));
    }
}
