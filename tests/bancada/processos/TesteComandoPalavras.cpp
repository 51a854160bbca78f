// quelar-verifica --contagem and --ortografia from outside, on the fixture book
// tests/editor/palavras/cela.txt (Windows-1252) and its list of the author's words.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Result of one run of the checker: its exit code and both output streams, each read as UTF-8
// text.
struct Execucao {
    // Stays -1 only in a default-built value; Roda fills all three fields from the finished
    // process.
    int status = -1;
    QString saida, erros;
};

// The dictionary's answers go to a cache folder of the test's own, not the user's.
Execucao Roda(const QStringList& args, const QString& cache = {})
{
    // Made once, on the first call that brings no cache of its own, and shared by every later such
    // call in the test program, so dictionary answers kept by one test are there for the next;
    // being static, it is removed only when the program exits.
    static const QTemporaryDir cacheDoTeste;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // XDG_CACHE_HOME is where the checker puts its cache folder; an empty `cache` means the shared
    // folder above, which is why tests that never look at the cache pass nothing.
    ambiente.insert(QStringLiteral("XDG_CACHE_HOME"), cache.isEmpty() ? cacheDoTeste.path() : cache);
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral(QUELAR_VERIFICA), args);
    // EXPECT rather than ASSERT because gtest's fatal assertions can only stand in functions
    // returning void.
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// QUELAR_FIXTURES is a string literal, so the adjacent literal joins it into one path at compile
// time.
const QString Cela = QStringLiteral(QUELAR_FIXTURES "/editor/palavras/cela.txt");

} // namespace

TEST(ComandoPalavras, ContagemEmJson)
{
    const Execucao e = Roda({"--contagem", Cela});
    ASSERT_EQ(e.status, 0) << e.erros.toStdString();
    // A reply that is not JSON gives an empty object, so the comparisons below fail instead of
    // crashing.
    const QJsonObject json = QJsonDocument::fromJson(e.saida.toUtf8()).object();
    // Totals over the four pages: page 0 holds 25 of the 38 words and page 999 holds 3, which
    // leaves 10 for pages 1 and 2 together.
    EXPECT_EQ(
        json["total"].toObject(),
        (QJsonObject{
            {"paginas", 4}, {"palavras", 38}, {"escolhas", 6}, {"lutas", 1}, {"testes", 1}, {"figuras", 1}, {"finais", 3}}));
    const QJsonObject paginas = json["paginas"].toObject();
    // QJsonObject keeps its keys sorted as strings, so "999" comes last here, and a page "10"
    // would sort before "2".
    EXPECT_EQ(paginas.keys(), (QStringList{"0", "1", "2", "999"}));
    EXPECT_EQ(
        paginas["0"].toObject(),
        (QJsonObject{
            {"linha", 3}, {"palavras", 25}, {"escolhas", 3}, {"lutas", 1}, {"testes", 1}, {"figuras", 1}, {"final", false}}));
    EXPECT_EQ(paginas["999"].toObject()["palavras"].toInt(), 3);
    EXPECT_TRUE(paginas["999"].toObject()["final"].toBool());
}

TEST(ComandoPalavras, OrtografiaUmaPalavraPorLinha)
{
    // The list beside the book holds "Brakkor".
    const Execucao e = Roda({"--ortografia", Cela});
    // Status 1 means at least one word was found wrong; 2 and 3 are the usage and dictionary
    // errors in the next test.
    EXPECT_EQ(e.status, 1) << e.erros.toStdString();
    // Each finding is book:line:column, in the book's order; Brakkor is missing because the list
    // beside the book accepts it.
    EXPECT_EQ(e.saida,
              Cela + ":4:47: ortografia: \"xqzwv\" (sem sugestões)\n" + Cela + ":5:40: ortografia: \"zyxqk\" (sem sugestões)\n");

    // Another list: the name is wrong too, with the dictionary's suggestions.
    QTemporaryDir dir;
    // A list path that does not exist is read as an empty list, not refused: the run still ends
    // with status 1, now reporting Brakkor too.
    const Execucao outra = Roda({"--ortografia", "--palavras", dir.filePath("nenhuma.palavras"), Cela});
    EXPECT_EQ(outra.status, 1);
    const QStringList linhas = outra.saida.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3) << outra.saida.toStdString();
    EXPECT_TRUE(linhas[2].startsWith(Cela + ":8:12: ortografia: \"Brakkor\" (sugestões: ")) << linhas[2].toStdString();

    // --json is allowed with --ortografia, though --contagem, whose output is already JSON,
    // refuses it.
    const Execucao json = Roda({"--ortografia", "--json", Cela});
    EXPECT_EQ(json.status, 1);
    const QJsonArray erradas = QJsonDocument::fromJson(json.saida.toUtf8()).object()["erradas"].toArray();
    ASSERT_EQ(erradas.size(), 2) << json.saida.toStdString();
    // The second finding, zyxqk, carries an empty suggestions array rather than no key at all.
    EXPECT_EQ(erradas[1].toObject(),
              (QJsonObject{{"linha", 5}, {"coluna", 40}, {"palavra", "zyxqk"}, {"sugestoes", QJsonArray{}}}));

    // Every word right: status 0 and nothing written.
    const QString lista = dir.filePath("todas.palavras");
    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Brakkor\nxqzwv\nzyxqk\n");
    f.close();
    const Execucao limpa = Roda({"--ortografia", "--palavras", lista, Cela});
    EXPECT_EQ(limpa.status, 0) << limpa.erros.toStdString();
    // Nothing at all on standard output, not even a summary line.
    EXPECT_EQ(limpa.saida, QString());
}

