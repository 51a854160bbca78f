// The editor's text box: gutter, font size and page links.
#include "editor/janelas/CaixaTexto.h"
#include "editor/Realce.h"
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QWheelEvent>
#include <algorithm>

namespace {

// How many positions the way back keeps.
constexpr int VoltasGuardadas = 50;
// The gutter's room on either side of the numbers, in logical pixels.
constexpr int FolgaMargem = 6;

} // namespace

// The gutter beside the viewport; it paints through its box.
class CaixaTexto::Margem : public QWidget {
public:
    // Mouse tracking lets mouseMoveEvent run while no button is held, so the gutter's tooltip
    // follows the pointer over marked lines.
    explicit Margem(CaixaTexto* caixa) : QWidget(caixa), caixa_(caixa) { setMouseTracking(true); }
    // The width is the box's digit-based gutter width; the height is left at 0 because
    // AjustaMargem sets the real geometry from the box's contents rectangle.
    QSize sizeHint() const override { return {caixa_->LarguraMargem(), 0}; }

protected:
    // The box paints the gutter, because it knows the visible blocks, the caret's line and the
    // marks.
    void paintEvent(QPaintEvent* evento) override { caixa_->PintaMargem(evento); }
    // The mark's message is the gutter's tooltip where the pointer is.
    void mouseMoveEvent(QMouseEvent* evento) override { setToolTip(caixa_->DicaDaMargem(evento->pos())); }

private:
    CaixaTexto* caixa_;
};

// The gutter is made in the initializer as a child of the box, so the constructor's connections
// and AjustaMargem can use margem_ at once.
CaixaTexto::CaixaTexto(QWidget* pai) : QPlainTextEdit(pai), margem_(new Margem(this))
{
    // By default the page number is asked for in a dialog limited to 0 to 999; cancelling gives
    // nullopt, and PerguntaEVai then does nothing.
    perguntaPagina = [this]() -> std::optional<int> {
        bool ok = false;
        const int pagina = QInputDialog::getInt(this, QStringLiteral("Ir para a página"), QStringLiteral("Página (0 a 999):"), 0,
                                                0, 999, 1, &ok);
        return ok ? std::optional<int>(pagina) : std::nullopt;
    };
    // By default, messages such as a missing page go to an information box titled with the
    // program's name.
    avisa = [this](const QString& texto) { QMessageBox::information(this, QStringLiteral("Quelar"), texto); };
    // The text set whole (setPlainText) tells no block count; every change says the text changed.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // The gutter is laid out again only when the digit count changes its width, e.g. when the
        // text grows from 999 to 1000 lines, not on every keystroke.
        if (margem_->width() != LarguraMargem())
            AjustaMargem();
    });
    // A nonzero dy means the text scrolled, so the gutter scrolls by the same amount to keep its
    // numbers beside their lines; otherwise only the strip beside the updated area is repainted.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& area, int dy) {
        if (dy)
            margem_->scroll(0, dy);
        else
            margem_->update(0, area.y(), margem_->width(), area.height());
    });
    // The caret's line is marked in the gutter and behind the text.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // The whole gutter is repainted because both the old and the new caret line change their
        // bar and bold number.
        margem_->update();
        viewport()->update();
    });
    // The viewport gets mouse moves with no button pressed, so mouseMoveEvent can show the hand
    // while Ctrl is held.
    viewport()->setMouseTracking(true);
    AjustaMargem();
}

int CaixaTexto::LarguraMargem() const
{
    int algarismos = 1;
    // This counts the digits of the block count, treating an empty text as 1 block; the width
    // allows for at least 3 digits, so 50 lines take 3 and 1234 lines take 4 digit widths plus 2 ×
    // FolgaMargem.
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10)
        ++algarismos;
    return 2 * FolgaMargem + fontMetrics().horizontalAdvance(u'9') * std::max(algarismos, 3);
}

void CaixaTexto::AjustaMargem()
{
    // The viewport margin leaves room at the left, and the gutter is placed in that room over the
    // full contents height.
    setViewportMargins(LarguraMargem(), 0, 0, 0);
    const QRect area = contentsRect();
    margem_->setGeometry(area.left(), area.top(), LarguraMargem(), area.height());
}

void CaixaTexto::resizeEvent(QResizeEvent* evento)
{
    // The base class runs first, so contentsRect already has the new size when the gutter is
    // placed.
    QPlainTextEdit::resizeEvent(evento);
    AjustaMargem();
}

