// The key file and the sealed state.
#include "web/Selo.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>

namespace {

constexpr qsizetype TamanhoChave = 32;
constexpr qsizetype TamanhoSelo = 16;
// Far above any game's state; what decompresses past it is refused before it is made.
constexpr qsizetype MaximoAberto = 64 * 1024;

QByteArray Assinatura(const QByteArray& dados, const QByteArray& chave)
{
    return QMessageAuthenticationCode::hash(dados, chave, QCryptographicHash::Sha256).left(TamanhoSelo);
}

constexpr auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QString LeChave(const QString& caminho, QByteArray& chave)
{
    struct stat info {};
    if (::stat(QFile::encodeName(caminho).constData(), &info) != 0)
        return QStringLiteral("não consegui ler a chave %1").arg(caminho);
    if (info.st_mode & (S_IRWXG | S_IRWXO))
        return QStringLiteral("a chave %1 pode ser lida por outros (use chmod 600)").arg(caminho);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("não consegui ler a chave %1").arg(caminho);
    chave = arquivo.read(TamanhoChave + 1);
    if (chave.size() != TamanhoChave)
        return QStringLiteral("a chave %1 não tem %2 bytes").arg(caminho).arg(TamanhoChave);
    return {};
}

// Written under a name of its own and linked into place: link() never replaces a file, so the
// first process to finish wins and the others read its key.
void CriaChave(const QString& caminho)
{
    const QByteArray destino = QFile::encodeName(caminho);
    const QByteArray temporario = destino + ".tmp" + QByteArray::number(::getpid());
    const int fd = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return;
    QByteArray chave(TamanhoChave, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(chave.data()), TamanhoChave / 4);
    const bool escrito = ::write(fd, chave.constData(), size_t(chave.size())) == chave.size();
    ::fsync(fd);
    ::close(fd);
    if (escrito)
        (void)::link(temporario.constData(), destino.constData());
    ::unlink(temporario.constData());
}

} // namespace

ChaveLida CarregaOuCriaChave(const QString& caminho)
{
    if (!QFileInfo::exists(caminho)) {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        CriaChave(caminho);
    }
    ChaveLida lida;
    lida.erro = LeChave(caminho, lida.chave);
    return lida;
}

QString CaminhoChavePadrao()
{
    QString pasta = qEnvironmentVariable("STATE_DIRECTORY").section(u':', 0, 0);
    if (pasta.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
        pasta = (xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/state") : xdg) + QStringLiteral("/quelar-web");
    }
    return pasta + QStringLiteral("/chave");
}

namespace {

// States are compressed as zstd frames: at level 1 a state comes out smaller than zlib
// made it at level 3, in a third of the time, and opens in half of it. Each thread keeps its
// contexts, which cost more to make than a state does to compress.
struct ContextosZstd {
    std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> comprime{ZSTD_createCCtx(), ZSTD_freeCCtx};
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> descomprime{ZSTD_createDCtx(), ZSTD_freeDCtx};
};
ContextosZstd& Contextos()
{
    thread_local ContextosZstd contextos;
    return contextos;
}

QByteArray Comprime(const QByteArray& dados)
{
    QByteArray saida(qsizetype(ZSTD_compressBound(size_t(dados.size()))), Qt::Uninitialized);
    const size_t feito = ZSTD_compressCCtx(Contextos().comprime.get(), saida.data(), size_t(saida.size()), dados.constData(),
                                           size_t(dados.size()), 1);
    if (ZSTD_isError(feito))
        return qCompress(dados); // memory refused: the older format opens too
    saida.resize(qsizetype(feito));
    return saida;
}

bool EhZstd(const QByteArray& comprimido)
{
    return comprimido.size() >= 4 && qFromLittleEndian<quint32>(comprimido.constData()) == ZSTD_MAGICNUMBER;
}

} // namespace

std::optional<QByteArray> Descomprime(const QByteArray& comprimido)
{
    if (EhZstd(comprimido)) {
        // The frame says its size first: what would open past the bound is not opened.
        const unsigned long long tamanho = ZSTD_getFrameContentSize(comprimido.constData(), size_t(comprimido.size()));
        if (tamanho == ZSTD_CONTENTSIZE_UNKNOWN || tamanho == ZSTD_CONTENTSIZE_ERROR || tamanho == 0 || tamanho > MaximoAberto)
            return std::nullopt;
        QByteArray aberto(qsizetype(tamanho), Qt::Uninitialized);
        const size_t feito = ZSTD_decompressDCtx(Contextos().descomprime.get(), aberto.data(), size_t(aberto.size()),
                                                 comprimido.constData(), size_t(comprimido.size()));
        if (ZSTD_isError(feito) || feito != tamanho)
            return std::nullopt;
        return aberto;
    }
    // A state sealed before zstd: qCompress's format, its size first, big-endian.
    if (comprimido.size() <= 4)
        return std::nullopt;
    if (qFromBigEndian<quint32>(comprimido.constData()) > MaximoAberto)
        return std::nullopt;
    QByteArray aberto = qUncompress(comprimido);
    if (aberto.isEmpty())
        return std::nullopt;
    return aberto;
}

QString Sela(const QByteArray& dados, const QByteArray& chave)
{
    const QByteArray comprimido = Comprime(dados);
    return QString::fromLatin1((Assinatura(comprimido, chave) + comprimido).toBase64(Base64Url));
}

std::optional<QByteArray> AbreSelo(const QString& texto, const QByteArray& chave)
{
    if (texto.size() > 4 * MaximoAberto)
        return std::nullopt;
    const auto lido = QByteArray::fromBase64Encoding(texto.toLatin1(), Base64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!lido || lido.decoded.size() <= TamanhoSelo)
        return std::nullopt;
    const QByteArray comprimido = lido.decoded.mid(TamanhoSelo);
    const QByteArray selo = lido.decoded.left(TamanhoSelo);
    // Compared in constant time: a forger learns nothing from how long a refusal takes.
    const QByteArray certo = Assinatura(comprimido, chave);
    unsigned char diferenca = 0;
    for (qsizetype i = 0; i < TamanhoSelo; ++i)
        diferenca |= static_cast<unsigned char>(certo[i] ^ selo[i]);
    if (diferenca != 0)
        return std::nullopt;
    return Descomprime(comprimido);
}
