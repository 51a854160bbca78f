// The book's map in a window of its own: the Graphviz drawing, zoomed with the wheel, and a
// click on a page's node names that page. Part of the workbench's plugin (quelar_bancada): the
// program makes it with `quelar_novo_mapa` and reaches it through its virtual functions.
#pragma once
#include "bancada/MapaLivro.h"
#include <QHash>
#include <QRectF>
#include <QWidget>
#include <functional>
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

    // Told the page of a node clicked.
    std::function<void(int)> paginaClicada;
    // Draws the map anew, keeping the zoom and the place the view looked at.
    virtual void Mostra(const MapaLivro& mapa);
    // The page whose node is under a point of the view's viewport.
    virtual std::optional<int> PaginaEm(QPoint ponto) const;
    // The centre of a page's node in the view's viewport, if it is on the map.
    virtual std::optional<QPoint> CentroDoNo(int pagina) const;
    int NumNos() const { return int(nos_.size()); }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QGraphicsScene* cena_;
    QSvgRenderer* desenho_;
    QGraphicsSvgItem* item_ = nullptr;
    QHash<int, QRectF> nos_; // each page's node in the scene
};
