// The variables window: its labels, their refresh and the show/hide toggle.
#include "motor/Jogo.h"
#include "motor/janelas/JanelaVariaveis.h"
#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(JanelaVariaveis, RotulosEmSeusLugares)
{
    JanelaVariaveis janela;
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Variáveis e valores"));
    EXPECT_EQ(janela.size(), QSize(250, 100));
    EXPECT_EQ(janela.minimumSize(), janela.maximumSize()); // no resizing
    EXPECT_EQ(janela.windowModality(), Qt::NonModal);

    struct Caso {
        int n;
        QPoint pos;
        const char* texto;
    };
    const Caso casos[] = {
        {1, {5, 5}, "Força máxima:"},  {2, {80, 5}, "0"},     {3, {18, 20}, "Força atual:"},
        {4, {80, 20}, "0"},            {5, {5, 35}, "Poder máximo:"}, {6, {80, 35}, "0"},
        {7, {18, 50}, "Poder atual:"}, {8, {80, 50}, "0"},    {9, {7, 65}, "Sorte máxima:"},
        {10, {80, 65}, "0"},           {11, {20, 80}, "Sorte atual:"}, {12, {80, 80}, "0"},
        {13, {121, 5}, "Valor sorteado rnd:"}, {14, {220, 5}, "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.n);
        QLabel* rotulo = janela.Label[c.n];
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo, janela.findChild<QLabel*>(QStringLiteral("Label%1").arg(c.n)));
        EXPECT_EQ(rotulo->pos(), c.pos);
        EXPECT_EQ(rotulo->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(rotulo->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(rotulo->font().pointSize(), 8);
        EXPECT_EQ(rotulo->font().bold(), c.n % 2 == 0); // the values are bold
    }
}

TEST(JanelaVariaveis, AtualizaMesmoEscondidaEAlternaDuasVezes)
{
    JanelaVariaveis janela;
    janela.Atualiza(Variaveis{7, 6, 3, 2, 10, 9, 42});
    const char* esperados[] = {"7", "6", "3", "2", "10", "9", "42"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(janela.Label[2 * i + 2]->text(), QString::fromLatin1(esperados[i])) << i;

    janela.AlternaVisivel();
    EXPECT_TRUE(janela.isVisible());
    janela.Atualiza(Variaveis{7, 5, 3, 2, 10, 9, 42});
    EXPECT_EQ(janela.Label[4]->text(), QStringLiteral("5"));
    janela.AlternaVisivel();
    EXPECT_FALSE(janela.isVisible());
    janela.AlternaVisivel();
    janela.close(); // the close box hides it too
    EXPECT_FALSE(janela.isVisible());
}

} // namespace
