// A published book's name, its information file (read back as the web reader's library reads
// it), and its folder put in place whole, over an old one or not.
#include "motor/ArquivoLivro.h"
#include "publicacao/LivroPublicado.h"
#include "web/Acervo.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CasoNome {
    const char* nome;
    bool publicavel;
};

class LivroPublicadoNome : public ::testing::TestWithParam<CasoNome> {};

TEST_P(LivroPublicadoNome, SoMinusculasAlgarismosEHifen)
{
    // The cases mark the rule: lowercase ASCII letters, digits and '-', from 1 to 40 characters.
    // The 40-digit name passes and the 41-digit one fails, so 40 is the bound. A lone "-" passes,
    // so a name needs no letter.
    EXPECT_EQ(NomePublicavel(QString::fromUtf8(GetParam().nome)), GetParam().publicavel) << GetParam().nome;
}

INSTANTIATE_TEST_SUITE_P(LivroPublicado, LivroPublicadoNome,
                         ::testing::Values(CasoNome{"ilha", true}, CasoNome{"a", true}, CasoNome{"ilha-2-b", true},
                                           CasoNome{"-", true}, CasoNome{"0123456789012345678901234567890123456789", true},
                                           CasoNome{"01234567890123456789012345678901234567890", false}, CasoNome{"", false},
                                           CasoNome{"Ilha", false}, CasoNome{"ilha.txt", false}, CasoNome{"..", false},
                                           CasoNome{"a/b", false}, CasoNome{"ilha_2", false}, CasoNome{"ação", false},
                                           CasoNome{"a b", false}));

// Makes the parent folders first, so one call can write a nested name such as "fig/ç.bmp". Returns
// true only if the file opened and every byte was written.
bool Grava(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that can't be opened reads as "(nenhum)". That way, in EXPECT_EQ, a missing file differs
// from an empty one.
QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nenhum)");
}

TEST(LivroPublicado, InformacaoComOTextoPrimeiro)
{
    // The text "ilha.txt" goes first wherever it stands, and "ilha.htm" and "ilha.inf" are left
    // out. The rest keep their order, each line ends in CRLF, and names go out as Latin-1 bytes
    // ("ç" as \xe7, "ã" as \xe3).
    const InformacaoDoLivro i = EscreveInformacao(
        QStringLiteral("ilha"), {QStringLiteral("fig/a.bmp"), QStringLiteral("ilha.htm"), QStringLiteral("ilha.txt"),
                                 QStringLiteral("som/ção.wav"), QStringLiteral("ilha.inf")});
    // ASSERT rather than EXPECT, so the bytes of a refused information file are never compared.
    ASSERT_TRUE(i.recusa.isEmpty()) << i.recusa.toStdString();
    EXPECT_EQ(i.bytes, "ilha.txt\r\nfig/a.bmp\r\nsom/\xe7\xe3o.wav\r\n");
}

TEST(LivroPublicado, InformacaoRecusada)
{
    // A list without the book's own text is refused. So is a name with a character that has no
    // Latin-1 byte, even though "ç" in the test above is accepted.
    EXPECT_FALSE(EscreveInformacao(QStringLiteral("ilha"), {QStringLiteral("outro.txt")}).recusa.isEmpty());
    EXPECT_FALSE(
        EscreveInformacao(QStringLiteral("ilha"), {QStringLiteral("ilha.txt"), QStringLiteral("fig/☃.bmp")}).recusa.isEmpty());
}

// The web reader's library finds every file the information file lists.
TEST(LivroPublicado, InformacaoLidaPeloAcervo)
{
    QTemporaryDir raiz;
    const QString pasta = raiz.filePath(QStringLiteral("vorpek/livros/ilha/"));
    // The catalogue line names the book by its path under "vorpek/" without extension. This is the
    // path that Livro takes below.
    ASSERT_TRUE(Grava(raiz.filePath(QStringLiteral("vorpek/avents.txt")), "B\r\n G\r\n  A Ilha:livros/ilha/ilha\r\n"));
    ASSERT_TRUE(Grava(pasta + QStringLiteral("ilha.txt"), "/@\r\n"));
    // On disk the picture's name is in UTF-8 (\xc3\xa7) while the information file holds it in
    // Latin-1. The library must still match the two.
    ASSERT_TRUE(Grava(pasta + QStringLiteral("fig/\xc3\xa7.bmp"), "BM"));
    const InformacaoDoLivro i = EscreveInformacao(QStringLiteral("ilha"),
                                                  {QStringLiteral("ilha.txt"), QStringLiteral("fig/ç.bmp")});
    ASSERT_TRUE(Grava(pasta + QStringLiteral("ilha.inf"), i.bytes));
    Acervo acervo(raiz.path());
    const std::optional<LivroDoAcervo> livro = acervo.Livro(QStringLiteral("livros/ilha/ilha"));
    ASSERT_TRUE(livro.has_value());
    EXPECT_EQ(livro->texto, QStringLiteral("ilha.txt"));
    // "ilha.htm" ends the list although the information file omits it and no such file was
    // written, so the library adds it itself.
    EXPECT_EQ(livro->arquivos,
              QStringList({QStringLiteral("ilha.txt"), QStringLiteral("fig/ç.bmp"), QStringLiteral("ilha.htm")}));
}

