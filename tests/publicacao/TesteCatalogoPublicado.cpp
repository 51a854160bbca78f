// The catalogue's rewrite by the server: a book's line added, replaced, moved or removed, every
// other byte kept (Windows-1252 accents, CR LF or LF, a last line without an end); and the
// locked rewrite through a temporary file.
#include "publicacao/CatalogoPublicado.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// The sample library's catalogue, in Windows-1252 with CR LF.
const QByteArray Exemplo = "Biblioteca de exemplo do Quelar\r\n"
                           " Aventuras para come\xe7"
                           "ar\r\n"
                           "  A Gruta do Eco:exemplos/caverna/caverna\r\n"
                           " Contos curtos\r\n"
                           "  O Farol da Ilha Rasa:livros/farol/farol\r\n";

// A rewrite as publishing makes it: under the lock, which each call takes anew as another
// process would.
QString ReescreveTravado(const QString& arquivo, const QString& trava, const std::function<Reescrita(const QByteArray&)>& muda)
{
    // Trava is taken fresh on every call and released when `t` leaves scope. If it cannot be held,
    // the text "sem trava" is returned; it is not empty, so a test expecting QString() fails
    // instead of rewriting without the lock. Otherwise Reescreve's result passes through: empty on
    // success, or the refusal text that `muda` gave.
    const Trava t(trava);
    return t.Travada() ? Reescreve(arquivo, muda) : QStringLiteral("sem trava");
}

// One rewrite case: the catalogue before, the group and title as UTF-8 text, and the exact bytes
// expected after. The book's name is always "ilha", so its link is "livros/ilha/ilha".
struct CasoCatalogo {
    const char* nome;
    QByteArray antes;
    const char* grupo;
    const char* titulo;
    QByteArray depois;
};

class CatalogoComLivro : public ::testing::TestWithParam<CasoCatalogo> {};

TEST_P(CatalogoComLivro, MudaSoALinhaDoLivro)
{
    // The refusal is asserted empty first, so a refused case prints its reason instead of failing
    // on a byte mismatch.
    const CasoCatalogo& c = GetParam();
    const Reescrita r = ComLivro(c.antes, QString::fromUtf8(c.grupo), QString::fromUtf8(c.titulo), QStringLiteral("ilha"));
    ASSERT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
    EXPECT_EQ(r.bytes, c.depois) << r.bytes.toStdString();
}

// Worked example, grupoNoMeio: the UTF-8 title "Ação na Ilha" comes out in Windows-1252 as
// A\xe7\xe3o. It is placed after the group's last book and before " Contos curtos". semFimNaUltima
// keeps the file's CR LF, and the new line becomes the unterminated last one. soOTitulo gets CR LF
// from a file that has none. outroLivroComONomeNoTitulo shows that only the part after the colon
// identifies the book.
std::vector<CasoCatalogo> CasosCatalogo()
{
    return {
        {"grupoExistente", Exemplo, "Contos curtos", "A Ilha", Exemplo + "  A Ilha:livros/ilha/ilha\r\n"},
        {"grupoNoMeio", Exemplo, "Aventuras para começar", "Ação na Ilha",
         "Biblioteca de exemplo do Quelar\r\n Aventuras para come\xe7"
         "ar\r\n"
         "  A Gruta do Eco:exemplos/caverna/caverna\r\n  A\xe7\xe3o na Ilha:livros/ilha/ilha\r\n"
         " Contos curtos\r\n  O Farol da Ilha Rasa:livros/farol/farol\r\n"},
        {"grupoNovo", Exemplo, "Novos livros", "A Ilha", Exemplo + " Novos livros\r\n  A Ilha:livros/ilha/ilha\r\n"},
        {"substituiNoLugar", Exemplo + "  A Ilha:livros/ilha/ilha\r\n", "Contos curtos", "A Ilha Nova",
         Exemplo + "  A Ilha Nova:livros/ilha/ilha\r\n"},
        {"substituiMantendoORecuo", "T\n\tG\n\t\tvelho:livros/ilha/ilha\n\t\tB:livros/b/b\n", "G", "novo",
         "T\n\tG\n\t\tnovo:livros/ilha/ilha\n\t\tB:livros/b/b\n"},
        {"mudaDeGrupo", "T\n A\n  Ilha:livros/ilha/ilha\n  B:livros/b/b\n C\n  D:livros/d/d\n", "C", "Ilha",
         "T\n A\n  B:livros/b/b\n C\n  D:livros/d/d\n  Ilha:livros/ilha/ilha\n"},
        {"lfMantido", "T\n G\n  B:livros/b/b\n", "G", "Ilha", "T\n G\n  B:livros/b/b\n  Ilha:livros/ilha/ilha\n"},
        {"semFimNaUltima", "T\r\n G\r\n  B:livros/b/b", "G", "Ilha", "T\r\n G\r\n  B:livros/b/b\r\n  Ilha:livros/ilha/ilha"},
        {"grupoVazio", "T\n G\n H\n  B:livros/b/b\n", "G", "Ilha", "T\n G\n  Ilha:livros/ilha/ilha\n H\n  B:livros/b/b\n"},
        {"soOTitulo", "T", "Novos livros", "Ilha", "T\r\n Novos livros\r\n  Ilha:livros/ilha/ilha"},
        {"outroLivroComONomeNoTitulo", "T\n G\n  livros/ilha/ilha:livros/b/b\n", "G", "Ilha",
         "T\n G\n  livros/ilha/ilha:livros/b/b\n  Ilha:livros/ilha/ilha\n"},
    };
}

