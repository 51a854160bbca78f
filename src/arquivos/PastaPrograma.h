// The program's folder: beside the executable when that folder is writable, otherwise a folder of
// the user's own, filled at first start from the installed data folder.
#pragma once
#include <QString>
#include <functional>

// Whether the program may create and change files in `pasta`.
bool PastaGravavel(const QString& pasta);

// The user's folder for an installed program: $XDG_DATA_HOME/quelar/ (~/.local/share/quelar/).
QString PastaDoUsuario();

// The folder the installed e-book and sample books are read from: ../share/quelar/ beside the
// folder of the executable.
QString PastaDadosInstalados(const QString& dirExecutavel);

// The program's folder for an executable in `dirExecutavel` (ending in a separator): that very
// folder when `gravavel` says so, exactly as a program run from its build folder; otherwise the
// user's folder, created with a copy of the installed e-book and samples when it does not exist.
QString PastaPrograma(const QString& dirExecutavel, const std::function<bool(const QString&)>& gravavel = PastaGravavel);
