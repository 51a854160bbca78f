// The editor page on its own, over a document of its own, as the editor's tests make it.
#pragma once
#include "editor/janelas/AbaEditor.h"
#include <QImage>
#include <QTextDocument>
#include <memory>

struct AbaEditorSolta {
    std::unique_ptr<QTextDocument> documento = AbaEditor::NovoDocumento();
    AbaEditor ed{nullptr, documento.get(), QImage(25, 21, QImage::Format_RGB32), QImage(25, 21, QImage::Format_RGB32), Qt::gray};
};
