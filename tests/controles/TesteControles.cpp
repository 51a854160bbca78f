// The shared controls: gauges and picture buttons, as real widgets.
#include "controles/Controles.h"
#include "motor/EstadoJogo.h"
#include "motor/Numeros.h"
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Columns of the gauge's middle row painted in its fore colour.
int ColunasDaFrente(BarraMedidor& barra, const Medidor& m)
{
    const QImage imagem = barra.grab().toImage();
    int n = 0;
    for (int x = 0; x < imagem.width(); ++x)
        n += imagem.pixelColor(x, imagem.height() / 2) == ParaQColor(m.corFrente);
    return n;
}

} // namespace

TEST(BarraMedidor, ValoresEnormesPintamNaProporcao)
{
    const struct {
        int maximo, valor, colunas;
    } casos[] = {
        {10, 5, 50}, {INT32_MAX, INT32_MAX - 1, 99}, {INT32_MAX, INT32_MAX / 2, 49}, {INT32_MAX, INT32_MAX, 100},
    };
    for (const auto& c : casos) {
        QWidget pai;
        BarraMedidor barra(&pai, QPoint(0, 0), 5);
        Medidor m;
        m.maximo = c.maximo;
        m.DefineValor(c.valor);
        m.largura = 100;
        barra.Mostra(m);
        EXPECT_EQ(ColunasDaFrente(barra, m), c.colunas) << c.maximo << " " << c.valor;
    }
}
