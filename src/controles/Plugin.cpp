// The program's plugins: code whose libraries would cost every start their loading, loaded with
// their first use instead.
#include "controles/Plugin.h"
#include <QCoreApplication>
#include <QLibrary>

QFunctionPointer FuncaoDePlugin(const QString& nome, const char* simbolo)
{
    const QString aqui = QCoreApplication::applicationDirPath();
    for (const QString& pasta : {aqui, aqui + QStringLiteral("/../lib/quelar"), aqui + QStringLiteral("/..")})
        if (QFunctionPointer f = QLibrary(pasta + u'/' + nome).resolve(simbolo))
            return f;
    return nullptr;
}
