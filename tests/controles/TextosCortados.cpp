// Compares each text's width in its own font with the room its widget leaves it.
#include "controles/TextosCortados.h"
#include "controles/Tela.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTextDocumentFragment>
#include <QTreeView>

namespace {

// Formats one finding: Corte("button", "OK", 40, 32) gives the line button: "OK" (needs 40, has
// 32).
QString Corte(const char* oque, const QString& texto, int precisa, int tem)
{
    return QStringLiteral("%1: \"%2\" (needs %3, has %4)").arg(QLatin1String(oque), texto).arg(precisa).arg(tem);
}

// The widest line of `texto`.
int Largura(const QFontMetrics& fm, const QString& texto)
{
    // Only '\n' splits lines, so an empty text yields one empty line and a width of 0.
    int maior = 0;
    for (const QString& linha : texto.split(QLatin1Char('\n')))
        maior = std::max(maior, fm.horizontalAdvance(linha));
    return maior;
}

void Rotulo(const QLabel* l, QStringList& cortes)
{
    if (l->text().isEmpty())
        return;
    // Under AutoText, Qt guesses with mightBeRichText; markup is reduced to plain text so that its
    // tags do not count toward the width.
    const bool rico = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    const QString texto = rico ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : l->text();
    // The room is the contents rectangle less the margin on every side: a contents rect 100 wide
    // with margin 4 leaves 92.
    const QRect area = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    // A wrapped label breaks its lines to fit its width, so only its height can run short: the
    // height it needs at its current width is compared with the height it has.
    if (l->wordWrap()) {
        const int altura = l->heightForWidth(l->width());
        if (altura > l->height())
            cortes << Corte("label height", texto, altura, l->height());
        return;
    }
    // A negative indent, such as QLabel's default of -1, counts as none.
    const int precisa = Largura(l->fontMetrics(), texto) + std::max(0, l->indent());
    if (precisa > area.width())
        cortes << Corte("label", texto, precisa, area.width());
}

void Botao(const QAbstractButton* b, QStringList& cortes)
{
    if (b->text().isEmpty())
        return;
    // "&&" is parked as \x01 while each single mnemonic "&" is removed, then restored as one "&":
    // "Salvar && &Sair" becomes "Salvar & Sair".
    QString texto = b->text();
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
    // A check box or radio button needs its mark beside the words: its size hint is exactly that.
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
        // Measured against the whole widget width, with no frame taken off.
        if (b->sizeHint().width() > b->width())
            cortes << Corte("check", texto, b->sizeHint().width(), b->width());
        return;
    }
    // An icon adds its configured width plus 4 pixels between it and the words.
    const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    const int precisa = Largura(b->fontMetrics(), texto) + icone;
    // The frame width from the button's own style is taken off both sides.
    const int tem = b->width() - 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    if (precisa > tem)
        cortes << Corte("button", texto, precisa, tem);
}

void Cabecalho(const QHeaderView* h, QStringList& cortes)
{
    const QAbstractItemModel* modelo = h->model();
    // Without a model there are no section texts to measure.
    if (!modelo)
        return;
    for (int s = 0; s < h->count(); ++s) {
        if (h->isSectionHidden(s))
            continue;
        // The section as the header measures it for its own size hint, sort arrow and margins included.
        QStyleOptionHeader opcao;
        opcao.initFrom(h);
        opcao.section = s;
        opcao.text = modelo->headerData(s, h->orientation(), Qt::DisplayRole).toString();
        // Whenever the header shows sort indicators, the arrow is counted for every section, not
        // only the sorted one, so any column stays wide enough to be sorted by.
        if (h->isSortIndicatorShown())
            opcao.sortIndicator = QStyleOptionHeader::SortDown;
        // The style sizes the section from the option's text; the empty QSize gives it no contents
        // size of its own.
        const int precisa = h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opcao, QSize(), h).width();
        if (precisa > h->sectionSize(s))
            cortes << Corte("column", opcao.text, precisa, h->sectionSize(s));
    }
}

