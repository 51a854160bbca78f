// The play tool's named games open exactly where they were saved: on the sample's page 3, whose
// random jump is not drawn again, with the same JSON.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QJsonObject Joga(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QUELAR_ROTEIRO), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The game's part of the output: what the world recorded (sounds played and closed, the draws
// counted) belongs to the run, not to the game.
QJsonObject DoJogo(QJsonObject o)
{
    for (const char* chave : {"sons", "navegacoes", "pausas_ms", "sorteios"})
        o.remove(QLatin1String(chave));
    return o;
}

} // namespace

TEST(RoteiroSalvoExato, PaginaDoSaltoAleatorioAbreIgual)
{
    QTemporaryDir dir;
    const QDir origem(QStringLiteral(QUELAR_FIXTURES "/../assets/exemplos/caverna"));
    for (const QString& nome : origem.entryList(QDir::Files))
        QFile::copy(origem.filePath(nome), dir.filePath(nome));
    const QString livro = dir.filePath(QStringLiteral("caverna.txt"));
    const QStringList ate3{livro, "rodar", "abrir", "escolha:1", "escolha:1"};

    int vezes = 0;
    for (int semente = 1; vezes < 8; ++semente) {
        ASSERT_LT(semente, 100);
        const QJsonObject salvo = Joga(QStringList{"--semente", QString::number(semente)} + ate3 + QStringList{"salva:Salão"});
        if (salvo["Pagina"].toInt() != 3)
            continue;
        ++vezes;
        ASSERT_TRUE(salvo["erro"].isNull());
        // Opened by a run whose draws differ, and by the same run a step further on.
        const QJsonObject outro = Joga({"--semente", QString::number(semente + 1000), livro, "rodar", "abrir", "carrega:Salão"});
        const QJsonObject mesmo = Joga(QStringList{"--semente", QString::number(semente)} + ate3 +
                                       QStringList{"salva:Salão", "escolha:2", "carrega:Salão"});
        for (const QJsonObject& aberto : {outro, mesmo}) {
            EXPECT_EQ(aberto["Pagina"].toInt(), 3) << semente;
            EXPECT_EQ(DoJogo(aberto), DoJogo(salvo)) << semente;
        }
    }
}
