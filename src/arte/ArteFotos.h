// The picture workshop's own artwork, drawn in code: the legends of the dice-face editor's
// buttons.
#pragma once
#include <QImage>

// 44 x 41: for each of the three face buttons (shift across, shift down, mirror), the arrow
// of a plain press and then the arrow of a press with Shift; rows 15 pixels apart.
QImage LegendaDeslocamentos();
// 44 x 11: the arrow pointer and the cross-hair.
QImage LegendaPonteiro();
