// The program's entry point: the application, its main window and its event loop.
#include "arquivos/PastaPrograma.h"
#include "principal/Arranque.h"
#include "principal/ChaveiroDoSistema.h"
#include "principal/JanelaPrincipal.h"
#include <QApplication>
#include <cstdio>
#include <unistd.h>

namespace {

// Reads the command line before any window exists, so --help and --version work without a
// display; Qt's texts in the help are Portuguese too. Ends the program when it has answered.
OpcoesPrograma Opcoes(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUELAR_VERSAO));
    InstalaTraducaoQt();
    const OpcoesPrograma opcoes = LeOpcoesPrograma(app.arguments());
    if (!opcoes.erro.isEmpty()) {
        std::fprintf(stderr, "quelar: %s\n\n%s", qPrintable(opcoes.erro), qPrintable(AjudaPrograma()));
        std::exit(2);
    }
    if (opcoes.ajuda || opcoes.versao) {
        std::fputs(qPrintable(opcoes.ajuda ? AjudaPrograma() : QStringLiteral("quelar %1\n").arg(QLatin1String(QUELAR_VERSAO))),
                   stdout);
        std::exit(0);
    }
    return opcoes;
}

} // namespace

int main(int argc, char** argv)
{
    const OpcoesPrograma opcoes = argc > 1 ? Opcoes(argc, argv) : OpcoesPrograma{};
    // The embedded browser's sandbox refuses to run as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    JanelaPrincipal::TituloDaAplicacao();
    InstalaTraducaoQt();
    JanelaPrincipal janela(PastaPrograma(QCoreApplication::applicationDirPath() + u'/'), nullptr,
                           std::make_unique<ChaveiroDoSistema>());
    AplicaOpcoes(opcoes, janela);
    janela.show();
    janela.OfereceCopias();
    return app.exec();
}
