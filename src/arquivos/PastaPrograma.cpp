// The program's folder: beside the executable when that folder is writable, otherwise a folder of
// the user's own, filled at first start from the installed data folder.
#include "arquivos/PastaPrograma.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

QString ComBarra(const QString& pasta)
{
    return pasta.endsWith(u'/') ? pasta : pasta + u'/';
}

// Copies every file under `origem` into `destino`, keeping the subfolders; a file that cannot
// be copied is left out, so the program still starts without it.
void CopiaArvore(const QString& origem, const QString& destino)
{
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString alvo = destino + QDir(origem).relativeFilePath(arquivo);
        QDir().mkpath(QFileInfo(alvo).path());
        QFile::copy(arquivo, alvo);
    }
}

} // namespace

bool PastaGravavel(const QString& pasta)
{
    return ::access(QFile::encodeName(pasta).constData(), W_OK) == 0;
}

QString PastaDoUsuario()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return ComBarra(base) + QStringLiteral("quelar/");
}

QString PastaDadosInstalados(const QString& dirExecutavel)
{
    return QDir::cleanPath(dirExecutavel + QStringLiteral("../share/quelar")) + u'/';
}

QString PastaPrograma(const QString& dirExecutavel, const std::function<bool(const QString&)>& gravavel)
{
    if (gravavel(dirExecutavel))
        return dirExecutavel;
    const QString usuario = PastaDoUsuario();
    if (!QFileInfo::exists(usuario) && QDir().mkpath(usuario)) {
        const QString dados = PastaDadosInstalados(dirExecutavel);
        // The sample library is served from the installed folder, never copied.
        for (const QFileInfo& f : QDir(dados).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), usuario + f.fileName());
        CopiaArvore(dados + QStringLiteral("exemplos/"), usuario + QStringLiteral("exemplos/"));
    }
    return usuario;
}
