// Windows placed inside their screen.
#include "controles/Tela.h"
#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

// The title bar and borders a window manager adds, until the window has been shown and has its own.
const QMargins MolduraProvavel(8, 32, 8, 8);

QMargins Moldura(const QWidget* janela)
{
    if (!janela->isVisible())
        return MolduraProvavel;
    const QRect f = janela->frameGeometry(), g = janela->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

} // namespace

QRect DentroDaTela(QRect janela, QPoint centro, QRect disponivel, QMargins moldura)
{
    const QRect area = disponivel.marginsRemoved(moldura);
    QRect r(QPoint(), janela.size().boundedTo(area.size()));
    r.moveCenter(centro);
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    return r;
}

void CabeNaTela(QWidget* janela, const QWidget* perto)
{
    const QScreen* tela = perto->screen();
    if (!tela)
        return;
    janela->setGeometry(
        DentroDaTela(janela->geometry(), perto->window()->frameGeometry().center(), tela->availableGeometry(), Moldura(janela)));
}

int LarguraDoTitulo(const QWidget* janela)
{
    QString titulo = janela->windowTitle();
    const QString programa = QGuiApplication::applicationDisplayName();
    if (!titulo.endsWith(programa))
        titulo += QStringLiteral(" \u2014 ") + programa;
    // Title bars often write in bold: the wider of the two is the safe room.
    QFont fonte = QApplication::font();
    fonte.setBold(true);
    // The icon, the close box and the other boxes the window asks for, each about a bar high.
    const Qt::WindowFlags f = janela->windowFlags();
    const int caixas = 2 + (f & Qt::WindowMinimizeButtonHint ? 1 : 0) + (f & Qt::WindowMaximizeButtonHint ? 1 : 0);
    const int barra = janela->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, janela);
    return QFontMetrics(fonte).horizontalAdvance(titulo) + (caixas + 1) * barra;
}
