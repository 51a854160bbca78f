// A saved game "jogo.rec" from anywhere (the web reader takes uploads of it): its numbers are
// kept to what the panel can show, and its character number is checked before it is narrowed.
#include "motor/FixtureLivro.h"
#include <gtest/gtest.h>

using fixture_livro::Livro;

namespace {

// Character `pers`, then the eight records of eight numbers, record 1 from `primeira`.
QByteArray JogoSalvo(const QByteArray& pers, const QList<QByteArray>& primeira)
{
    QByteArray dados = pers + "\r\n";
    for (int i = 0; i < 64; ++i)
        dados += (i < primeira.size() ? primeira[i] : QByteArray("5")) + "\r\n";
    return dados;
}

struct JogoSalvoLido : ::testing::Test {
    Livro l{{"@000", "Inicio", "/Segue :1", "", "@001", "Um", "/Volta :0", "", "@FIM"}};
    void SetUp() override { l.Comeca(); }
};

} // namespace

TEST_F(JogoSalvoLido, MedidoresAteOQueOPainelMostra)
{
    const QByteArray enorme = "2000000000";
    ASSERT_TRUE(l.jogo.RecuperaJogo(JogoSalvo("1", {enorme, enorme, "7", enorme, "-4", "12", "123456", "1"})));
    const FichaPers& ficha = l.jogo.estado().Pers[1];
    EXPECT_EQ(ficha.ForcaAtual, 999);
    EXPECT_EQ(ficha.ForcaMax, 999);
    EXPECT_EQ(ficha.PoderAtual, 7);
    EXPECT_EQ(ficha.PoderMax, 999);
    EXPECT_EQ(ficha.SorteAtual, -4); // shown as 0, as before
    EXPECT_EQ(ficha.SorteMax, 12);
    EXPECT_EQ(ficha.LinhaSalva, 123456); // a place, not a gauge: the book's search copes with any
    EXPECT_EQ(l.jogo.vista().Forca.largura, 7 * 999);
    EXPECT_EQ(l.jogo.vista().Forca.valor, 999);
    EXPECT_EQ(l.jogo.vista().Poder.largura, 7 * 999);
    EXPECT_EQ(l.jogo.vista().Sorte.valor, 0);
    EXPECT_EQ(l.jogo.estado().Pagina, 1);
}

TEST_F(JogoSalvoLido, PersonagemAlemDoOitoRecusado)
{
    const EstadoJogo inicial;
    for (const char* pers : {"264", "-255", "9", "0"}) {
        EXPECT_FALSE(l.jogo.RecuperaJogo(JogoSalvo(pers, {"1", "1"}))) << pers;
        EXPECT_EQ(l.jogo.estado().PersAtual, 1) << pers;
        EXPECT_EQ(l.jogo.estado().Pers[1].ForcaMax, inicial.Pers[1].ForcaMax) << pers;
    }
}
