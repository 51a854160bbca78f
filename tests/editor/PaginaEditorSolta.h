// The editor page on its own, over a document of its own, as the editor's tests make it.
#pragma once
#include "editor/janelas/PaginaEditor.h"
#include <QImage>
#include <QTextDocument>
#include <memory>

struct PaginaEditorSolta {
    std::unique_ptr<QTextDocument> documento = PaginaEditor::NovoDocumento();
    PaginaEditor ed{nullptr, documento.get(), QImage(25, 21, QImage::Format_RGB32), QImage(25, 21, QImage::Format_RGB32),
                    Qt::gray};
};
