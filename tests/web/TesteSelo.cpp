// The sealed state and the key file.
#include "web/Selo.h"
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zstd.h>

namespace {

// Compressed bytes sealed as the server seals them.
QString SelaComprimido(const QByteArray& comprimido, const QByteArray& chave)
{
    // The seal is the first 16 bytes of an HMAC-SHA256 of the compressed bytes under the key, so
    // the tests can seal any payload, including ones Sela itself would never produce.
    const QByteArray selo = QMessageAuthenticationCode::hash(comprimido, chave, QCryptographicHash::Sha256).left(16);
    // The seal goes before the payload, and the whole is URL-safe base64 without padding; the test
    // below strips it again with mid(16).
    return QString::fromLatin1((selo + comprimido).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray Zstd(const QByteArray& dados)
{
    // ZSTD_compressBound gives the worst-case output size, so one compress call at level 1 always
    // has room, and the resize then trims to the bytes actually written.
    QByteArray saida(qsizetype(ZSTD_compressBound(size_t(dados.size()))), Qt::Uninitialized);
    saida.resize(qsizetype(ZSTD_compress(saida.data(), size_t(saida.size()), dados.constData(), size_t(dados.size()), 1)));
    return saida;
}

} // namespace

TEST(SeloWeb, AbreSoOQueFoiSeladoComAMesmaChave)
{
    const QByteArray chave(32, 'a'), dados("o estado do jogo");
    const QString selado = Sela(dados, chave);
    EXPECT_EQ(AbreSelo(selado, chave), dados);
    EXPECT_FALSE(AbreSelo(selado, QByteArray(32, 'b')));
    // The first, middle and last characters are damaged in turn, and swapping 'A' and 'B'
    // guarantees each one really changes; any change to the seal or the payload must make the
    // state refuse to open.
    for (qsizetype i : {qsizetype(0), selado.size() / 2, selado.size() - 1}) {
        QString danificado = selado;
        danificado[i] = danificado[i] == u'A' ? u'B' : u'A';
        EXPECT_FALSE(AbreSelo(danificado, chave)) << i;
    }
    // An empty string and text that is not base64 are both refused rather than opened as nothing.
    EXPECT_FALSE(AbreSelo(QString(), chave));
    EXPECT_FALSE(AbreSelo(QStringLiteral("***"), chave));
}

// States are compressed by zstd; a state sealed before, by qCompress, still opens, so a reader's
// game outlives the upgrade. Neither opens past 64 KiB, whatever its header says.
TEST(SeloWeb, DoisFormatosEUmLimite)
{
    const QByteArray chave(32, 'a'), dados = QByteArray("o estado do jogo ").repeated(300);
    const auto aberto = [&](const QString& selado) { return AbreSelo(selado, chave); };
    // Decoding and dropping the 16-byte seal exposes exactly what Sela compressed.
    const QByteArray novo = QByteArray::fromBase64(Sela(dados, chave).toLatin1(), QByteArray::Base64UrlEncoding).mid(16);
    EXPECT_EQ(qFromLittleEndian<quint32>(novo.constData()), ZSTD_MAGICNUMBER);
    // 300 copies of the 17-byte phrase are 5100 bytes, so the zstd frame must come in under 510.
    EXPECT_LT(novo.size(), dados.size() / 10);
    EXPECT_EQ(aberto(SelaComprimido(qCompress(dados), chave)), dados);
    EXPECT_EQ(aberto(SelaComprimido(Zstd(dados), chave)), dados);

    // 65537 bytes, one past the 64 KiB bound.
    const QByteArray grande(64 * 1024 + 1, 'x');
    QByteArray semTamanho(qsizetype(ZSTD_compressBound(16)), Qt::Uninitialized);
    {
        // A frame that does not say its size.
        ZSTD_CCtx* c = ZSTD_createCCtx();
        // With the content-size flag off, the frame header omits the decompressed size.
        ZSTD_CCtx_setParameter(c, ZSTD_c_contentSizeFlag, 0);
        semTamanho.resize(qsizetype(ZSTD_compress2(c, semTamanho.data(), size_t(semTamanho.size()), "o estado", 8)));
        ZSTD_freeCCtx(c);
    }
    QByteArray mentiroso = Zstd(dados); // says one size, holds another
    // Chopping the last 4 bytes leaves a header that still declares the full size over truncated
    // content.
    mentiroso.chop(4);
    const QByteArray recusados[] = {Zstd(grande),       qCompress(grande),  semTamanho,
                                    mentiroso,          Zstd(QByteArray()), QByteArray("\x28\xb5\x2f\xfd", 4),
                                    QByteArray(3, '\0')};
    for (const QByteArray& comprimido : recusados) {
        SCOPED_TRACE(comprimido.toHex().left(40).toStdString());
        EXPECT_FALSE(aberto(SelaComprimido(comprimido, chave)));
        // Descomprime refuses the same inputs directly, not only through the seal.
        EXPECT_FALSE(Descomprime(comprimido));
    }
}

TEST(SeloWeb, ChaveFeitaNoPrimeiroInicioSoParaODono)
{
    QTemporaryDir pasta;
    // The "estado" folder does not exist yet, so the first call must create it as well as the key.
    const QString caminho = pasta.filePath(QStringLiteral("estado/chave"));
    const ChaveLida primeira = CarregaOuCriaChave(caminho);
    ASSERT_TRUE(primeira.erro.isEmpty()) << qPrintable(primeira.erro);
    EXPECT_EQ(primeira.chave.size(), 32);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(caminho).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A second call reads the same key back instead of making a new one.
    EXPECT_EQ(CarregaOuCriaChave(caminho).chave, primeira.chave);

    ::chmod(QFile::encodeName(caminho).constData(), 0644);
    // Once others can read the key file, loading it reports an error.
    EXPECT_FALSE(CarregaOuCriaChave(caminho).erro.isEmpty());
}
