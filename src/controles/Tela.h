// Windows the program opens are placed inside the screen they open on.
#pragma once
#include <QMargins>
#include <QRect>

class QWidget;

// Where a window of the size of `janela` goes: centred on `centro`, shrunk to fit and moved
// inside `disponivel` with its frame (`moldura`) and all.
QRect DentroDaTela(QRect janela, QPoint centro, QRect disponivel, QMargins moldura);
// Sizes and places the top-level `janela` inside the available area of the screen `perto` is
// on, centred on `perto`'s window.
void CabeNaTela(QWidget* janela, const QWidget* perto);

// The width a framed window needs to show its whole title, as the title bar writes it (the
// program's name after it), beside the bar's icon and buttons.
int LarguraDoTitulo(const QWidget* janela);
