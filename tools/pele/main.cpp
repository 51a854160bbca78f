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

// The file's bytes put there unless they are there already, so the build's later steps (the
// resources' compile, ~7 s) run only when the artwork itself changed; `mudou` notes a write.
bool GravaSeMudou(const QString& caminho, const QByteArray& dados, bool& mudou)
{
    QFile antigo(caminho);
    if (antigo.open(QIODevice::ReadOnly) && antigo.size() == dados.size() && antigo.readAll() == dados)
        return true;
    antigo.close();
    QFile arquivo(caminho);
    if (!QDir().mkpath(QFileInfo(caminho).path()) || !arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size())
        return NaoGravou(caminho);
    mudou = true;
    return true;
}

bool GravaArte(const QString& pasta)
{
    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/arte\">\n";
    bool mudou = false;
    for (const ArteGuardada& a : ArtesGuardadas()) {
        const QString nome = QLatin1String(a.nome) + QStringLiteral(".img");
        // Bare pixels: the program reads them at every start, the disk is cheap. Each is a
        // whole number of words long, so every one starts aligned in the resources.
        if (!GravaSeMudou(pasta + nome, ImagemCrua(a.desenha()), mudou))
            return false;
        qrc += "    <file>" + nome.toUtf8() + "</file>\n";
    }
    qrc += "  </qresource>\n</RCC>\n";
    // The resources' compile waits on the list alone: it is written again whenever a picture was.
    const QString lista = pasta + QStringLiteral("arte.qrc");
    if (mudou)
        QFile::remove(lista);
    return GravaSeMudou(lista, qrc, mudou);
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
