// Draws as tables for real dice.
#include "edicao/Dados.h"

const QString LeituraDeDoisDados = QStringLiteral(
    "Quando uma seção pedir dois dados, role-os um depois do outro e leia um número de 1 a 36: "
    "(primeiro dado − 1) × 6 + segundo dado.");

namespace {

QString Faces(int de, int ate)
{
    return de == ate ? QString::number(de) : QStringLiteral("%1–%2").arg(de).arg(ate);
}

} // namespace

TabelaDado TabelaDeSorteio(int n, const std::function<int(int r)>& destino)
{
    TabelaDado t;
    n = std::max(n, 1);
    t.doisDados = n > 6;
    t.aproximada = n > 36;
    t.pedido = t.doisDados ? QStringLiteral("Role dois dados") : QStringLiteral("Role um dado");
    const int lados = t.doisDados ? 36 : 6;
    // Each value of the dice as a draw, or a roll again for the values past the last whole share.
    const int porSorteio = t.aproximada ? 0 : lados / n;
    const auto resultado = [&](int valor) {
        if (t.aproximada)
            return destino((valor - 1) * n / lados);
        return valor > porSorteio * n ? int(TabelaDado::RolaDeNovo) : destino((valor - 1) / porSorteio);
    };
    bool algumSalto = false;
    for (int valor = 1; valor <= lados;) {
        const int r = resultado(valor);
        int fim = valor;
        while (fim < lados && resultado(fim + 1) == r)
            ++fim;
        t.linhas.append({Faces(valor, fim), r});
        algumSalto = algumSalto || r >= 0;
        valor = fim + 1;
    }
    if (!algumSalto)
        t.linhas.clear();
    return t;
}
