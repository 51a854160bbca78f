// An edition as EPUB 3, zipped by libzip: the "mimetype" first and stored, the package document
// with its metadata (language pt-BR, the cover), a navigation document, the title page, the cover,
// the rules, the adventure sheet and the sections, a hundred to a file, each an anchor "sN".
#pragma once
#include "edicao/ConteudoEdicao.h"
#include "edicao/FigurasEdicao.h"
#include "edicao/ZipEdicao.h"
#include <QDateTime>

// The files of the EPUB, in the zip's order; `modificado` is the book's date, so one book gives
// the same bytes twice.
QList<ArquivoZipado> ArquivosDoEpub(const ConteudoEdicao& c, const QMap<QString, FiguraEdicao>& figuras,
                                    const QDateTime& modificado);
// The anchor of a section in the EPUB's files and in the PDF's outline.
QString AncoraDaSecao(int numero);
