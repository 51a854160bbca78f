// The variables window: its labels, their refresh and the show/hide toggle.
#include "controles/Tela.h"
#include "motor/Jogo.h"
#include "motor/janelas/JanelaVariaveis.h"
#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(JanelaVariaveis, CadaValorAoLadoDaSuaLegenda)
{
    JanelaVariaveis janela;
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Variáveis e valores"));
    // As wide as its whole title needs, 250 at the least.
    EXPECT_EQ(janela.size(), QSize(std::max(250, LarguraDoTitulo(&janela)), 100));
    EXPECT_EQ(janela.minimumSize(), janela.maximumSize()); // no resizing
    EXPECT_EQ(janela.windowModality(), Qt::NonModal);

    // Each caption with its value beside it, read top to bottom, the last one apart at the right.
    const char* legendas[] = {
        "Força máxima:", "Força atual:", "Poder máximo:", "Poder atual:", "Sorte máxima:", "Sorte atual:", "Valor sorteado rnd:"};
    janela.show();
    int linhaAnterior = -1;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(legendas[i]);
        QLabel* legenda = janela.Rotulos[2 * i + 1];
        QLabel* valor = janela.Rotulos[2 * i + 2];
        ASSERT_NE(legenda, nullptr);
        ASSERT_NE(valor, nullptr);
        EXPECT_EQ(legenda, janela.findChild<QLabel*>(QStringLiteral("Label%1").arg(2 * i + 1)));
        EXPECT_EQ(legenda->text(), QString::fromUtf8(legendas[i]));
        EXPECT_EQ(valor->text(), QStringLiteral("0"));
        for (QLabel* r : {legenda, valor}) {
            EXPECT_TRUE(r->isVisible());
            EXPECT_TRUE(janela.rect().contains(r->geometry())) << r->geometry().x() << "," << r->geometry().y();
            EXPECT_GE(r->width(), r->fontMetrics().horizontalAdvance(r->text())); // never cut
            EXPECT_EQ(r->font().family(), QStringLiteral("Arial"));
            EXPECT_EQ(r->font().pointSize(), 8);
        }
        EXPECT_FALSE(legenda->font().bold());
        EXPECT_TRUE(valor->font().bold());
        EXPECT_EQ(valor->y(), legenda->y()); // on the caption's line
        EXPECT_LE(legenda->x() + legenda->fontMetrics().horizontalAdvance(legenda->text()), valor->x());
        if (i < 6) {
            EXPECT_EQ(valor->x(), janela.Rotulos[2]->x()); // the gauges' values in one column
            EXPECT_GT(legenda->y(), linhaAnterior);        // in the order above
            linhaAnterior = legenda->y();
        } else {
            EXPECT_GT(legenda->x(), janela.Rotulos[2]->x()); // the draw stands apart, right of them
        }
    }
}

TEST(JanelaVariaveis, AtualizaMesmoEscondidaEAlternaDuasVezes)
{
    JanelaVariaveis janela;
    janela.Atualiza(Variaveis{7, 6, 3, 2, 10, 9, 42});
    const char* esperados[] = {"7", "6", "3", "2", "10", "9", "42"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(janela.Rotulos[2 * i + 2]->text(), QString::fromLatin1(esperados[i])) << i;

    janela.AlternaVisivel();
    EXPECT_TRUE(janela.isVisible());
    janela.Atualiza(Variaveis{7, 5, 3, 2, 10, 9, 42});
    EXPECT_EQ(janela.Rotulos[4]->text(), QStringLiteral("5"));
    janela.AlternaVisivel();
    EXPECT_FALSE(janela.isVisible());
    janela.AlternaVisivel();
    janela.close(); // the close box hides it too
    EXPECT_FALSE(janela.isVisible());
}

} // namespace
