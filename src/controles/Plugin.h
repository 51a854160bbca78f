// The program's plugins: code whose libraries would cost every start their loading, loaded with
// their first use instead.
#pragma once
#include <QFunctionPointer>
#include <QString>

// The function `simbolo` of the plugin `nome`, or null when the plugin cannot be loaded. The
// plugin lies beside the program (its build folder), in ../lib/quelar when installed, or one
// folder up for the tests and benchmarks built in folders of their own; once loaded it stays.
QFunctionPointer FuncaoDePlugin(const QString& nome, const char* simbolo);
