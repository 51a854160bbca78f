// The yardstick for the program's launch: a bare Qt Widgets window of the same size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget janela;
    janela.resize(790, 483);
    janela.show();
    return app.exec();
}
