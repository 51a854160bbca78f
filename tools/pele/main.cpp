// quelar-pele: the program's artwork drawn at build time.
//   quelar-pele arte PASTA     the window's big pictures as PASTA/NOME.img, and PASTA/arte.qrc
//                              naming them, so the program reads them instead of drawing them
//   quelar-pele icones PASTA   the desktop icon, PASTA/NxN/apps/quelar.png from 16 to 256 pixels
#include "arte/Pele.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

bool NaoGravou(const QString& caminho)
{
    std::fprintf(stderr, "quelar-pele: nao consegui gravar %s\n", qPrintable(caminho));
    return false;
}

bool Grava(const QImage& imagem, const QString& caminho)
{
    return (QDir().mkpath(QFileInfo(caminho).path()) && imagem.save(caminho, "PNG")) || NaoGravou(caminho);
}

bool GravaArte(const QString& pasta)
{
    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/arte\">\n";
    for (const ArteGuardada& a : ArtesGuardadas()) {
        const QString nome = QLatin1String(a.nome) + QStringLiteral(".img");
        // Bare pixels: the program reads them at every start, the disk is cheap. Each is a
        // whole number of words long, so every one starts aligned in the resources.
        QFile crua(pasta + nome);
        const QByteArray dados = ImagemCrua(a.desenha());
        if (!QDir().mkpath(pasta) || !crua.open(QIODevice::WriteOnly) || crua.write(dados) != dados.size())
            return NaoGravou(crua.fileName());
        qrc += "    <file>" + nome.toUtf8() + "</file>\n";
    }
    qrc += "  </qresource>\n</RCC>\n";
    QFile arquivo(pasta + QStringLiteral("arte.qrc"));
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(qrc) == qrc.size();
}

bool GravaIcones(const QString& pasta)
{
    for (int lado : {16, 22, 24, 32, 48, 64, 128, 256})
        if (!Grava(IconePrograma(lado), pasta + QStringLiteral("%1x%1/apps/quelar.png").arg(lado)))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("arte") && args[1] != QLatin1String("icones"))) {
        std::fputs("uso: quelar-pele arte|icones PASTA\n", stderr);
        return 2;
    }
    const QString pasta = args[2] + u'/';
    return (args[1] == QLatin1String("arte") ? GravaArte(pasta) : GravaIcones(pasta)) ? 0 : 1;
}
