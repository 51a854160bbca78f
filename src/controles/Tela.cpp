// Windows placed inside their screen.
#include "controles/Tela.h"
#include <QScreen>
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
    janela->setGeometry(DentroDaTela(janela->geometry(), perto->window()->frameGeometry().center(),
                                     tela->availableGeometry(), Moldura(janela)));
}
