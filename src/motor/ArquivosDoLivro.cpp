// Files a book names, read only when they are regular files within their bounds.
#include "motor/ArquivosDoLivro.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's real path when it lies inside `pasta`; empty when it does not or does not exist.
QString CaminhoDentro(const QString& caminho, const QString& pasta)
{
    const QString real = QFileInfo(caminho).canonicalFilePath();
    QString dentro = QFileInfo(pasta).canonicalFilePath();
    if (real.isEmpty() || dentro.isEmpty())
        return {};
    if (!dentro.endsWith(u'/'))
        dentro += u'/';
    return real.startsWith(dentro) ? real : QString();
}

// Reads what the open file holds, up to `tamanho` bytes; nothing on a read error.
std::optional<QByteArray> LeAte(int fd, qint64 tamanho)
{
    QByteArray bytes(qsizetype(tamanho), Qt::Uninitialized);
    qsizetype lidos = 0;
    while (lidos < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + lidos, size_t(bytes.size() - lidos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break; // the file shrank since it was measured
        lidos += n;
    }
    bytes.truncate(lidos);
    return bytes;
}

} // namespace

std::optional<QByteArray> LeArquivoDoLivro(const QString& caminho, qint64 maximo, const QString& pasta)
{
    // The confined path is opened as resolved, without following a link put there since.
    const QString aAbrir = pasta.isEmpty() ? caminho : CaminhoDentro(caminho, pasta);
    if (aAbrir.isEmpty())
        return std::nullopt;
    // Non-blocking, so a FIFO without a writer opens at once and is refused below.
    const int fd = ::open(QFile::encodeName(aAbrir).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | (pasta.isEmpty() ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maximo)
        bytes = LeAte(fd, info.st_size);
    ::close(fd);
    return bytes;
}