void CaixaTexto::PintaMargem(QPaintEvent* evento)
{
    QPainter pintor(margem_);
    const QPalette& cores = palette();
    pintor.fillRect(evento->rect(), cores.color(QPalette::AlternateBase));
    const int linhaDoCursor = textCursor().blockNumber();
    const int altura = fontMetrics().height();
    QFont fonte = font();
    // The loop walks down from the first visible block; it stops at the first block below the
    // damaged rectangle and skips hidden blocks and blocks above it.
    for (QTextBlock bloco = firstVisibleBlock(); bloco.isValid(); bloco = bloco.next()) {
        const QRectF caixa = blockBoundingGeometry(bloco).translated(contentOffset());
        if (caixa.top() > evento->rect().bottom())
            break;
        if (!bloco.isVisible() || caixa.bottom() < evento->rect().top())
            continue;
        if (const auto marca = marcasMargem_.constFind(bloco.blockNumber()); marca != marcasMargem_.constEnd()) {
            // A dot left of the number: red for an error, orange for a warning.
            pintor.setRenderHint(QPainter::Antialiasing);
            pintor.setPen(Qt::NoPen);
            pintor.setBrush(marca->erro ? QColor(0xc0, 0, 0) : QColor(0xd0, 0x80, 0));
            // The dot's radius is at most 3 and at most a quarter of the line's height, so an
            // 8-pixel line gets a radius of 2.
            const qreal raio = std::min<qreal>(3, caixa.height() / 4);
            pintor.drawEllipse(QPointF(4 + raio, caixa.top() + caixa.height() / 2), raio, raio);
        }
        const bool atual = bloco.blockNumber() == linhaDoCursor;
        if (atual) // a bar at the edge, drawn in logical units so it stays sharp at any scale
            pintor.fillRect(QRectF(0, caixa.top(), 3, caixa.height()), cores.color(QPalette::Highlight));
        fonte.setBold(atual);
        pintor.setFont(fonte);
        pintor.setPen(atual ? cores.color(QPalette::Text) : cores.color(QPalette::PlaceholderText));
        // The numbers are right-aligned, leaving FolgaMargem free at the right edge, and are shown
        // from 1 while block numbers count from 0.
        pintor.drawText(QRectF(0, caixa.top(), margem_->width() - FolgaMargem, altura), Qt::AlignRight,
                        QString::number(bloco.blockNumber() + 1));
    }
}

void CaixaTexto::PoeMarcasDaMargem(QHash<int, MarcaMargem> marcas)
{
    // The marks are keyed by block number from 0 and replace the earlier ones whole.
    marcasMargem_ = std::move(marcas);
    margem_->update();
}

QString CaixaTexto::DicaDaMargem(QPoint ponto) const
{
    // Only the height matters, so x is 0; a line with no mark gets a default MarcaMargem, whose
    // tooltip text is empty.
    const QTextBlock bloco = cursorForPosition(QPoint(0, ponto.y())).block();
    return marcasMargem_.value(bloco.blockNumber()).dica;
}

void CaixaTexto::paintEvent(QPaintEvent* evento)
{
    // The caret's line behind the text, painted before it; the selections stay free for
    // others (find marks its matches there).
    const QRectF linha = blockBoundingGeometry(textCursor().block()).translated(contentOffset());
    {
        // The painter is ended in its own scope before the base class paints the viewport with a
        // painter of its own.
        QPainter pintor(viewport());
        QColor cor = palette().color(QPalette::Highlight);
        // The low alpha keeps the caret line's tint faint, so selections and find matches drawn
        // over it still show.
        cor.setAlpha(28);
        pintor.fillRect(QRectF(0, linha.top(), viewport()->width(), linha.height()), cor);
    }
    QPlainTextEdit::paintEvent(evento);
}

int CaixaTexto::TamanhoFonte() const
{
    return font().pointSize();
}

void CaixaTexto::PoeTamanhoFonte(int pontos)
{
    QFont fonte = font();
    // The size is kept within the editor's limits, and the gutter is laid out again because the
    // width of a digit changes with the font.
    fonte.setPointSize(std::clamp(pontos, FonteEditorMinima, FonteEditorMaxima));
    setFont(fonte);
    AjustaMargem();
}

void CaixaTexto::MudaTamanho(int pontos)
{
    // The signal fires only when the size really changes; at the maximum, zooming in clamps to the
    // same size and emits nothing.
    const int antes = TamanhoFonte();
    PoeTamanhoFonte(pontos);
    if (TamanhoFonte() != antes)
        emit tamanhoMudou(TamanhoFonte());
}