TEST(ComandoPalavras, SemDicionarioEUsoErrado)
{
    QTemporaryDir dir;
    // A dictionary path that does not exist gives status 3, apart from the 1 for wrong words and
    // the 2 for usage errors, and writes nothing to standard output.
    const Execucao sem = Roda({"--ortografia", "--dicionario", dir.filePath("nenhum"), Cela});
    EXPECT_EQ(sem.status, 3);
    EXPECT_EQ(sem.saida, QString());
    EXPECT_TRUE(sem.erros.contains(QStringLiteral("quelar-verifica: sem dicionário: não encontrei "))) << sem.erros.toStdString();
    // The message appears once, not once per word checked.
    EXPECT_EQ(sem.erros.count(QStringLiteral("sem dicionário")), 1);

    const QString grande = dir.filePath("grande.palavras");
    QFile f(grande);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 2 << 20 is 2,097,152 bytes with no line break; the first case below shows a list of that
    // size refused with status 2.
    f.write(QByteArray(2 << 20, 'a'));
    f.close();
    // Each case must end with status 2: the oversized list, --palavras without --ortografia,
    // --contagem with --ortografia, with --json or with --pacote, --ortografia with --joga, and a
    // book that does not exist.
    for (const QStringList& ruins :
         {QStringList{"--ortografia", "--palavras", grande, Cela}, QStringList{"--palavras", grande, Cela},
          QStringList{"--contagem", "--ortografia", Cela}, QStringList{"--contagem", "--json", Cela},
          QStringList{"--ortografia", "--joga", "5", Cela}, QStringList{"--contagem", Cela, "--pacote", "x.zip"},
          QStringList{"--contagem", dir.filePath("nada.txt")}})
        EXPECT_EQ(Roda(ruins).status, 2) << ruins.join(' ').toStdString();
}

TEST(ComandoPalavras, RespostasGuardadasParaAProximaVez)
{
    QTemporaryDir cache;
    const QString& livro = Cela;
    // A cache folder of its own, so the only file found in it is the one this run wrote.
    const Execucao primeira = Roda({"--ortografia", livro}, cache.path());
    EXPECT_EQ(primeira.status, 1) << primeira.erros.toStdString();
    // The answers go into a "quelar" folder inside the cache; the file's name is not checked, only
    // that there is exactly one.
    const QStringList arquivos = QDir(cache.filePath("quelar")).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    const QString respostas = cache.filePath("quelar/" + arquivos[0]);
    QFile f(respostas);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // The first line names the format and its version; a file without it is discarded, as the last
    // part of this test shows.
    EXPECT_TRUE(bytes.startsWith("quelar-ortografia 1\n")) << bytes.constData();
    // Wrong words are kept with a leading "-", accepted ones with "+"; xqzwv's entry ends in a tab
    // with nothing after it, matching its empty list of suggestions.
    EXPECT_TRUE(bytes.contains("\n-xqzwv\t\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\n+guarda-chuva\n")) << bytes.constData();
    // The dictionary's own answer: the author's list is read apart.
    EXPECT_TRUE(bytes.contains("\n-Brakkor\n")) << bytes.constData();

    // The next run takes the kept answers, even one planted there.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Turning xqzwv's entry into an accepted one must silence it on the next run, which shows the
    // kept answer is used instead of asking the dictionary again.
    f.write(QByteArray(bytes).replace("\n-xqzwv\t\n", "\n+xqzwv\n"));
    f.close();
    const Execucao segunda = Roda({"--ortografia", livro}, cache.path());
    EXPECT_EQ(segunda.status, 1);
    EXPECT_EQ(segunda.saida, livro + ":5:40: ortografia: \"zyxqk\" (sem sugestões)\n");

    // A file of another form is read as none and written again.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("+xqzwv\n+zyxqk\n");
    f.close();
    // The same output as the first run shows the headerless entries were ignored; the check below
    // shows the file was written again in the current form.
    EXPECT_EQ(Roda({"--ortografia", livro}, cache.path()).saida, primeira.saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("quelar-ortografia 1\n"));
}
