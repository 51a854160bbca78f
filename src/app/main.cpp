// The program's entry point: the application, its main window and its event loop.
#include "workspace/janelas/TForm1.h"
#include <QApplication>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The embedded browser's sandbox refuses to run as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TForm1::TituloDaAplicacao();
    TForm1 janela;
    janela.show();
    return app.exec();
}
