// quelar-verifica --substitui and --renumera on fixture books: the new file, the input left
// whole, the errors, and a renumbered book played by quelar-roteiro to the same endings.
#include "bancada/ComandoVerifica.h"
#include "biblioteca/RoteiroComServidor.h"
#include "editor/LivroMisto.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// An empty array when the file cannot be opened, so a missing output differs from any non-empty
// book; whether a file exists is checked apart, with QFile::exists.
QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the LivroMisto bytes unchanged into a fresh folder, so each test starts from the same
// input and can compare it byte for byte afterwards; a short write fails the test, but the path is
// still returned.
QString GravaMisto(const QTemporaryDir& dir)
{
    const QString caminho = dir.filePath(QStringLiteral("livro.txt"));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(LivroMisto) == LivroMisto.size());
    return caminho;
}

// The sample adventure's folder, with the book and the files it uses, all copied by the last test.
const QString Caverna = QStringLiteral(QUELAR_FIXTURES "/../assets/exemplos/caverna");

} // namespace

TEST(ComandoSubstitui, GravaONovoLivroComCadaOpcao)
{
    QTemporaryDir dir;
    const QString livro = GravaMisto(dir), novo = dir.filePath(QStringLiteral("novo.txt"));
    // One run per case: the options, the exact line printed, and the bytes the new file must hold.
    const struct {
        QStringList opcoes;
        const char* saida;
        QByteArray esperado;
    } casos[] = {
        {{"--substitui", "lobo", "cão"}, "4 substituições\n", QByteArray(LivroMisto).replace("lobo", "c\xe3o")},
        {{"--substitui", "lobo", "cão", "--onde", "tags"}, "0 substituições\n", LivroMisto},
        {{"--substitui", "LOBO", "cão", "--maiusculas"}, "0 substituições\n", LivroMisto},
        {{"--substitui", "(\\w+) do lobo", "\\1 da raposa", "--regex", "--onde", "texto"},
         "1 substituição\n",
         QByteArray(LivroMisto).replace("Fim do lobo", "Fim da raposa")},
        {{"--substitui", "lob", "X", "--palavra-inteira"}, "0 substituições\n", LivroMisto},
        {{"--substitui", "000000", "FFFFFF", "--onde", "tags"},
         "1 substituição\n",
         QByteArray(LivroMisto).replace("000000", "FFFFFF")},
    };
    // All four "lobo" are in the text, so --onde tags finds none; --maiusculas matches case, so
    // LOBO finds nothing; --palavra-inteira will not match "lob" inside "lobo"; a count of one is
    // written in the singular. The expected bytes hold "cão" in the book's Windows-1252 encoding,
    // not in UTF-8.
    for (const auto& c : casos) {
        // The previous case's output is removed first, so a file left from an earlier case cannot
        // satisfy this one's check.
        QFile::remove(novo);
        const Execucao e = Roda(c.opcoes + QStringList{"--saida", novo, livro});
        EXPECT_EQ(e.status, 0) << e.erros.toStdString();
        EXPECT_EQ(e.saida.toStdString(), c.saida) << c.opcoes.join(' ').toStdString();
        EXPECT_EQ(Le(novo), c.esperado) << c.opcoes.join(' ').toStdString();
        // The input book must be untouched after every case.
        EXPECT_EQ(Le(livro), LivroMisto);
    }
}

