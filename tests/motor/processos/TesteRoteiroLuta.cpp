// The play tool runs a fight from its command line and prints the state.
#include "motor/ArquivoLivro.h"
#include "motor/LivroDeLuta.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Writes the fight book as Windows-1252 with CR LF, plays choice 2 three times with draws 2, 1, 1,
// and saves with "grava". It expects page 10, the opponent's force at 0, three draws, the summed
// pauses, Label4 set to 6, and a saved game of 65 CR LF lines.
TEST(RoteiroLuta, NumeradoPeloRoteiro)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QFile livro(pasta.filePath("livro.txt"));
    ASSERT_TRUE(livro.open(QIODevice::WriteOnly));
    // join leaves no break after the last line, so one "\r\n" is added.
    livro.write(ParaWindows1252(LivroDeLuta("/*<std1>").join("\r\n") + "\r\n"));
    livro.close();

    QProcess roteiro;
    roteiro.start(QStringLiteral(QUELAR_ROTEIRO),
                  {livro.fileName(), "--sorteios", "2,1,1", "rodar", "abrir", "escolha:2", "escolha:2", "escolha:2", "grava"});
    ASSERT_TRUE(roteiro.waitForFinished(30000));
    ASSERT_EQ(roteiro.exitCode(), 0) << roteiro.readAllStandardError().constData();
    const QJsonObject saida = QJsonDocument::fromJson(roteiro.readAllStandardOutput()).object();
    EXPECT_EQ(saida["Pagina"].toInt(), 10);
    EXPECT_EQ(saida["ForcaOgro"].toArray()[0].toInt(), 0);
    EXPECT_EQ(saida["sorteios"].toInt(), 3);
    // Rolls of 7, 6 and 6 face changes, each between two pauses of 350 ms.
    EXPECT_EQ(saida["pausas_ms"].toInt(), 6 * 350 + 408 + 336 + 336);
    EXPECT_EQ(saida["variaveis"].toObject()["Label4"].toString(), QStringLiteral("6"));
    EXPECT_TRUE(saida["erro"].isNull());
    QFile salvo(pasta.filePath("jogo.rec"));
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    // The saved game is checked only by its count of CR LF pairs.
    EXPECT_EQ(salvo.readAll().count("\r\n"), 65);
}
