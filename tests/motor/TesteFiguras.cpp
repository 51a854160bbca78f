// Book pictures: JPEG through libjpeg-turbo into 24-bit pictures, bitmaps, and files that are not pictures.
#include "AcessoDeTeste.h"
#include "arte/Padroes.h"
#include "motor/Figuras.h"
#include "motor/FixtureLivro.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixture_livro::Livro;

namespace {

// Red, green and blue thirds: a swapped channel order shows at once.
QImage Tercos(QImage::Format formato)
{
    QImage img(90, 30, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 30, 30, Qt::red);
    p.fillRect(30, 0, 30, 30, Qt::green);
    p.fillRect(60, 0, 30, 30, Qt::blue);
    p.end();
    return img.convertToFormat(formato);
}

bool Perto(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

} // namespace

TEST(Figuras, JpegEBitmapLidos)
{
    QTemporaryDir dir;
    const struct {
        const char* nome;
        const char* formato;
        QImage::Format cores;
    } casos[] = {
        {"cor.jpg", "JPG", QImage::Format_RGB32},
        {"cinza.jpeg", "JPG", QImage::Format_Grayscale8}, // one channel, widened to three
        {"cor.bmp", "BMP", QImage::Format_RGB32},
    };
    for (const auto& c : casos) {
        const QString caminho = dir.filePath(QString::fromUtf8(c.nome));
        const QImage original = Tercos(c.cores);
        ASSERT_TRUE(original.save(caminho, c.formato));
        const QImage img = CarregaFigura(caminho);
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(img.size(), QSize(90, 30));
        for (int t = 0; t < 3; ++t)
            EXPECT_TRUE(Perto(img.pixelColor(15 + 30 * t, 15), original.pixelColor(15 + 30 * t, 15))) << t;
    }
    EXPECT_EQ(DecodificaJpeg(dir.filePath(QStringLiteral("cor.jpg"))).format(), QImage::Format_RGB888);
}

TEST(Figuras, ArquivoQueNaoEFiguraRelataErro)
{
    QTemporaryDir dir;
    ASSERT_TRUE(Tercos(QImage::Format_RGB32).save(dir.filePath(QStringLiteral("bitmap.jpg")), "BMP"));
    ASSERT_TRUE(Tercos(QImage::Format_RGB32).save(dir.filePath(QStringLiteral("jpeg.bmp")), "JPG"));
    QFile cortado(dir.filePath(QStringLiteral("cortado.jpg")));
    ASSERT_TRUE(cortado.open(QIODevice::WriteOnly));
    Tercos(QImage::Format_RGB32).save(dir.filePath(QStringLiteral("ok.jpg")), "JPG");
    QFile ok(dir.filePath(QStringLiteral("ok.jpg")));
    ASSERT_TRUE(ok.open(QIODevice::ReadOnly));
    cortado.write(ok.read(40)); // a header and nothing more
    cortado.close();
    QFile(dir.filePath(QStringLiteral("vazio.jpg"))).open(QIODevice::WriteOnly);
    for (const char* nome : {"bitmap.jpg", "jpeg.bmp", "cortado.jpg", "vazio.jpg", "nada.jpg", "nada.bmp"})
        EXPECT_THROW(CarregaFigura(dir.filePath(QString::fromUtf8(nome))), ErroRelatado) << nome;
    // A directory named like a picture is no picture either.
    QDir(dir.path()).mkdir(QStringLiteral("pasta.bmp"));
    EXPECT_THROW(CarregaBmp(dir.filePath(QStringLiteral("pasta.bmp"))), ErroRelatado);
}

namespace {

QByteArray DoisBytes(int v)
{
    return QByteArray(1, char(v >> 8)) + char(v & 0xFF);
}

// A minimal grayscale JPEG whose header may claim any size: one-bit Huffman codes, and
// `varreduras` scans of one byte each (a whole block, or a block's DC in a progressive scan).
// At 8 x 8 it is a sound picture.
QByteArray JpegMinimo(int largura, int altura, bool progressivo, int varreduras = 1)
{
    QByteArray j("\xFF\xD8", 2);
    const auto segmento = [&j](uchar marcador, const QByteArray& corpo) {
        j += char(0xFF);
        j += char(marcador);
        j += DoisBytes(int(corpo.size()) + 2) + corpo;
    };
    segmento(0xDB, QByteArray(1, 0) + QByteArray(64, 1));
    segmento(progressivo ? 0xC2 : 0xC0,
             QByteArray(1, 8) + DoisBytes(altura) + DoisBytes(largura) + QByteArray("\x01\x01\x11\x00", 4));
    const QByteArray umCodigo = QByteArray(1, 1) + QByteArray(15, 0) + QByteArray(1, 0);
    segmento(0xC4, QByteArray(1, 0x00) + umCodigo);
    segmento(0xC4, QByteArray(1, 0x10) + umCodigo);
    for (int i = 0; i < varreduras; ++i) {
        segmento(0xDA, QByteArray("\x01\x01\x00\x00", 4) + char(progressivo ? 0 : 63) + char(0));
        j += char(0x3F); // "0" (no change), "0" (end of block), then padding
    }
    return j + QByteArray("\xFF\xD9", 2);
}

// A bitmap header with 256 grey levels whose run-length data ends at once: any size in a kilobyte.
QByteArray BmpComprimido(int largura, int altura)
{
    QByteArray b("BM");
    const auto quatro = [&b](int v) {
        for (int i = 0; i < 4; ++i)
            b += char((v >> (8 * i)) & 0xFF);
    };
    quatro(14 + 40 + 1024 + 2);
    quatro(0);
    quatro(14 + 40 + 1024);
    for (int v : {40, largura, altura, 1 | 8 << 16, 1 /* run lengths, 8 bits */, 2, 2835, 2835, 256, 0})
        quatro(v);
    for (int i = 0; i < 256; ++i)
        quatro(i * 0x010101);
    return b + QByteArray("\x00\x01", 2); // end of picture
}

} // namespace

TEST(Figuras, CabecalhoQueMenteRecusadoAntesDeDecodificar)
{
    ASSERT_EQ(DecodificaJpeg(JpegMinimo(8, 8, false), QStringLiteral("j")).size(), QSize(8, 8));
    ASSERT_EQ(DecodificaJpeg(JpegMinimo(8, 8, true), QStringLiteral("j")).size(), QSize(8, 8));
    QByteArray bmp = BmpComprimido(40, 20);
    QBuffer pequeno(&bmp);
    ASSERT_EQ(CarregaBmp(pequeno, QStringLiteral("b")).size(), QSize(40, 20));

    const struct {
        const char* caso;
        QByteArray jpeg;
    } jpegs[] = {
        {"wider than any picture shown", JpegMinimo(8200, 8, false)},
        {"more pixels than its bytes hold", JpegMinimo(2000, 2000, false)},
        {"progressive, more pixels than its bytes hold", JpegMinimo(3000, 3000, true)},
        {"a pass over the picture for each of 150 scans", JpegMinimo(8, 8, true, 150)},
    };
    for (const auto& c : jpegs) {
        const auto relato = Livro::Relato([&] { DecodificaJpeg(c.jpeg, QStringLiteral("x.jpg")); });
        EXPECT_TRUE(relato && relato->startsWith(QStringLiteral("JPEG error in \"x.jpg\": "))) << c.caso;
    }
    bmp = BmpComprimido(4000, 4000);
    QBuffer grande(&bmp);
    EXPECT_EQ(Livro::Relato([&] { CarregaBmp(grande, QStringLiteral("x.bmp")); }),
              QStringLiteral("Bitmap image is not valid: \"x.bmp\""));
}

TEST(Figuras, FiguraRecusadaSegueOCaminhoDeUmaIndecodificavel)
{
    QTemporaryDir dir;
    const auto escreve = [&dir](const char* nome, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromUtf8(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    escreve("gigante.jpg", JpegMinimo(2000, 2000, false));
    escreve("pers.bmp", BmpComprimido(4000, 4000));
    escreve("livro.txt", "@000\r\n@FIM\r\n");
    Livro l;
    l.jogo.MudaDirJogo(dir.path() + u'/');
    AcessoDeTeste::buf(l.jogo).imagem.fill(Qt::blue);
    const QImage abertura = l.jogo.aber().imagem;
    // "fnd" shows the page colour and keeps the page background; "abr" keeps its picture.
    EXPECT_EQ(Livro::Relato([&] { l.jogo.RodaTags(QStringLiteral("/*<bkg=C0C0C0><fnd=gigante.jpg><abr=gigante.jpg>")); }),
              std::nullopt);
    EXPECT_EQ(l.jogo.telao().imagem.size(), l.jogo.buf().imagem.size());
    EXPECT_EQ(l.jogo.telao().imagem.pixel(320, 240), qRgb(192, 192, 192));
    EXPECT_EQ(l.jogo.buf().imagem.pixel(320, 240), qRgb(0, 0, 255));
    EXPECT_EQ(l.jogo.aber().imagem, abertura);
    // A book's album is optional: the default one takes its place.
    CarregaPasta(l.jogo, l.documento, dir.filePath(QStringLiteral("livro.txt")), dir.path() + u'/');
    EXPECT_EQ(l.jogo.galeria(), AlbumPadrao());
}
