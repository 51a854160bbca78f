/*
 * Finds the columns of the page numbers in choice and marker lines, leaving what the line means to
 * the engine's readers. `PaginasDaEscolha` first lets `LeNumerosEscolha` accept the whole line. It
 * then cuts the text after the colon at commas, and `PoeNumero` keeps each piece `LeInteiro`
 * reads. `PaginaDoSalto` takes the value from `LeSalto` and only finds its column.
 */
#include "editor/NumerosDePagina.h"
#include "motor/Erro.h"
#include "motor/LeituraLivro.h"
#include "motor/Numeros.h"
#include <algorithm>

namespace {

// The number in columns [de, ate) of the line, when it reads as one.
void PoeNumero(QList<NumeroDePagina>& numeros, const QString& linha, int de, int ate)
{
    if (const std::optional<int32_t> n = LeInteiro(QStringView(linha).mid(de, ate - de)))
        numeros.append({de, ate - de, *n});
}

} // namespace

QList<NumeroDePagina> PaginasDaEscolha(const QString& linha)
{
    NumerosEscolha n;
    try {
        n = LeNumerosEscolha(linha);
    } catch (const ErroRelatado&) {
        return {}; // the game cannot follow it either
    }
    // The same text `LeNumerosEscolha` reads, split at the same commas.
    QList<NumeroDePagina> numeros;
    const int base = int(linha.indexOf(u':')) + 1;
    const int fim = std::min<int>(int(linha.size()), base + 100);
    const int primeira = int(linha.indexOf(u',', base));
    if (primeira < 0 || primeira >= fim) {
        PoeNumero(numeros, linha, base, fim);
        return numeros;
    }
    PoeNumero(numeros, linha, base, primeira);
    // Only a "?" line whose numbers have `tres` set has a second and a third page.
    if (!linha.startsWith(u'?') || !n.tres)
        return numeros;
    const int segunda = int(linha.indexOf(u',', primeira + 1));
    PoeNumero(numeros, linha, primeira + 1, segunda);
    PoeNumero(numeros, linha, segunda + 1, fim);
    return numeros;
}

QList<NumeroDePagina> PaginaDoSalto(const QString& marcador)
{
    const std::optional<Salto> salto = LeSalto(marcador);
    if (!salto)
        return {};
    const qsizetype numeros = marcador.indexOf(QLatin1String("rnd")) + 4;
    const int segunda = int(marcador.indexOf(u',', marcador.indexOf(u',', numeros) + 1)) + 1;
    // `indexOf` gives -1 when the second comma is missing, so `segunda` is 0. With "rnd=3,5,120"
    // the span starts at column 8 and runs to the end.
    if (segunda <= 0)
        return {};
    return {{segunda, int(marcador.size()) - segunda, salto->destino}};
}
