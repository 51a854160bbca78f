// The book's map laid out by Graphviz's dot and drawn as SVG: the only code that links
// Graphviz, in a library of its own beside the core.
#pragma once
#include "bancada/MapaLivro.h"
#include <QByteArray>
#include <QString>
#include <optional>

// The map as an SVG document; each page's node is the group whose id `IdDoNo` gives.
QByteArray MapaEmSvg(const MapaLivro& mapa);
// "p" and the page number; the page of an id, or nothing for any other id.
QString IdDoNo(int pagina);
std::optional<int> PaginaDoId(const QString& id);