TEST(ComandoSubstitui, ErrosNaoGravamNadaENuncaRegravamOLivro)
{
    QTemporaryDir dir;
    const QString livro = GravaMisto(dir), novo = dir.filePath(QStringLiteral("novo.txt"));
    // This path names the book itself once "./outra/.." is resolved; the folder is created next so
    // the path can resolve.
    const QString mesmo = dir.filePath(QStringLiteral("./outra/../livro.txt"));
    QDir(dir.path()).mkdir(QStringLiteral("outra"));
    // A symbolic link to the book, a third way of naming the same file.
    QFile::link(livro, dir.filePath(QStringLiteral("atalho.txt")));
    // Status 1 marks a request that was understood but cannot be carried out on this book; 2 marks
    // a usage error. "(lobo" has five characters, so the reported character 6 lies just past its
    // end. Naming the book by its literal path, through "outra/..", or by the link ends in the
    // same refusal. 1000 is outside 0 to 999, page 0 cannot be a new number, page 7 is absent, and
    // page 1 is taken.
    const struct {
        QStringList args;
        int status;
        const char* erro;
    } casos[] = {
        {{"--substitui", "(lobo", "x", "--regex", "--saida", novo, livro},
         1,
         "a expressão regular \"(lobo\" não é válida: o erro está no caractere 6"},
        {{"--substitui", "lobo", "Ω", "--saida", novo, livro},
         1,
         "o texto novo tem \"Ω\", que um livro (Windows-1252) não guarda"},
        {{"--substitui", "lobo", "x", "--saida", livro, livro}, 2, "--saida NOVO não pode ser o próprio LIVRO"},
        {{"--substitui", "lobo", "x", "--saida", mesmo, livro}, 2, "--saida NOVO não pode ser o próprio LIVRO"},
        {{"--renumera", "5:12", "--saida", dir.filePath(QStringLiteral("atalho.txt")), livro},
         2,
         "--saida NOVO não pode ser o próprio LIVRO"},
        {{"--substitui", "lobo", "x", livro}, 2, "falta --saida NOVO"},
        {{"--regex", "--renumera", "5:12", "--saida", novo, livro}, 2, "valem com --substitui"},
        {{"--substitui", "lobo", "x", "--renumera", "5:12", "--saida", novo, livro}, 2, "não valem juntas"},
        {{"--substitui", "lobo", "x", "--onde", "rodape", "--saida", novo, livro}, 2, "--onde pede tudo, texto ou tags"},
        {{"--renumera", "5", "--saida", novo, livro}, 2, "--renumera pede N:M"},
        {{"--renumera", "5:1000", "--saida", novo, livro}, 2, "--renumera pede um numero de 0 a 999"},
        {{"--renumera", "5:12", "--joga", "3", "--saida", novo, livro}, 2, "não valem com --joga"},
        {{"--saida", novo, livro}, 2, "--saida vale com --substitui ou --renumera"},
        {{"--renumera", "5:0", "--saida", novo, livro},
         1,
         "não renumerei: nenhuma página pode receber o número 0: a página 0 é onde o jogo começa"},
        {{"--renumera", "7:12", "--saida", novo, livro}, 1, "não renumerei: a página 7 não existe"},
        {{"--renumera", "5:1", "--saida", novo, livro}, 1, "não renumerei: a página 1 já existe, na linha 8"},
    };
    for (const auto& c : casos) {
        const Execucao e = Roda(c.args);
        EXPECT_EQ(e.status, c.status) << c.args.join(' ').toStdString();
        // Only part of each message is matched, so the wording around it may change.
        EXPECT_TRUE(e.erros.contains(QString::fromUtf8(c.erro))) << e.erros.toStdString();
        // No case may leave a new file behind, not even the status 1 cases whose arguments were
        // valid.
        EXPECT_FALSE(QFile::exists(novo)) << c.args.join(' ').toStdString();
        EXPECT_EQ(Le(livro), LivroMisto);
    }
}

TEST(ComandoSubstitui, RenumeraMostraAsMudancas)
{
    QTemporaryDir dir;
    const QString livro = GravaMisto(dir), novo = dir.filePath(QStringLiteral("novo.txt"));
    // Moving page 5 to 12 must rewrite every kind of reference to it.
    const Execucao e = Roda({"--renumera", "5:12", "--saida", novo, livro});
    ASSERT_EQ(e.status, 0) << e.erros.toStdString();
    // One line per changed line of the book, old text → new text, with its line number in the
    // book: the random jump on the page header, the choice, the test, and page 5's own header.
    EXPECT_EQ(e.saida, livro + ":2: @000 rnd=3,0,5 → @000 rnd=3,0,12\n" + livro + ":5: /Ir ao lobo :5 → /Ir ao lobo :12\n" +
                           livro + ":6: ?Testar :5,1,005 → ?Testar :12,1,012\n" + livro + ":11: @005 → @012\n");
    // Three-digit forms keep their width: "005" becomes "012", while a plain ":5" becomes ":12".
    // The ":5\n" pattern matches only the choice, whose target ends its line.
    EXPECT_EQ(Le(novo), QByteArray(LivroMisto)
                            .replace("rnd=3,0,5", "rnd=3,0,12")
                            .replace(":5\n", ":12\n")
                            .replace(":5,1,005", ":12,1,012")
                            .replace("@005", "@012"));
}