// Each case's `nome` becomes its test name, so names must stay unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Catalogo, CatalogoComLivro, ::testing::ValuesIn(CasosCatalogo()),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoRemocao {
    const char* nome;
    QByteArray antes;
    QByteArray depois;
};

class CatalogoSemLivro : public ::testing::TestWithParam<CasoRemocao> {};

TEST_P(CatalogoSemLivro, TiraSoALinhaDoLivro)
{
    // SemLivro returns the rewritten bytes directly, with no refusal to check.
    EXPECT_EQ(SemLivro(GetParam().antes, QStringLiteral("ilha")), GetParam().depois);
}

// ultimaSemFim: removing an unterminated last line also drops the CR LF before it, giving
// Exemplo.chopped(2). outroPrefixo: "livros/ilha/ilha2" only begins with the link, so it is kept.
INSTANTIATE_TEST_SUITE_P(Catalogo, CatalogoSemLivro,
                         ::testing::Values(CasoRemocao{"noMeio", Exemplo + "  Ilha:livros/ilha/ilha\r\n  Z:livros/z/z\r\n",
                                                       Exemplo + "  Z:livros/z/z\r\n"},
                                           CasoRemocao{"ultimaSemFim", Exemplo + "  Ilha:livros/ilha/ilha", Exemplo.chopped(2)},
                                           CasoRemocao{"ausente", Exemplo, Exemplo},
                                           CasoRemocao{"outroPrefixo", "T\n G\n  X:livros/ilha/ilha2\n",
                                                       "T\n G\n  X:livros/ilha/ilha2\n"}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoRecusa {
    const char* nome;
    const char* grupo;
    const char* titulo;
};

class CatalogoRecusa : public ::testing::TestWithParam<CasoRecusa> {};

// Each case is refused. A refused rewrite carries no bytes, so a caller cannot write a half-valid
// catalogue by mistake.
TEST_P(CatalogoRecusa, TituloQueNaoCabeNumaLinha)
{
    const Reescrita r = ComLivro(Exemplo, QString::fromUtf8(GetParam().grupo), QString::fromUtf8(GetParam().titulo),
                                 QStringLiteral("ilha"));
    EXPECT_FALSE(r.recusa.isEmpty());
    EXPECT_TRUE(r.bytes.isEmpty());
}

// grupoVazio passes a single space, so blank text counts as empty. The other cases put a colon, a
// bar, a line break, a character Windows-1252 lacks, or too many characters into one line.
INSTANTIATE_TEST_SUITE_P(
    Catalogo, CatalogoRecusa,
    ::testing::Values(
        CasoRecusa{"grupoVazio", " ", "Ilha"}, CasoRecusa{"tituloVazio", "G", ""},
        CasoRecusa{"doisPontosNoGrupo", "G:livros/x/x", "Ilha"}, CasoRecusa{"barraNoTitulo", "G", "a|http://x"},
        CasoRecusa{"quebraDeLinha", "G", "Ilha\r\n  X:livros/x/x"}, CasoRecusa{"foraDoWindows1252", "G", "Ilha ☃"},
        CasoRecusa{"longoDemais", "G",
                   "IlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlhaIlha!"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Catalogo, VazioERecusado)
{
    // An empty catalogue has no title line to keep, so adding a book to it is refused.
    EXPECT_FALSE(ComLivro("", QStringLiteral("G"), QStringLiteral("Ilha"), QStringLiteral("ilha")).recusa.isEmpty());
}

TEST(Catalogo, AutoresRegistrados)
{
    // Authors are kept apart from the catalogue, starting from empty bytes. The lookup needs an
    // exact name: "ilh" finds nothing even though "ilha" begins with it. Removing "ilha" leaves
    // "ilha-2"'s author in place.
    QByteArray r = ComAutor({}, QStringLiteral("ilha"), "ana");
    r = ComAutor(r, QStringLiteral("ilha-2"), "rui silva");
    EXPECT_EQ(AutorDoLivro(r, QStringLiteral("ilha")), "ana");
    EXPECT_EQ(AutorDoLivro(r, QStringLiteral("ilha-2")), "rui silva");
    EXPECT_EQ(AutorDoLivro(r, QStringLiteral("ilh")), "");
    r = SemAutor(r, QStringLiteral("ilha"));
    EXPECT_EQ(AutorDoLivro(r, QStringLiteral("ilha")), "");
    EXPECT_EQ(AutorDoLivro(r, QStringLiteral("ilha-2")), "rui silva");
}

TEST(Catalogo, ReescreveTravadoTrocaOArquivoInteiro)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("avents.txt"));
    const QString trava = dir.filePath(QStringLiteral("trava"));
    // The file does not exist before the first call, so `antes` starts empty. The two calls then
    // give "x" and then "xx", which shows the first write created the file.
    const auto grava = [](const QByteArray& antes) { return Reescrita{{}, antes + "x"}; };
    ASSERT_EQ(ReescreveTravado(arquivo, trava, grava), QString());
    ASSERT_EQ(ReescreveTravado(arquivo, trava, grava), QString());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "xx");
    // Only the file, the lock and nothing temporary are left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Each rewrite opens the lock anew, as another process would: none of them is lost.
TEST(Catalogo, ReescritasAoMesmoTempoSeRevezam)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("avents.txt"));
    const QString trava = dir.filePath(QStringLiteral("trava"));
    // 4 threads × 40 rewrites = 160 appends. A rewrite whose read and write were not both under
    // the lock would overwrite another's append and leave fewer than 160 'x'.
    constexpr int quantosFios = 4;
    constexpr int vezes = 40;
    std::vector<std::thread> fios;
    for (int i = 0; i < quantosFios; ++i)
        fios.emplace_back([&] {
            for (int v = 0; v < vezes; ++v)
                ReescreveTravado(arquivo, trava, [](const QByteArray& antes) { return Reescrita{{}, antes + "x"}; });
        });
    for (std::thread& t : fios)
        t.join();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(quantosFios * vezes, 'x'));
}

TEST(Catalogo, RecusaDaMudancaDeixaOArquivo)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("avents.txt"));
    const QString trava = dir.filePath(QStringLiteral("trava"));
    // The file is first given the known bytes "velho".
    ASSERT_EQ(ReescreveTravado(arquivo, trava, [](const QByteArray&) { return Reescrita{{}, "velho"}; }), QString());
    // The refusal text comes back as the result, and the "novo" bytes given alongside it are never
    // written.
    EXPECT_EQ(ReescreveTravado(arquivo, trava,
                               [](const QByteArray&) {
                                   return Reescrita{QStringLiteral("não"), "novo"};
                               }),
              QStringLiteral("não"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "velho");
}

TEST(Catalogo, PastaDoServidorFicaForaDeVorpek)
{
    // A trailing slash on the root is absorbed, so both spellings give the same folder.
    EXPECT_EQ(PastaDoServidor(QStringLiteral("/b")), QStringLiteral("/b/.publicar/"));
    EXPECT_EQ(PastaDoServidor(QStringLiteral("/b/")), QStringLiteral("/b/.publicar/"));
}

} // namespace