// Entries of a list or tree, expanded ones of a tree included.
void Entradas(const QAbstractItemView* v, const QModelIndex& pai, QStringList& cortes)
{
    // The model is not checked here: the caller passes only views that have one, and recursion
    // keeps the same view.
    const QAbstractItemModel* modelo = v->model();
    const auto* arvore = qobject_cast<const QTreeView*>(v);
    const auto* lista = qobject_cast<const QListView*>(v);
    for (int r = 0; r < modelo->rowCount(pai); ++r)
        for (int c = 0; c < modelo->columnCount(pai); ++c) {
            const QModelIndex i = modelo->index(r, c, pai);
            const QString texto = i.data(Qt::DisplayRole).toString();
            // Hidden tree columns and hidden list rows are skipped before any size is asked for.
            if ((arvore && arvore->isColumnHidden(c)) || (lista && lista->isRowHidden(r)))
                continue;
            const QRect lugar = v->visualRect(i);
            // Empty texts and indexes with no valid rectangle in the view are not measured.
            if (!texto.isEmpty() && lugar.isValid()) {
                QStyleOptionViewItem opcao;
                opcao.initFrom(v);
                opcao.font = v->font();
                opcao.fontMetrics = QFontMetrics(opcao.font);
                // HasDisplay makes the delegate count the display text in its size hint.
                opcao.features |= QStyleOptionViewItem::HasDisplay;
                const int precisa = v->itemDelegateForIndex(i)->sizeHint(opcao, i).width();
                // A list's entry may take the whole row; a tree's cell is its column less the indent.
                const int tem = lista && !lista->isWrapping() ? v->viewport()->width() - lugar.x() : lugar.width();
                // Example: a non-wrapping list whose viewport is 300 wide, with an entry starting
                // at x 20, leaves it 280; a wrapping list gives each entry its own rectangle's
                // width.
                if (precisa > tem)
                    cortes << Corte("entry", texto, precisa, tem);
            }
            // A tree's children hang off the index in the first column, so only that column
            // recurses, and only while it is expanded.
            if (c == 0 && arvore && arvore->isExpanded(i))
                Entradas(v, i, cortes);
        }
}

void Menu(const QMenu* m, QStringList& cortes)
{
    // A shown menu is measured against its real width, a hidden one against the widest it may
    // grow.
    if (m->isVisible() && m->sizeHint().width() > m->width())
        cortes << Corte("menu", m->title(), m->sizeHint().width(), m->width());
    else if (m->sizeHint().width() > m->maximumWidth())
        cortes << Corte("menu", m->title(), m->sizeHint().width(), m->maximumWidth());
}

void Titulo(const QWidget* janela, QStringList& cortes)
{
    // Windows without a frame, or with an empty title, have no title text to check.
    if (janela->windowFlags() & Qt::FramelessWindowHint || janela->windowTitle().isEmpty())
        return;
    const int precisa = LarguraDoTitulo(janela);
    // The width LarguraDoTitulo returns is compared with the whole window width.
    if (precisa > janela->width())
        cortes << Corte("title", janela->windowTitle(), precisa, janela->width());
}

} // namespace

QStringList TextosCortados(QWidget* raiz)
{
    QStringList cortes;
    QList<QWidget*> todos = raiz->findChildren<QWidget*>();
    // findChildren returns descendants at every depth but not raiz itself, so raiz is put first.
    todos.prepend(raiz);
    for (QWidget* w : todos) {
        // Menus are handled before the visibility test, so closed menus are measured too.
        if (auto* m = qobject_cast<QMenu*>(w)) {
            Menu(m, cortes);
            continue;
        }
        if (!w->isVisible())
            continue;
        if (w->isWindow())
            Titulo(w, cortes);
        // The first matching cast wins. QHeaderView is itself a QAbstractItemView, so it must be
        // tried before the general view branch, which also skips views without a model.
        if (auto* l = qobject_cast<QLabel*>(w))
            Rotulo(l, cortes);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            Botao(b, cortes);
        else if (auto* h = qobject_cast<QHeaderView*>(w))
            Cabecalho(h, cortes);
        else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            Entradas(v, v->rootIndex(), cortes);
    }
    return cortes;
}
