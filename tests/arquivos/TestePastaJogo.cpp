// Book folders: the template, loading a book with or without its pictures.
#include "AcessoDeTeste.h"
#include "arquivos/PastaJogo.h"
#include "arte/Padroes.h"
#include "motor/ArquivoLivro.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder and a fresh game. The fields initialise in declaration
// order: texto wraps &doc and jogo takes texto and mundo, so those must stay declared above jogo.
// dirProg is the program folder handed to the loaders, and the game folder falls back to it.
struct Pasta : ::testing::Test {
    QTemporaryDir dir;
    QTextDocument doc;
    TextoLivro texto{&doc};
    MundoGravador mundo;
    Jogo jogo{texto, mundo};
    const QString dirProg = QStringLiteral("/programa/");

    // Returns the file's full path so a test can hand it straight to CarregaPasta.
    QString Arquivo(const QString& nome, const QByteArray& bytes)
    {
        QFile f(dir.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // Saves a solid BMP of the given size and colour into the same folder as the book, where
    // loading the book can find it.
    void Figura(const QString& nome, QSize tamanho, QColor cor)
    {
        QImage img(tamanho, QImage::Format_RGB32);
        img.fill(cor);
        img.save(dir.filePath(nome), "BMP");
    }
};

} // namespace

TEST_F(Pasta, ModeloEUmLivroPadraoDeQuatorzeLinhas)
{
    // The folder and gallery are changed first, so the asserts show that ColocaModelo puts back
    // both dirProg and AlbumPadrao.
    jogo.MudaDirJogo(QStringLiteral("/outro/"));
    AcessoDeTeste::galeria(jogo).fill(Qt::red);
    ColocaModelo(jogo, doc, dirProg);
    EXPECT_EQ(texto.NumLinhas(), 14);
    EXPECT_TRUE(texto.EhTextoPadrao());
    EXPECT_EQ(texto.LeLinha(4), QStringLiteral("Primeira página do jogo"));
    EXPECT_EQ(texto.LeLinha(5), QString());
    EXPECT_EQ(jogo.vista().Titulo.texto, QStringLiteral("Jogo "));
    EXPECT_EQ(jogo.dirJogo(), dirProg);
    EXPECT_EQ(jogo.galeria(), AlbumPadrao());
}

TEST_F(Pasta, CarregaTextoNomeEPastaComFigurasQueExistem)
{
    // The bytes are Windows-1252 with CRLF ends: \xe1 decodes to "á", and the three lines give
    // NumLinhas 3.
    const QString caminho = Arquivo(QStringLiteral("dragao.txt"), "@000\r\nOl\xe1\r\n@FIM\r\n");
    Figura(QStringLiteral("dadoa.bmp"), {192, 35}, Qt::blue); // attack strip only
    CarregaPasta(jogo, doc, caminho, dirProg);
    EXPECT_EQ(texto.NumLinhas(), 3);
    EXPECT_EQ(texto.LeLinha(1), QStringLiteral("Olá"));
    // The game folder becomes the book file's folder, in native separators with a trailing
    // separator.
    EXPECT_EQ(jogo.dirJogo(), QDir::toNativeSeparators(dir.path() + QLatin1Char('/')));
    EXPECT_EQ(jogo.vista().Titulo.texto, QStringLiteral("dragao "));
    EXPECT_EQ(jogo.matDadAt().pixelColor(10, 10), QColor(Qt::blue));
    // No defence strip is in the folder, so the default one stays.
    EXPECT_EQ(jogo.matDadDf(), FaixaDadoPadrao());
    EXPECT_EQ(jogo.galeria(), AlbumPadrao());
}

TEST_F(Pasta, TextoIlegivelColocaOModelo)
{
    // The file is never created, so loading falls back to the template with its 14 lines, title
    // and program folder.
    CarregaPasta(jogo, doc, dir.filePath(QStringLiteral("sumiu.txt")), dirProg);
    EXPECT_EQ(texto.NumLinhas(), 14);
    EXPECT_EQ(jogo.vista().Titulo.texto, QStringLiteral("Jogo "));
    EXPECT_EQ(jogo.dirJogo(), dirProg);
}

TEST_F(Pasta, GravaLivroComCrLfEmWindows1252)
{
    // Four lines, one of them empty, become four CRLF-ended lines with no line dropped.
    PoeLinhas(doc, {QStringLiteral("@000"), QStringLiteral("Olá"), QString(), QStringLiteral("@FIM")});
    const QString caminho = dir.filePath(QStringLiteral("Jogo.txt"));
    GravaBytes(caminho, BytesDoLivro(doc));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("@000\r\nOl\xe1\r\n\r\n@FIM\r\n"));
}
