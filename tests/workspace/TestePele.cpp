// The drawn artwork: fixed sizes, the skin's cut-out key and page colour, distinct button looks.
#include "ui/Pele.h"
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
        EXPECT_FALSE(QImage(QStringLiteral(":/arte/%1.png").arg(QLatin1String(a.nome))).isNull()) << a.nome;
        EXPECT_EQ(ArteGuardadaOuDesenhada(a), a.desenha()) << a.nome;
    }
}
