// Book pictures: JPEG through libjpeg-turbo into 24-bit pictures, bitmaps, and files that are not pictures.
#include "markup/Figuras.h"
#include "runtime/Erro.h"
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Red, green and blue thirds: a swapped channel order shows at once.
QImage Tercos(QImage::Format formato)
{
    // Drawn in RGB32 and then converted, so every case holds the same three colour bands, each 30
    // pixels wide, in its own format.
    QImage img(90, 30, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 30, 30, Qt::red);
    p.fillRect(30, 0, 30, 30, Qt::green);
    p.fillRect(60, 0, 30, 30, Qt::blue);
    p.end();
    return img.convertToFormat(formato);
}

// Each channel may be off by up to 8 out of 255, which leaves room for JPEG's lossy coding.
// Grayscale cases compare against the converted grey original, not pure red.
bool Perto(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

} // namespace

// Each picture is saved by Qt and read back through CarregaFigura. Then its size and the colour at
// the centre of each band are checked.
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
        // t gives x = 15, 45 and 75, the centre of each band, away from the edges that JPEG blurs.
        for (int t = 0; t < 3; ++t)
            EXPECT_TRUE(Perto(img.pixelColor(15 + 30 * t, 15), original.pixelColor(15 + 30 * t, 15))) << t;
    }
    // A JPEG decodes to three bytes per pixel, even when the file holds a single grey channel.
    EXPECT_EQ(DecodificaJpeg(dir.filePath(QStringLiteral("cor.jpg"))).format(), QImage::Format_RGB888);
}

TEST(Figuras, ArquivoQueNaoEFiguraRelataErro)
{
    QTemporaryDir dir;
    // Content and name disagree in both directions here: a bitmap named .jpg and a JPEG named .bmp
    // must both be refused.
    ASSERT_TRUE(Tercos(QImage::Format_RGB32).save(dir.filePath(QStringLiteral("bitmap.jpg")), "BMP"));
    ASSERT_TRUE(Tercos(QImage::Format_RGB32).save(dir.filePath(QStringLiteral("jpeg.bmp")), "JPG"));
    QFile cortado(dir.filePath(QStringLiteral("cortado.jpg")));
    ASSERT_TRUE(cortado.open(QIODevice::WriteOnly));
    Tercos(QImage::Format_RGB32).save(dir.filePath(QStringLiteral("ok.jpg")), "JPG");
    QFile ok(dir.filePath(QStringLiteral("ok.jpg")));
    ASSERT_TRUE(ok.open(QIODevice::ReadOnly));
    // Only the first 40 bytes of a valid JPEG are copied, so the data ends right after the header.
    cortado.write(ok.read(40)); // a header and nothing more
    cortado.close();
    // An empty file. The "nada" names below are never created, so missing files must raise the
    // error report as well.
    QFile(dir.filePath(QStringLiteral("vazio.jpg"))).open(QIODevice::WriteOnly);
    for (const char* nome : {"bitmap.jpg", "jpeg.bmp", "cortado.jpg", "vazio.jpg", "nada.jpg", "nada.bmp"})
        EXPECT_THROW(CarregaFigura(dir.filePath(QString::fromUtf8(nome))), ErroRelatado) << nome;
    // A directory named like a picture is no picture either.
    QDir(dir.path()).mkdir(QStringLiteral("pasta.bmp"));
    EXPECT_THROW(CarregaBmp(dir.filePath(QStringLiteral("pasta.bmp"))), ErroRelatado);
}
