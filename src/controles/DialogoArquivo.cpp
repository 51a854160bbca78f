// The file dialogs: Qt's own dialog, its list's columns sized by what they hold.
#include "controles/DialogoArquivo.h"
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTreeView>

namespace {

// Each column as wide as its title and its entries as they arrive, and the dialog wide enough
// for all of them beside the places on its left. A platform's own dialog has no list of ours:
// it sizes its columns itself.
void AjustaColunas(QFileDialog& dialogo)
{
    auto* lista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!lista)
        return;
    QHeaderView* colunas = lista->header();
    colunas->setStretchLastSection(false);
    colunas->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The entries arrive after the dialog opens: each column that grows widens the dialog, up
    // to its screen; past that the list scrolls sideways.
    const auto alarga = [&dialogo, lista, colunas] {
        // The list's neighbours (the places, the margins) keep their room: it is what is not the list.
        if (dialogo.layout())
            dialogo.layout()->activate();
        const int folga = dialogo.width() - lista->viewport()->width() + 2;
        int largura = colunas->length() + folga;
        if (const QScreen* tela = dialogo.screen())
            largura = std::min(largura, tela->availableGeometry().width());
        if (largura > dialogo.width())
            dialogo.resize(largura, dialogo.height());
    };
    QObject::connect(colunas, &QHeaderView::sectionResized, &dialogo, alarga);
    alarga();
}

} // namespace

std::unique_ptr<QFileDialog> NovoDialogoArquivo(QWidget* pai, const QString& titulo, const QString& lugar, const QString& filtro,
                                                QFileDialog::AcceptMode modo, QFileDialog::Options opcoes)
{
    auto dialogo = std::make_unique<QFileDialog>(pai, titulo, lugar, filtro);
    dialogo->setOptions(opcoes);
    dialogo->setAcceptMode(modo);
    dialogo->setFileMode(modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    AjustaColunas(*dialogo);
    return dialogo;
}

QString EscolheArquivo(QWidget* pai, const QString& titulo, const QString& lugar, const QString& filtro,
                       QFileDialog::AcceptMode modo, QFileDialog::Options opcoes)
{
    const auto dialogo = NovoDialogoArquivo(pai, titulo, lugar, filtro, modo, opcoes);
    if (dialogo->exec() != QDialog::Accepted || dialogo->selectedFiles().isEmpty())
        return {};
    return dialogo->selectedFiles().constFirst();
}
