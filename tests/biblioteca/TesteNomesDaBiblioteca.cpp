// The library's names and lists, without a server: which names stay inside the book's folder,
// which are the program's own, and how long a list may be.
#include "biblioteca/Biblioteca.h"
#include "biblioteca/CanalHttp.h"
#include "motor/ArquivoLivro.h"
#include <QBuffer>
#include <gtest/gtest.h>
#include <optional>

// Only relative names made of plain segments pass. Absolute paths, "." or ".." segments,
// backslashes, drive prefixes, empty segments, a trailing "/" and control characters such as tab,
// newline and 0x7f are refused. ".." inside a segment, as in "..dots..bmp", is allowed.
TEST(NomeLocal, SoNomesDentroDaPasta)
{
    const struct {
        const char* nome;
        bool seguro;
    } casos[] = {
        {"fundo.jpg", true},    {"fig/fundo.jpg", true}, {"a/b/c.wav", true}, {"..dots..bmp", true}, {"", false},
        {"/etc/passwd", false}, {"..", false},           {".", false},        {"../x.txt", false},   {"a/../../x", false},
        {"a/./x", false},       {"a\\x.txt", false},     {"C:x.txt", false},  {"c:/x", false},       {"a//b", false},
        {"pasta/", false},      {"a\tb", false},         {"a\nb", false},     {"a\x7f", false},
    };
    // The streamed name tells which case failed.
    for (const auto& c : casos)
        EXPECT_EQ(NomeLocalSeguro(QString::fromLatin1(c.nome)), c.seguro) << c.nome;
}

// NomeDoPrograma ignores case ("VORPEK.INI", "0123.HTM") and takes four-digit .htm pages, but not
// five digits or a letter among them. NomeDeFolha takes a bare .bmp, .jpg or .jpeg name with a
// stem, not a subfolder or parent path nor a name whose last extension differs. A program name
// ending in .bmp, such as "pers.bmp", is not a sheet.
TEST(NomeLocal, NomesDoProgramaEFolhas)
{
    const struct {
        const char* nome;
        bool doPrograma;
        bool folha;
    } casos[] = {
        {"vorpek.ini", true, false},
        {"VORPEK.INI", true, false},
        {"avents.txt", true, false},
        {"fotos.txt", true, false},
        {"indice.txt", true, false},
        {"0000.htm", true, false},
        {"0123.HTM", true, false},
        {"quelar.css", true, false},
        {"exemplos", true, false},
        {"recebidos", true, false},
        {"quelar", true, false},
        {"quelar-roteiro", true, false},
        {"quelar-verifica", true, false},
        {"quelar-chat-servidor", true, false},
        {"quelar-arte", true, false},
        {"quelar-web", true, false},
        {"quelar_motorweb.so", true, false},
        {"quelar_motorsom.so", true, false},
        {"quelar_bancada.so", true, false},
        {"pers.bmp", true, false},
        {"dadoa.bmp", true, false},
        {"dadod.bmp", true, false},
        {"jogo.rec", true, false},
        {"guerreiros.bmp", false, true},
        {"Magos.JPG", false, true},
        {"foto.jpeg", false, true},
        {"00000.htm", false, false},
        {"a000.htm", false, false},
        {"caverna", false, false},
        {"fig.png", false, false},
        {".bmp", false, false},
        {"sub/x.bmp", false, false},
        {"../x.bmp", false, false},
        {"x.bmp.txt", false, false},
    };
    for (const auto& c : casos) {
        const QString nome = QString::fromLatin1(c.nome);
        EXPECT_EQ(NomeDoPrograma(nome), c.doPrograma) << c.nome;
        EXPECT_EQ(NomeDeFolha(nome), c.folha) << c.nome;
    }
}

// LeLista stops at `limite` bytes or LimiteLinhasLista lines and then yields nothing rather than a
// cut list. "um\r\ndois\r\n" is 10 bytes, so it reads two lines with a limit of 10 and fails with
// 9. Mixed CRLF, LF and lone CR endings all split, giving four lines, and empty input with limit 0
// gives an empty list. Exactly LimiteLinhasLista lines fit; one more "a" fails, and so do
// LimiteLinhasLista+1 lone CRs.
TEST(Lista, LinhasDentroDosLimites)
{
    const QByteArray maximo = QByteArray("a\r\n").repeated(LimiteLinhasLista);
    const struct {
        QByteArray bytes;
        qint64 limite;
        std::optional<qsizetype> linhas;
    } casos[] = {
        {"um\r\ndois\nt\xeas\rquatro", 100, 4},
        {"um\r\ndois\r\n", 10, 2},
        {"um\r\ndois\r\n", 9, std::nullopt},
        {"", 0, 0},
        {maximo, LimiteLista, LimiteLinhasLista},
        {maximo + "a", LimiteLista, std::nullopt},
        {QByteArray(LimiteLinhasLista + 1, '\r'), LimiteLista, std::nullopt},
    };
    for (const auto& c : casos) {
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const std::optional<QStringList> linhas = LeLista(buffer, c.limite);
        // Only the first 20 bytes are printed, which keeps the messages of the large cases short.
        ASSERT_EQ(linhas.has_value(), c.linhas.has_value()) << c.bytes.left(20).constData();
        if (linhas) {
            EXPECT_EQ(linhas->size(), *c.linhas);
            // The lines must equal a whole-buffer decode through DeWindows1252 and DivideLinhas,
            // so LeLista splits and decodes the same way, the non-ASCII byte included.
            EXPECT_EQ(*linhas, DivideLinhas(DeWindows1252(c.bytes)));
        }
    }
}