// The sample adventure renumbered page after page from the command line: every reference kind
// is in it (choices, a fight won, a fight against opponent 1, a dice test, a random jump).
TEST(ComandoSubstitui, AventuraRenumeradaJogaAteOsMesmosFins)
{
    QTemporaryDir dir;
    for (const QString& nome : QDir(Caverna).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(Caverna + u'/' + nome, dir.filePath(nome)));
    // std::map visits its keys in order, so the steps run 1, 5, 6, 12, 13, 21, and page 12 becomes
    // 312 before 13 becomes 113; each step reads the book the previous step wrote.
    const std::map<int, int> novos{{1, 101}, {5, 45}, {6, 66}, {13, 113}, {21, 121}, {12, 312}};
    QString atual = dir.filePath(QStringLiteral("caverna.txt"));
    int passo = 0;
    for (const auto& [de, para] : novos) {
        // For example, the first step writes renumerada1.txt with 1:101, and the sixth writes
        // renumerada6.txt with 21:121.
        const QString saida = dir.filePath(QStringLiteral("renumerada%1.txt").arg(++passo));
        const Execucao e = Roda({"--renumera", QStringLiteral("%1:%2").arg(de).arg(para), "--saida", saida, atual});
        ASSERT_EQ(e.status, 0) << e.erros.toStdString();
        // The moved page's header line changes at the least, so the report is not empty.
        EXPECT_FALSE(e.saida.isEmpty());
        atual = saida;
    }
    // Status 0 still allows warnings, so this checks only that no error appeared.
    EXPECT_EQ(Roda({atual}).status, 0); // the checker finds no new problem
    // Maps a page of the original book to its number in the renumbered one: troca(5) is 45, and
    // troca(20) stays 20.
    const auto troca = [&](int p) { return novos.count(p) ? novos.at(p) : p; };

    // Paths through choices, the fight and the dice, each with the same draws in both books.
    const auto uns = [](int n) { return QStringList(n, QStringLiteral("1")); };
    const QList<QStringList> caminhos{
        uns(22),
        QStringList{"2", "1", "1", "2"} + uns(10),
        QStringList{"1", "2", "1", "1", "1", "2"} + uns(12),
        QStringList{"1", "1", "2", "1", "2"} + uns(6),
    };
    QSet<int> fins;
    for (const QStringList& escolhas : caminhos)
        for (const QString semente : {"1", "2", "3", "4"}) {
            // The same seed and the same choices make both books draw the same dice, so any
            // difference can only come from the renumbering.
            QStringList acoes{"--semente", semente, "rodar", "abrir"};
            for (const QString& k : escolhas)
                acoes << QStringLiteral("escolha:") + k;
            const QJsonObject antes = RodaRoteiro(QStringList{Caverna + QStringLiteral("/caverna.txt")} + acoes);
            const QJsonObject depois = RodaRoteiro(QStringList{atual} + acoes);
            const std::string onde = (semente + u' ' + escolhas.join(' ')).toStdString();
            // Final pages are compared through troca, since the renumbered book reports its new
            // numbers.
            EXPECT_EQ(troca(antes["Pagina"].toInt()), depois["Pagina"].toInt()) << onde;
            EXPECT_EQ(antes["erro"], depois["erro"]) << onde;
            EXPECT_EQ(antes["Forca"], depois["Forca"]) << onde;
            const QJsonArray a = antes["acoes"].toArray(), d = depois["acoes"].toArray();
            ASSERT_EQ(a.size(), d.size());
            for (qsizetype k = 0; k < a.size(); ++k) {
                EXPECT_EQ(a[k]["legenda"], d[k]["legenda"]) << onde;
                EXPECT_EQ(a[k]["visivel"], d[k]["visivel"]) << onde;
                // Destinations are compared only for visible actions.
                if (a[k]["visivel"].toBool()) {
                    EXPECT_EQ(troca(a[k]["DestAcao"].toInt()), d[k]["DestAcao"].toInt()) << onde;
                }
            }
            // Endings are kept in the original book's numbers, which the check below uses; 4 paths
            // times 4 seeds give 16 runs.
            fins.insert(antes["Pagina"].toInt());
        }
    // The paths end at a death page, with the bell home, and in between.
    EXPECT_TRUE(fins.contains(910) && fins.contains(20) && fins.size() >= 5) << fins.size();
}
