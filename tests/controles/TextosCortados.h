// Finds the words a person would see cut: every text of a window or page that needs more room
// than its widget gives it.
#pragma once
#include <QStringList>

class QWidget;

// Each visible label, button, header section, list or tree entry and menu entry of `raiz` and
// its children, and the title of every window among them, whose text does not fit: one line
// each, "what: text (needs N, has M)". Empty when every text fits.
QStringList TextosCortados(QWidget* raiz);
