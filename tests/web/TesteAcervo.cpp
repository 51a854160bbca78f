// The web reader's library sees a catalogue or a book replaced on disk at its next reading, even
// when the new file has the old one's size and time, as a publishing that swaps them in leaves.
#include "web/Acervo.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

bool Grava(const QString& caminho, const QByteArray& bytes, const QDateTime& quando)
{
    QDir().mkpath(caminho.section(u'/', 0, -2));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return f.open(QIODevice::ReadWrite) && f.setFileTime(quando, QFileDevice::FileModificationTime);
}

// Puts `nova` at `destino` by a rename, as the server does.
bool Troca(const QString& nova, const QString& destino)
{
    return std::rename(QFile::encodeName(nova).constData(), QFile::encodeName(destino).constData()) == 0;
}

} // namespace

TEST(Acervo, VeCatalogoELivroTrocadosComMesmoTamanhoEHora)
{
    QTemporaryDir raiz;
    const QString vorpek = raiz.filePath(QStringLiteral("vorpek/"));
    const QDateTime quando = QDateTime::currentDateTime().addSecs(-60);
    ASSERT_TRUE(Grava(vorpek + QStringLiteral("avents.txt"), "Biblioteca\r\n Ilha A:livros/ilha/ilha\r\n", quando));
    ASSERT_TRUE(Grava(vorpek + QStringLiteral("livros/ilha/ilha.inf"), "ilha.txt\r\n", quando));
    ASSERT_TRUE(Grava(vorpek + QStringLiteral("livros/ilha/ilha.txt"), "@000\r\nA\r\n@FIM\r\n", quando));
    Acervo acervo(raiz.path());
    const std::optional<LivroDoAcervo> antes = acervo.Livro(QStringLiteral("livros/ilha/ilha"));
    ASSERT_TRUE(antes);
    EXPECT_EQ(antes->titulo, QStringLiteral("Ilha A"));
    const QByteArray geracaoCatalogo = acervo.Catalogo()->geracao;

    ASSERT_TRUE(Grava(vorpek + QStringLiteral("avents.novo"), "Biblioteca\r\n Ilha B:livros/ilha/ilha\r\n", quando));
    ASSERT_TRUE(Troca(vorpek + QStringLiteral("avents.novo"), vorpek + QStringLiteral("avents.txt")));
    ASSERT_TRUE(Grava(vorpek + QStringLiteral("livros/.nova/ilha.inf"), "ilha.txt\r\n", quando));
    ASSERT_TRUE(Grava(vorpek + QStringLiteral("livros/.nova/ilha.txt"), "@000\r\nB\r\n@FIM\r\n", quando));
    ASSERT_TRUE(QDir(vorpek + QStringLiteral("livros/ilha")).removeRecursively());
    ASSERT_TRUE(Troca(vorpek + QStringLiteral("livros/.nova"), vorpek + QStringLiteral("livros/ilha")));

    EXPECT_NE(acervo.Catalogo()->geracao, geracaoCatalogo);
    const std::optional<LivroDoAcervo> depois = acervo.Livro(QStringLiteral("livros/ilha/ilha"));
    ASSERT_TRUE(depois);
    EXPECT_EQ(depois->titulo, QStringLiteral("Ilha B"));
    EXPECT_EQ(depois->bytes, "@000\r\nB\r\n@FIM\r\n");
    EXPECT_NE(depois->impressao, antes->impressao);
    EXPECT_NE(depois->geracao, antes->geracao);
    // Nothing changed: the same reading, kept.
    EXPECT_EQ(acervo.Catalogo(), acervo.Catalogo());
}