// What the server keeps about publishing lies beside "vorpek/": no catalogue line, listed
// name or link reaches it through the web reader's library.
TEST(LivroPublicado, AcervoNaoServeAPastaDoServidor)
{
    QTemporaryDir raiz;
    const QString pasta = raiz.filePath(QStringLiteral("vorpek/livros/b/"));
    ASSERT_TRUE(Grava(raiz.filePath(QStringLiteral(".publicar/autores")), "b ana\n"));
    // Line "A" climbs out of "vorpek/" with "../" to reach the server's own file.
    ASSERT_TRUE(
        Grava(raiz.filePath(QStringLiteral("vorpek/avents.txt")), "B\r\n G\r\n  A:../.publicar/autores\r\n  B:livros/b/b\r\n"));
    ASSERT_TRUE(Grava(pasta + QStringLiteral("b.txt"), "/@\r\n"));
    // The information file lists a name that climbs out of the book's folder and a link, besides
    // the real text.
    ASSERT_TRUE(Grava(pasta + QStringLiteral("b.inf"), "b.txt\r\n../../../.publicar/autores\r\nlink\r\n"));
    // A symbolic link inside the book's folder to the server's file: a name that stays in the
    // folder but whose target does not.
    ASSERT_TRUE(QFile::link(raiz.filePath(QStringLiteral(".publicar/autores")), pasta + QStringLiteral("link")));
    Acervo acervo(raiz.path());
    EXPECT_FALSE(acervo.Livro(QStringLiteral("../.publicar/autores")).has_value());
    const std::optional<LivroDoAcervo> livro = acervo.Livro(QStringLiteral("livros/b/b"));
    ASSERT_TRUE(livro.has_value());
    EXPECT_TRUE(acervo.Arquivo(*livro, QStringLiteral("b.txt")).has_value());
    EXPECT_FALSE(acervo.Arquivo(*livro, QStringLiteral("../../../.publicar/autores")).has_value());
    EXPECT_FALSE(acervo.Arquivo(*livro, QStringLiteral("link")).has_value());
}

TEST(LivroPublicado, InstalaPastaNova)
{
    QTemporaryDir dir;
    const QString nova = dir.filePath(QStringLiteral(".nova"));
    const QString destino = dir.filePath(QStringLiteral("ilha"));
    ASSERT_TRUE(Grava(nova + QStringLiteral("/ilha.txt"), "novo"));
    // An empty QString means success; any failure comes back as a message.
    ASSERT_EQ(InstalaPasta(nova, destino), QString());
    EXPECT_EQ(Le(destino + QStringLiteral("/ilha.txt")), "novo");
    // Hidden entries are listed too, so this also proves that ".nova" was moved away and not left
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ilha")});
}

TEST(LivroPublicado, InstalaPastaSobreAAntiga)
{
    QTemporaryDir dir;
    const QString nova = dir.filePath(QStringLiteral(".nova"));
    const QString destino = dir.filePath(QStringLiteral("ilha"));
    ASSERT_TRUE(Grava(destino + QStringLiteral("/ilha.txt"), "velho"));
    ASSERT_TRUE(Grava(destino + QStringLiteral("/fig/so-no-velho.bmp"), "BM"));
    ASSERT_TRUE(Grava(nova + QStringLiteral("/ilha.txt"), "novo"));
    ASSERT_EQ(InstalaPasta(nova, destino), QString());
    EXPECT_EQ(Le(destino + QStringLiteral("/ilha.txt")), "novo");
    // The old folder is replaced whole, not merged: "fig", which only the old one had, is gone.
    EXPECT_FALSE(QFileInfo::exists(destino + QStringLiteral("/fig")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ilha")});
}

TEST(LivroPublicado, InstalaPastaQueNaoExisteFalha)
{
    QTemporaryDir dir;
    // A source folder that doesn't exist gives a non-empty message rather than an empty
    // destination.
    EXPECT_FALSE(InstalaPasta(dir.filePath(QStringLiteral(".nenhuma")), dir.filePath(QStringLiteral("ilha"))).isEmpty());
}

} // namespace
