// The drawn artwork: fixed sizes, the skin's cut-out key and page colour, distinct button looks.
#include "arte/Pele.h"
#include <QResource>
#include <gtest/gtest.h>

namespace {
constexpr QRgb Magenta = qRgb(255, 0, 255);

void TemTamanho(const QImage& imagem, int largura, int altura)
{
    EXPECT_EQ(imagem.size(), QSize(largura, altura));
}
} // namespace

TEST(Pele, TamanhosFixos)
{
    TemTamanho(PeleJanela(), 790, 483);
    TemTamanho(LogoBarra(), 84, 22);
    TemTamanho(LogoPrincipal(), 302, 419);
    TemTamanho(TituloPrincipal(), 368, 92);
    TemTamanho(AberturaPadrao(), 266, 81);
    TemTamanho(DistintivoPadrao(), 86, 37);
    TemTamanho(PainelPadrao(), 139, 425);
    TemTamanho(BtUp(), 25, 11);
    TemTamanho(BtDw(), 25, 11);
    TemTamanho(Bdup(), 14, 11);
    TemTamanho(Bddw(), 14, 11);
    TemTamanho(StCima(), 13, 7);
    TemTamanho(StBaixo(), 13, 7);
    for (Icone i : {Icone::Pesquisar, Icone::Inserir, Icone::Gravar, Icone::Ver, Icone::Info})
        TemTamanho(BotaoTresQuadros(i), 32, 60);
    TemTamanho(BotaoMuda(), 18, 17);
}

TEST(Pele, CorDaPaginaERecorte)
{
    const QImage pele = PeleJanela();
    EXPECT_EQ(pele.pixel(6, 5), qRgb(148, 162, 181));
    for (QPoint p : {QPoint(789, 0), QPoint(0, 240), QPoint(789, 240), QPoint(400, 482)})
        EXPECT_EQ(pele.pixel(p), Magenta) << p.x() << "," << p.y();
    EXPECT_NE(pele.pixel(400, 300), Magenta);
}

TEST(Pele, DistintivoTemTransparencia)
{
    const QImage d = DistintivoPadrao();
    EXPECT_TRUE(d.hasAlphaChannel());
    EXPECT_EQ(qAlpha(d.pixel(85, 0)), 0);
}

TEST(Pele, BotoesPremidosDiferem)
{
    EXPECT_NE(BtUp(), BtDw());
    EXPECT_NE(Bdup(), Bddw());
    EXPECT_NE(StCima(), StBaixo());
    const QImage b = BotaoTresQuadros(Icone::Gravar);
    EXPECT_NE(b.copy(0, 0, 32, 20), b.copy(0, 20, 32, 20));
    EXPECT_NE(b.copy(0, 20, 32, 20), b.copy(0, 40, 32, 20));
}

// The pictures read from the resources are exactly their drawings, so the build never ships a
// stale one, and the window reads them rather than drawing them.
TEST(ArteGuardada, IgualAoDesenho)
{
    ASSERT_FALSE(ArtesGuardadas().empty());
    for (const ArteGuardada& a : ArtesGuardadas()) {
        const QResource r(QStringLiteral(":/arte/%1.img").arg(QLatin1String(a.nome)));
        EXPECT_FALSE(LeImagemCrua(r.data(), r.size()).isNull()) << a.nome;
        EXPECT_EQ(reinterpret_cast<quintptr>(r.data()) % 4, 0u) << a.nome; // read in place
        EXPECT_EQ(ArteGuardadaOuDesenhada(a), a.desenha()) << a.nome;
    }
}

// A bare picture reads back whole, from any alignment; data that is not a whole picture reads
// as none.
TEST(ImagemCrua, IdaEVolta)
{
    QImage img(5, 3, QImage::Format_ARGB32_Premultiplied);
    img.fill(qRgba(10, 20, 30, 255));
    img.setPixel(4, 2, qRgba(1, 2, 3, 4));
    const QByteArray crua = ImagemCrua(img);
    QByteArray torta = QByteArray(1, 'x') + crua;
    const auto* bytes = reinterpret_cast<const uchar*>(crua.constData());
    EXPECT_EQ(LeImagemCrua(bytes, crua.size()), img);
    EXPECT_EQ(LeImagemCrua(reinterpret_cast<const uchar*>(torta.constData()) + 1, crua.size()), img);
    EXPECT_TRUE(LeImagemCrua(bytes, crua.size() - 1).isNull());
    EXPECT_TRUE(LeImagemCrua(bytes, 10).isNull());
    EXPECT_TRUE(LeImagemCrua(nullptr, 0).isNull());
    QImage cinza(3, 2, QImage::Format_Indexed8);
    cinza.setColorTable({qRgb(0, 0, 0), qRgb(9, 9, 9)});
    cinza.fill(1);
    const QByteArray crua8 = ImagemCrua(cinza);
    EXPECT_EQ(LeImagemCrua(reinterpret_cast<const uchar*>(crua8.constData()), crua8.size()), cinza);
    EXPECT_TRUE(LeImagemCrua(reinterpret_cast<const uchar*>(crua8.constData()), crua8.size() - 8).isNull());
    QByteArray estreita = crua;
    estreita[12] = 4; // 4 bytes a line for 5 pixels of 4 bytes
    EXPECT_TRUE(LeImagemCrua(reinterpret_cast<const uchar*>(estreita.constData()), estreita.size()).isNull());
}
