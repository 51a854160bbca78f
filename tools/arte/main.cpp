// quelar-arte: draws the sample library's pictures from the program's own artwork: the club's
// photo sheets (the default sheet in two colourings) and the lighthouse book's opening picture.
#include "arte/Padroes.h"
#include "fotos/Fotos.h"
#include "motor/Erro.h"
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>

namespace {

// The grey sheet with each grey turned into a colour between `escuro` and `claro`.
QImage Colore(const QImage& cinza, QColor escuro, QColor claro)
{
    // Converting to RGB32 first lets setPixel take plain qRgb values whatever format the grey
    // sheet came in.
    QImage img = cinza.convertToFormat(QImage::Format_RGB32);
    // Straight blend by the grey level: g = 0 gives a, g = 255 gives b. For a = 40, b = 255, g =
    // 128 the integer maths gives 40 + 215 * 128 / 255 = 40 + 107 = 147.
    const auto mistura = [](int a, int b, int g) { return a + (b - a) * g / 255; };
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The pixel's grey level is the blend weight for all three channels.
            const int g = qGray(img.pixel(x, y));
            img.setPixel(x, y,
                         qRgb(mistura(escuro.red(), claro.red(), g), mistura(escuro.green(), claro.green(), g),
                              mistura(escuro.blue(), claro.blue(), g)));
        }
    return img;
}

// 266 x 81: a lighthouse on a rock at night, its beam over the sea, and the title.
QImage AberturaFarol()
{
    QImage img(266, 81, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The sky gradient runs over the top 60 rows; the sea band drawn next covers rows 60 to 80.
    QLinearGradient ceu(0, 0, 0, 60);
    ceu.setColorAt(0, QColor(8, 12, 40));
    ceu.setColorAt(1, QColor(40, 60, 110));
    p.fillRect(img.rect(), ceu);
    p.fillRect(QRect(0, 60, 266, 21), QColor(12, 30, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 150, 90));
    // A translucent triangle from the lamp at (42, 22) out to the right edge draws the beam.
    p.drawPolygon(QPolygonF({QPointF(42, 22), QPointF(266, 6), QPointF(266, 40)}));
    p.setBrush(QColor(50, 45, 40));
    p.drawEllipse(QRectF(10, 56, 70, 22));
    // Five bands, 7 pixels high, stacked upward and alternating white and red, each narrower than
    // the one below: i = 0 sits at y 51 and is 12 wide; i = 4 sits at y 23 and is 7.2 wide. The
    // lamp drawn next, at y 16 to 22, rests on the top band.
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i % 2 ? QColor(200, 40, 40) : QColor(240, 240, 235));
        p.drawRect(QRectF(36 + i * 0.6, 58 - 7 * (i + 1), 12 - i * 1.2, 7));
    }
    p.setBrush(QColor(255, 230, 120));
    p.drawRect(QRectF(38, 16, 8, 6));
    p.setBrush(QColor(60, 20, 20));
    p.drawPolygon(QPolygonF({QPointF(36, 16), QPointF(48, 16), QPointF(42, 9)}));
    QFont titulo(QStringLiteral("Liberation Serif"));
    titulo.setPixelSize(19);
    titulo.setBold(true);
    titulo.setItalic(true);
    p.setFont(titulo);
    p.setPen(QColor(255, 236, 170));
    p.drawText(QRect(70, 40, 190, 26), Qt::AlignCenter, QStringLiteral("O Farol da Ilha Rasa"));
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform must be set before QGuiApplication is built, so the tool runs without
    // a display and QPainter and fonts still work.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exactly one argument, the library folder; a wrong count exits with 2.
    if (argc != 2) {
        std::fputs("uso: quelar-arte PASTA_DA_BIBLIOTECA\n", stderr);
        return 2;
    }
    // The trailing slash lets each relative picture name be appended directly.
    const QString pasta = QString::fromLocal8Bit(argv[1]) + u'/';
    const struct {
        QString nome;
        QImage imagem;
    } figuras[] = {
        {QStringLiteral("club/editor/guerreiros.bmp"), Colore(FolhaPadrao(), QColor(40, 10, 0), QColor(255, 210, 150))},
        {QStringLiteral("club/editor/magos.bmp"), Colore(FolhaPadrao(), QColor(10, 0, 50), QColor(190, 220, 255))},
        {QStringLiteral("vorpek/livros/farol/fig/abertura.bmp"), AberturaFarol()},
    };
    try {
        for (const auto& f : figuras) {
            // Each picture sits in its own nested folder, created here if missing.
            QDir().mkpath(QFileInfo(pasta + f.nome).path());
            // A write failure arrives as ErroRelatado; the catch below reports it and exits with
            // 1, leaving any pictures already written in place.
            GravaBmp24(f.imagem, pasta + f.nome);
        }
    } catch (const ErroRelatado& e) {
        std::fprintf(stderr, "quelar-arte: %s\n", qPrintable(e.texto()));
        return 1;
    }
    return 0;
}
