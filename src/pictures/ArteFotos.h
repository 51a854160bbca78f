// The picture workshop's own artwork, drawn in code: the default photo sheet and the
// legends of the dice-face editor's buttons.
#pragma once
#include "runtime/Padroes.h"
#include <QImage>

// 296 x 138, 16 greys: 24 portraits of 37 x 46, eight across and three down.
QImage FolhaPadrao();
// The default sheet, kept ready-drawn in the program's resources.
const ArteGuardada& ArteFolhaPadrao();
// 44 x 41: for each of the three face buttons (shift across, shift down, mirror), the arrow
// of a plain press and then the arrow of a press with Shift; rows 15 pixels apart.
QImage LegendaDeslocamentos();
// 44 x 11: the arrow pointer and the cross-hair.
QImage LegendaPonteiro();
