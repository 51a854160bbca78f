// An edition as PDF through Qt's QPdfWriter, in Liberation Serif (embedded): the title page, the
// cover, the rules, the adventure sheet, then the sections, each heading kept with what follows it,
// every "vá para" a link, an outline entry per section and the page numbers at the foot.
#pragma once
#include "edicao/ConteudoEdicao.h"
#include "edicao/Edicao.h"
#include "edicao/FigurasEdicao.h"
#include <QByteArray>
#include <QPageSize>

QPageSize TamanhoDoPapel(PapelEdicao papel);
// The PDF's bytes, or empty when it cannot be made.
QByteArray EscrevePdf(const ConteudoEdicao& c, const QMap<QString, FiguraEdicao>& figuras, PapelEdicao papel);
// The font family every edition is set in, its files added to the application once.
QString FamiliaDaEdicao();
