// quelar-verifica from outside: its lines, its exit status, its usage errors.
#include "bancada/ComandoVerifica.h"
#include "motor/FixtureLivro.h"
#include "publicacao/LeitorPacote.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Encodes each line to Windows-1252 and ends it with CR LF, as a book file is stored; every call
// with the same folder overwrites the same livro.txt.
QString Grava(const QTemporaryDir& dir, const QStringList& linhas)
{
    const QString caminho = dir.filePath(QStringLiteral("livro.txt"));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& linha : linhas)
        f.write(ParaWindows1252(linha) + "\r\n");
    return caminho;
}

const QString Aventura = QStringLiteral(QUELAR_FIXTURES "/../assets/exemplos/caverna/caverna.txt");

} // namespace

TEST(ComandoVerifica, UmaLinhaPorProblemaEStatus1ComErro)
{
    QTemporaryDir dir;
    const QString livro = Grava(
        dir, {"@000", "Página <xyz=1> inicial", "/Ir :7", "", "@005", "Ninguém chega", "/Volta :0", "", "@FIM"});
    const Execucao e = Roda({livro});
    // One error among the findings is enough for status 1; warnings alone leave 0, as the next
    // test shows.
    EXPECT_EQ(e.status, 1) << e.erros.toStdString();
    // Findings come out in line order, each as book:line: level: message.
    EXPECT_EQ(e.saida, livro + ":2: aviso: a tag <xyz=1> não existe e não faz nada\n" + livro +
                           ":3: erro: a escolha leva à página 7, que não existe\n" + livro +
                           ":5: aviso: a página 5 não é alcançada a partir da página 0\n");
}

TEST(ComandoVerifica, AventuraDeExemploLimpaEUsoErrado)
{
    const Execucao limpa = Roda({Aventura});
    EXPECT_EQ(limpa.status, 0) << limpa.erros.toStdString();
    EXPECT_EQ(limpa.saida, QString());

    QTemporaryDir dir;
    // Page 3 is never reached, which is only a warning, so the status stays 0.
    const QString soAvisos = Grava(dir, {"@000", "x", "/Ir :0", "", "@003", "y", "/v :0", "", "@FIM"});
    EXPECT_EQ(Roda({soAvisos}).status, 0);

    // No book, an unknown option, and a book that does not exist are each a usage error.
    for (const QStringList& args : {QStringList{}, QStringList{"--xyz", Aventura}, QStringList{dir.filePath("nada.txt")}})
        EXPECT_EQ(Roda(args).status, 2) << args.join(' ').toStdString();
}

TEST(ComandoVerifica, JogaComSementeRepeteORelatorio)
{
    const QStringList args{"--joga", "40", "--semente", "9", "--json", Aventura};
    // The same seed twice must give identical reports.
    const Execucao a = Roda(args), b = Roda(args);
    ASSERT_EQ(a.status, 0) << a.erros.toStdString();
    EXPECT_EQ(a.saida, b.saida);
    const QJsonObject json = QJsonDocument::fromJson(a.saida.toUtf8()).object();
    EXPECT_EQ(json["jogos"].toInt(), 40);

    const Execucao texto = Roda({"--joga", "40", "--semente", "9", Aventura});
    EXPECT_TRUE(texto.saida.startsWith(QStringLiteral("40 jogos ao acaso (semente 9)\n"))) << texto.saida.toStdString();
    // The text report lists fights under "Lutas", and page 5 is the first entry.
    EXPECT_TRUE(texto.saida.contains(QStringLiteral("\nLutas:\n  página 5: "))) << texto.saida.toStdString();

    // Zero games, --json without --joga, and a negative seed are refused.
    for (const QStringList& ruins : {QStringList{"--joga", "0", Aventura}, QStringList{"--json", Aventura},
                                     QStringList{"--joga", "5", "--semente", "-1", Aventura}})
        EXPECT_EQ(Roda(ruins).status, 2) << ruins.join(' ').toStdString();
}

TEST(ComandoVerifica, PacoteSoDeLivroSemErro)
{
    QTemporaryDir dir;
    const QString caverna = dir.filePath(QStringLiteral("caverna.zip"));
    // Making the package prints nothing when the book has no error.
    const Execucao ok = Roda({Aventura, "--pacote", caverna});
    EXPECT_EQ(ok.status, 0) << ok.erros.toStdString();
    EXPECT_EQ(ok.saida, QString());
    QFile zip(caverna);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    // The package is read back: an empty refusal means it was accepted, and the book inside is
    // "caverna", the book file's base name.
    const PacoteLido lido = LePacote(zip.readAll());
    EXPECT_EQ(lido.recusa, QString());
    EXPECT_EQ(lido.livro, QStringLiteral("caverna"));

    // The figure falta.jpg is not in the book's folder, which counts as an error.
    const QString livro = Grava(dir, {"@000", "/*<fnd=falta.jpg>", "Oi", "/Fim :0", "", "@FIM"});
    const QString pacote = dir.filePath(QStringLiteral("livro.zip"));
    const Execucao falta = Roda({livro, "--pacote", pacote});
    EXPECT_EQ(falta.status, 1);
    EXPECT_EQ(falta.saida, livro + ":2: erro: a figura \"falta.jpg\" não está na pasta do livro\n");
    // An error keeps the package from being written at all.
    EXPECT_FALSE(QFileInfo::exists(pacote));

    // --pacote without a path, with --mapa, and with --joga are usage errors.
    for (const QStringList& ruins :
         {QStringList{Aventura, "--pacote"}, QStringList{"--mapa", "m.svg", Aventura, "--pacote", pacote},
          QStringList{"--joga", "5", Aventura, "--pacote", pacote}})
        EXPECT_EQ(Roda(ruins).status, 2) << ruins.join(' ').toStdString();
    // None of those runs wrote the package.
    EXPECT_FALSE(QFileInfo::exists(pacote));
}
