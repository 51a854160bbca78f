// The sealed state and the key file.
#include "web/Selo.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(SeloWeb, AbreSoOQueFoiSeladoComAMesmaChave)
{
    const QByteArray chave(32, 'a'), dados("o estado do jogo");
    const QString selado = Sela(dados, chave);
    EXPECT_EQ(AbreSelo(selado, chave), dados);
    EXPECT_FALSE(AbreSelo(selado, QByteArray(32, 'b')));
    for (qsizetype i : {qsizetype(0), selado.size() / 2, selado.size() - 1}) {
        QString danificado = selado;
        danificado[i] = danificado[i] == u'A' ? u'B' : u'A';
        EXPECT_FALSE(AbreSelo(danificado, chave)) << i;
    }
    EXPECT_FALSE(AbreSelo(QString(), chave));
    EXPECT_FALSE(AbreSelo(QStringLiteral("***"), chave));
}

TEST(SeloWeb, ChaveFeitaNoPrimeiroInicioSoParaODono)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("estado/chave"));
    const ChaveLida primeira = CarregaOuCriaChave(caminho);
    ASSERT_TRUE(primeira.erro.isEmpty()) << qPrintable(primeira.erro);
    EXPECT_EQ(primeira.chave.size(), 32);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(caminho).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(CarregaOuCriaChave(caminho).chave, primeira.chave);

    ::chmod(QFile::encodeName(caminho).constData(), 0644);
    EXPECT_FALSE(CarregaOuCriaChave(caminho).erro.isEmpty());
}
