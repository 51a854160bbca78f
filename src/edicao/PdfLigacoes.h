// Links and an outline added to a PDF that Qt's QPdfWriter wrote, which makes neither: one
// incremental update appended to the file (new link annotations, the pages' annotation arrays,
// the outline and the catalogue that names it, a cross-reference section and a trailer pointing
// back to the first), so the bytes Qt wrote stay as they were.
#pragma once
#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

// A place in the PDF: a page from 0 and a height in points from the page's bottom.
struct DestinoPdf {
    int pagina = 0;
    double y = 0;
};

// A link over `retangulo` (points, from the page's bottom-left) of page `pagina`.
struct LinkPdf {
    int pagina = 0;
    QRectF retangulo;
    DestinoPdf destino;
};

struct EntradaIndice {
    QString titulo;
    DestinoPdf destino;
    QList<EntradaIndice> filhas; // one level below; shown closed
};

// The PDF with the links and the outline; empty when its structure is not one this can read
// (a cross-reference table, the catalogue, the page tree).
QByteArray LigaPdf(const QByteArray& pdf, const QList<LinkPdf>& links, const QList<EntradaIndice>& indice);
