// The book's map in a window of its own: the Graphviz drawing, zoomed with the wheel, and a
// click on a page's node names that page.
#pragma once
#include "editor/MapaLivro.h"
#include <QHash>
#include <QRectF>
#include <QWidget>
#include <optional>

class QGraphicsScene;
class QGraphicsSvgItem;
class QGraphicsView;
class QLabel;
class QSvgRenderer;

class JanelaMapa : public QWidget {
    Q_OBJECT
public:
    explicit JanelaMapa(QWidget* pai = nullptr);

    QGraphicsView* Vista;
    QLabel* Legenda;

    // Draws the map anew, keeping the zoom and the place the view looked at.
    void Mostra(const MapaLivro& mapa);
    // The page whose node is under a point of the view's viewport.
    std::optional<int> PaginaEm(QPoint ponto) const;
    // The centre of a page's node in the view's viewport, if it is on the map.
    std::optional<QPoint> CentroDoNo(int pagina) const;
    int NumNos() const { return int(nos_.size()); }

signals:
    void paginaClicada(int pagina);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QGraphicsScene* cena_;
    QSvgRenderer* desenho_;
    QGraphicsSvgItem* item_ = nullptr;
    QHash<int, QRectF> nos_; // each page's node in the scene
};
