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
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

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

// qCompress's format (the size, big-endian, then a zlib stream), which qUncompress reads, with a
// window and hash sized for a state of a few kilobytes: zlib's defaults set up and clear a
// quarter of a megabyte for each call. Level 1 makes a state a sixth longer than level 3 in 0.6 of
// its time, and a fifth longer than level 6 in a quarter: the seal was a fifth of a click.
QByteArray Comprime(const QByteArray& dados)
{
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 12, 4, Z_DEFAULT_STRATEGY) != Z_OK)
        return qCompress(dados, 6);
    QByteArray saida(4 + qsizetype(deflateBound(&z, uLong(dados.size()))), Qt::Uninitialized);
    qToBigEndian(quint32(dados.size()), saida.data());
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data() + 4);
    z.avail_out = uInt(saida.size() - 4);
    const bool feito = deflate(&z, Z_FINISH) == Z_STREAM_END;
    saida.resize(4 + qsizetype(z.total_out));
    deflateEnd(&z);
    return feito ? saida : qCompress(dados, 6);
}

} // namespace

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
    if (!lido || lido.decoded.size() <= TamanhoSelo + 4)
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
    // qCompress puts the size it will make first, big-endian.
    const auto* c = reinterpret_cast<const uchar*>(comprimido.constData());
    const quint32 tamanho = (quint32(c[0]) << 24) | (quint32(c[1]) << 16) | (quint32(c[2]) << 8) | c[3];
    if (tamanho > MaximoAberto)
        return std::nullopt;
    QByteArray aberto = qUncompress(comprimido);
    if (aberto.isEmpty())
        return std::nullopt;
    return aberto;
}