bool CaixaTexto::VaiParaPagina(int pagina)
{
    // Without linhaDaPagina the line is -1, and findBlockByNumber then gives an invalid block, so
    // both checks reject the jump.
    const int linha = linhaDaPagina ? linhaDaPagina(pagina) : -1;
    const QTextBlock bloco = document()->findBlockByNumber(linha);
    if (linha < 0 || !bloco.isValid())
        return false;
    // The position before the jump is saved for Volta, and the oldest entry is dropped once more
    // than VoltasGuardadas are kept.
    voltas_.append(textCursor().position());
    if (voltas_.size() > VoltasGuardadas)
        voltas_.removeFirst();
    setTextCursor(QTextCursor(bloco));
    centerCursor();
    return true;
}

bool CaixaTexto::Volta()
{
    if (voltas_.isEmpty())
        return false;
    QTextCursor cursor(document());
    // A saved position can lie beyond a text that has since shrunk, so it is limited to the last
    // valid position, characterCount() - 1.
    cursor.setPosition(std::min(voltas_.takeLast(), document()->characterCount() - 1));
    setTextCursor(cursor);
    centerCursor();
    return true;
}

void CaixaTexto::PerguntaEVai()
{
    if (const std::optional<int> pagina = perguntaPagina())
        SegueLink(*pagina);
}

void CaixaTexto::SegueLink(int pagina)
{
    if (!VaiParaPagina(pagina))
        avisa(QStringLiteral("Este livro não tem a página %1.").arg(pagina));
}

int CaixaTexto::PaginaEm(QPoint ponto) const
{
    const QTextCursor cursor = cursorForPosition(ponto);
    // The end of each page number is inclusive, so a number with inicio 10 and tamanho 3 matches
    // columns 10 through 13, including the caret just after it.
    const int coluna = cursor.positionInBlock();
    for (const NumeroDePagina& n : LeLinhaColorida(cursor.block().text()).paginas)
        if (coluna >= n.inicio && coluna <= n.inicio + n.tamanho)
            return n.pagina;
    return -1;
}

void CaixaTexto::keyPressEvent(QKeyEvent* evento)
{
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    // Ctrl+= is taken as zoom in along with the standard zoom-in keys; Ctrl+0 goes back to the
    // default size, and Ctrl+G asks for a page.
    if (evento->matches(QKeySequence::ZoomIn) || (ctrl && evento->key() == Qt::Key_Equal))
        MudaTamanho(TamanhoFonte() + 1);
    else if (evento->matches(QKeySequence::ZoomOut))
        MudaTamanho(TamanhoFonte() - 1);
    else if (ctrl && evento->key() == Qt::Key_0)
        MudaTamanho(FonteEditorPadrao);
    else if (ctrl && evento->key() == Qt::Key_G)
        PerguntaEVai();
    else if (evento->modifiers() == Qt::AltModifier && evento->key() == Qt::Key_Left)
        Volta();
    else
        QPlainTextEdit::keyPressEvent(evento);
}

void CaixaTexto::mousePressEvent(QMouseEvent* evento)
{
    // A Ctrl+left click on a page number follows that link and consumes the click; anywhere else
    // the click acts as usual.
    if (evento->button() == Qt::LeftButton && (evento->modifiers() & Qt::ControlModifier)) {
        const int pagina = PaginaEm(evento->position().toPoint());
        if (pagina >= 0) {
            SegueLink(pagina);
            return;
        }
    }
    QPlainTextEdit::mousePressEvent(evento);
}

void CaixaTexto::mouseMoveEvent(QMouseEvent* evento)
{
    // A hand over a link while Ctrl is held, as a browser shows one.
    const bool link = (evento->modifiers() & Qt::ControlModifier) && PaginaEm(evento->position().toPoint()) >= 0;
    // The cursor is set on the viewport, which is the widget under the pointer over the text.
    viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
    QPlainTextEdit::mouseMoveEvent(evento);
}

void CaixaTexto::wheelEvent(QWheelEvent* evento)
{
    // Ctrl+wheel sizes the font as the keys do, so the setting follows it.
    if (evento->modifiers() & Qt::ControlModifier) {
        // Each wheel event moves the size by exactly one point, whatever the size of its delta;
        // the event is accepted even with no vertical delta, so Ctrl+wheel never scrolls.
        if (const int passo = evento->angleDelta().y(); passo != 0)
            MudaTamanho(TamanhoFonte() + (passo > 0 ? 1 : -1));
        evento->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(evento);
}
