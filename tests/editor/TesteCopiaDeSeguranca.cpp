// The copies of unsaved text: kept whole in the user's data folder, one a book, found again with
// their book's file, forgotten when saved; and what differs, told line by line.
#include "editor/CopiaDeSeguranca.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A second Guarda for the same book replaces its copy, and a book never saved, with an empty path,
// keeps a copy of its own; Descarta then drops one book's copy only.
TEST(CopiaDeSeguranca, GuardaUmaPorLivroEDescarta)
{
    QTemporaryDir dir;
    const CopiaDeSeguranca copias(dir.filePath(QStringLiteral("recuperacao")));
    EXPECT_TRUE(copias.Copias().empty());
    ASSERT_TRUE(copias.Guarda(QStringLiteral("/livros/ilha.txt"), {QStringLiteral("@000"), QStringLiteral("Seta → à frente")}));
    ASSERT_TRUE(copias.Guarda(QStringLiteral("/livros/ilha.txt"), {QStringLiteral("@000"), QStringLiteral("Outra")}));
    ASSERT_TRUE(copias.Guarda(QString(), {QStringLiteral("novo")}));
    // A stray file in the folder is no copy.
    QFile estranho(dir.filePath(QStringLiteral("recuperacao/x.copia")));
    ASSERT_TRUE(estranho.open(QIODevice::WriteOnly));
    estranho.write("outra coisa\n");
    estranho.close();

    std::vector<CopiaDeSeguranca::Copia> c = copias.Copias();
    ASSERT_EQ(c.size(), 2u);
    // The test does not rely on Copias' order; sorted by path, the empty one comes first.
    std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) { return a.arquivoDoLivro < b.arquivoDoLivro; });
    EXPECT_EQ(c[0].arquivoDoLivro, QString());
    EXPECT_EQ(c[0].linhas, QStringList{"novo"});
    EXPECT_EQ(c[1].arquivoDoLivro, QStringLiteral("/livros/ilha.txt"));
    EXPECT_EQ(c[1].linhas, (QStringList{"@000", "Outra"}));

    copias.Descarta(QStringLiteral("/livros/ilha.txt"));
    ASSERT_EQ(copias.Copias().size(), 1u);
    EXPECT_EQ(copias.Copias()[0].arquivoDoLivro, QString());
}

TEST(CopiaDeSeguranca, TextoForaDoWindows1252VoltaInteiro)
{
    QTemporaryDir dir;
    const CopiaDeSeguranca copias(dir.path());
    // An arrow, an emoji and an empty line must all come back exactly.
    const QStringList linhas{QStringLiteral("Seta → e emoji 🐉"), QString(), QStringLiteral("fim")};
    ASSERT_TRUE(copias.Guarda(QStringLiteral("/a.txt"), linhas));
    EXPECT_EQ(copias.Copias().at(0).linhas, linhas);
}

TEST(CopiaDeSeguranca, DiferencasDeLinhas)
{
    // Lines are numbered from 1: a removed line shows "-" and its number in the old text, an added
    // one "+" and its number in the new, a changed one both.
    const struct {
        QStringList antes, depois;
        QString diferencas;
    } casos[] = {
        {{"a", "b"}, {"a", "b"}, QStringLiteral("O texto é igual ao do arquivo.")},
        {{"a", "b", "c"}, {"a", "x", "c"}, QStringLiteral("- 2: b\n+ 2: x")},
        {{"a"}, {"a", "novo"}, QStringLiteral("+ 2: novo")},
        {{"a", "fora", "c"}, {"a", "c"}, QStringLiteral("- 2: fora")},
        {{}, {"tudo"}, QStringLiteral("+ 1: tudo")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DiferencasDeLinhas(c.antes, c.depois), c.diferencas) << c.diferencas.toStdString();
    QStringList muitas;
    for (int i = 0; i < 50; ++i)
        muitas << QString::number(i);
    // With a limit of 10, 50 added lines give 10 lines of differences and a last line for the
    // other 40, hence 10 line breaks.
    const QString longa = DiferencasDeLinhas({}, muitas, 10);
    EXPECT_EQ(longa.count(u'\n'), 10);
    EXPECT_TRUE(longa.endsWith(QStringLiteral("… e mais 40 linhas diferentes.")));
}
