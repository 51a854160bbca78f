// The web engine's plugin: the only code that links Qt WebEngine, loaded with the first browser.
#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget* quelar_nova_vista(QWidget* pai)
{
    return new QWebEngineView(pai);
}
