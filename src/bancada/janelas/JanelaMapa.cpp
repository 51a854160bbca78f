// The book's map in a window of its own.
#include "bancada/janelas/JanelaMapa.h"
#include "bancada/grafo/DesenhoMapa.h"
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QGraphicsView>
#include <QLabel>
#include <QMouseEvent>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QWheelEvent>

// The Qt::Window flag makes this a top-level window even with a parent, while the parent still
// owns it and deletes it.
JanelaMapa::JanelaMapa(QWidget* pai) : QWidget(pai, Qt::Window)
{
    setWindowTitle(QStringLiteral("Mapa do livro"));
    resize(820, 600);
    cena_ = new QGraphicsScene(this);
    desenho_ = new QSvgRenderer(this);
    Vista = new QGraphicsView(cena_, this);
    Vista->setDragMode(QGraphicsView::ScrollHandDrag);
    Vista->setRenderHint(QPainter::Antialiasing);
    // The wheel zoom scales around the point under the cursor.
    Vista->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    // Mouse and wheel events reach the viewport, not the view, so the filter sits there. It sees
    // them before the view's hand drag and scrolling do.
    Vista->viewport()->installEventFilter(this);
    Legenda = new QLabel(QStringLiteral("Clique numa página para ir ao seu marcador; a roda aproxima e afasta. "
                                        "<span style='background:#c8f0c8'>&nbsp;fim&nbsp;</span> "
                                        "<span style='background:#ff9c9c'>&nbsp;com erro&nbsp;</span> "
                                        "<span style='background:#ffd080'>&nbsp;sem saída&nbsp;</span> "
                                        "<span style='background:#dcdcdc'>&nbsp;não alcançada&nbsp;</span> "
                                        "<span style='background:#ffe4e4'>&nbsp;não existe&nbsp;</span> "
                                        "<span style='color:#b00000'>luta</span> "
                                        "<span style='color:#600000'>morte</span> "
                                        "<span style='color:#0050c0'>dado</span> "
                                        "<span style='color:#8000a0'>sorte</span>"),
                         this);
    Legenda->setWordWrap(true);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(Vista);
    coluna->addWidget(Legenda);
}

void JanelaMapa::Mostra(const MapaLivro& mapa)
{
    // This is the scene point at the viewport's centre, taken before the new drawing changes the
    // scene rectangle and restored at the end.
    const QPointF centro = Vista->mapToScene(Vista->viewport()->rect().center());
    // The item is made once and reused. Because the view's transform is never reset, later calls
    // keep the zoom.
    const bool primeiro = item_ == nullptr;
    desenho_->load(MapaEmSvg(mapa));
    if (primeiro) {
        item_ = new QGraphicsSvgItem;
        cena_->addItem(item_);
    }
    // The item takes the new drawing's default size, and the scene rectangle follows it.
    item_->setSharedRenderer(desenho_); // measures the new drawing's size
    cena_->setSceneRect(item_->boundingRect());

    // SVG user units to the item's units: the drawing's viewBox fills the item's rectangle.
    const QRectF caixa = desenho_->viewBoxF();
    const QSizeF tamanho = item_->boundingRect().size();
    const qreal sx = caixa.width() > 0 ? tamanho.width() / caixa.width() : 1;
    const qreal sy = caixa.height() > 0 ? tamanho.height() / caixa.height() : 1;
    nos_.clear();
    for (const NoMapa& n : mapa.nos) {
        const QString id = IdDoNo(n.pagina);
        // A page whose group is not in the drawing, as after a failed layout, cannot be clicked,
        // and CentroDoNo finds nothing for it.
        if (!desenho_->elementExists(id))
            continue;
        const QRectF r = desenho_->transformForElement(id).mapRect(desenho_->boundsOnElement(id));
        nos_.insert(n.pagina, QRectF((r.x() - caixa.x()) * sx, (r.y() - caixa.y()) * sy, r.width() * sx, r.height() * sy));
    }
    // The first map is centred on page 0's node, or on the whole drawing when page 0 has no node.
    if (primeiro)
        Vista->centerOn(nos_.value(0, item_->boundingRect()).center());
    else
        Vista->centerOn(centro);
}

std::optional<int> JanelaMapa::PaginaEm(QPoint ponto) const
{
    const QPointF naCena = Vista->mapToScene(ponto);
    // This is a plain scan in the hash's order, so where rectangles overlap, whichever comes first
    // wins.
    for (auto it = nos_.constBegin(); it != nos_.constEnd(); ++it)
        if (it.value().contains(naCena))
            return it.key();
    return std::nullopt;
}

std::optional<QPoint> JanelaMapa::CentroDoNo(int pagina) const
{
    const auto no = nos_.constFind(pagina);
    if (no == nos_.constEnd())
        return std::nullopt;
    // The point may fall outside the viewport when the node is scrolled out of sight.
    return Vista->mapFromScene(no->center());
}

bool JanelaMapa::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo != Vista->viewport())
        return false;
    if (evento->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(evento);
        // A left click on a node reports the page and is eaten, so no hand drag starts. A click
        // elsewhere passes on to the view and drags.
        if (e->button() == Qt::LeftButton)
            if (const std::optional<int> pagina = PaginaEm(e->position().toPoint())) {
                if (paginaClicada)
                    paginaClicada(*pagina);
                return true;
            }
    } else if (evento->type() == QEvent::Wheel) {
        // Each wheel event scales by 1.2 or 1/1.2 whatever its size, and a vertical delta of zero
        // or less zooms out. Eating the event keeps the view from scrolling as well.
        const qreal fator = static_cast<QWheelEvent*>(evento)->angleDelta().y() > 0 ? 1.2 : 1 / 1.2;
        Vista->scale(fator, fator);
        return true;
    }
    return false;
}

// C linkage and the export let the program find this factory by name in the plugin. The window
// belongs to `pai`.
extern "C" Q_DECL_EXPORT QWidget* quelar_novo_mapa(QWidget* pai)
{
    return new JanelaMapa(pai);
}
