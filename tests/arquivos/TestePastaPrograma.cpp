// The program's folder: the executable's own when writable, the user's otherwise, filled once
// from the installed data folder.
#include "arquivos/PastaPrograma.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An installed tree: bin/ for the executable, share/quelar/ with an e-book page, the index, a
// sample book and the sample library; and an empty home for the user.
struct Instalado : ::testing::Test {
    // Bin and Casa end in '/', the same form as the folders PastaPrograma returns, so results
    // compare as plain strings.
    QTemporaryDir raiz;
    QString Bin() const { return raiz.path() + QStringLiteral("/bin/"); }
    QString Casa() const { return raiz.path() + QStringLiteral("/casa/"); }
    // This is read when the fixture is constructed, before SetUp overrides it, so TearDown gives
    // later tests the environment as it was.
    QByteArray xdgAntes = qgetenv("XDG_DATA_HOME");

    void SetUp() override
    {
        // Each file holds its own relative path, so a copied file shows by its contents where it
        // came from.
        for (const char* nome : {"share/quelar/0000.htm", "share/quelar/indice.txt", "share/quelar/exemplos/caverna/caverna.txt",
                                 "share/quelar/biblioteca/vorpek/avents.txt"})
            Escreve(raiz.path() + u'/' + QLatin1String(nome), nome);
        QDir().mkpath(Bin());
        // The user's data home is pointed inside the temporary tree, so the user folder is made
        // under casa/dados and never in the real home.
        qputenv("XDG_DATA_HOME", (Casa() + QStringLiteral("dados")).toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", xdgAntes); }
    static void Escreve(const QString& caminho, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(caminho).path());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Le(const QString& caminho)
    {
        QFile f(caminho);
        // A missing file reads as "(falta)", which matches no written contents, so an absent file
        // fails the comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(falta)");
    }
};

// These replace the real writability check, so each branch of PastaPrograma can be forced whatever
// the real permissions are.
const auto Gravavel = [](const QString&) { return true; };
const auto SoLeitura = [](const QString&) { return false; };

} // namespace

TEST_F(Instalado, PastaGravavelEhAPropriaPastaComoHoje)
{
    EXPECT_EQ(PastaPrograma(Bin(), Gravavel), Bin());
    EXPECT_FALSE(QFileInfo::exists(Casa())); // nothing is made for the user
}

TEST_F(Instalado, PastaSoDeLeituraUsaADoUsuarioCopiandoEbookEExemplos)
{
    // This is XDG_DATA_HOME with "quelar/" appended.
    const QString usuario = Casa() + QStringLiteral("dados/quelar/");
    EXPECT_EQ(PastaPrograma(Bin(), SoLeitura), usuario);
    EXPECT_EQ(Le(usuario + QStringLiteral("0000.htm")), "share/quelar/0000.htm");
    EXPECT_EQ(Le(usuario + QStringLiteral("indice.txt")), "share/quelar/indice.txt");
    EXPECT_EQ(Le(usuario + QStringLiteral("exemplos/caverna/caverna.txt")), "share/quelar/exemplos/caverna/caverna.txt");
    EXPECT_FALSE(QFileInfo::exists(usuario + QStringLiteral("biblioteca")));
    EXPECT_TRUE(PastaGravavel(usuario));
}

TEST_F(Instalado, CopiaSoNaPrimeiraPartida)
{
    const QString usuario = PastaPrograma(Bin(), SoLeitura);
    Escreve(usuario + QStringLiteral("0000.htm"), "minha");
    // On the second call the edited page keeps "minha" and the removed index stays gone: nothing
    // is copied again.
    QFile::remove(usuario + QStringLiteral("indice.txt"));
    EXPECT_EQ(PastaPrograma(Bin(), SoLeitura), usuario);
    EXPECT_EQ(Le(usuario + QStringLiteral("0000.htm")), "minha");
    EXPECT_FALSE(QFileInfo::exists(usuario + QStringLiteral("indice.txt")));
}

TEST_F(Instalado, SemXdgDataHomeUsaOLocalShareDaCasa)
{
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PastaDoUsuario(), QDir::homePath() + QStringLiteral("/.local/share/quelar/"));
}

TEST_F(Instalado, DadosInstaladosFicamEmShareAoLadoDoBin)
{
    // The data folder is the parent of the bin folder plus share/quelar/, so /usr/bin/ becomes
    // /usr/share/quelar/.
    EXPECT_EQ(PastaDadosInstalados(QStringLiteral("/usr/bin/")), QStringLiteral("/usr/share/quelar/"));
}
