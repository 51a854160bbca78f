// What each line of a book is: the page search's and the presenter's reading, line by line.
#include "editor/PapeisLinhas.h"
#include "motor/Erro.h"
#include "motor/LeituraLivro.h"
#include "motor/Numeros.h"
#include <algorithm>

namespace {

// Roles of a page's body from `i`, its marker's next line; returns the line after the body.
int PapeisDoCorpo(const QStringList& linhas, int i, QList<PapelLinha>& papeis)
{
    const int n = int(linhas.size());
    for (; i < n; ++i) {
        switch (ClassificaCorpo(linhas[i])) {
        case TipoCorpo::FimDePagina: return i;
        case TipoCorpo::Comentario: papeis[i] = PapelLinha::Comentario; break;
        case TipoCorpo::Tags: papeis[i] = PapelLinha::Tags; break;
        case TipoCorpo::Texto: papeis[i] = PapelLinha::Texto; break;
        case TipoCorpo::Escolha:
            // Up to four lines: the first, and each next one that continues them.
            for (int k = 0; k < 4 && i < n && (k == 0 || ContinuaEscolhas(linhas[i])); ++k, ++i)
                papeis[i] = PapelLinha::Escolha;
            return i;
        }
    }
    return i;
}

bool EhFim(const QString& linha)
{
    return linha.startsWith(QLatin1String("@FIM"));
}

} // namespace

int PaginaDoMarcador(const QString& linha)
{
    if (linha.size() < 4 || linha[0] != u'@')
        return -1;
    int numero = 0;
    for (int k = 1; k <= 3; ++k) {
        if (linha[k] < u'0' || linha[k] > u'9')
            return -1;
        numero = numero * 10 + (linha[k].unicode() - u'0');
    }
    return numero;
}

QList<PapelLinha> PapeisDasLinhas(const QStringList& linhas)
{
    const int n = int(linhas.size());
    QList<PapelLinha> papeis(n, PapelLinha::Ignorada);
    int i = 0;
    for (; i < n && linhas[i].startsWith(QLatin1String("/@")); ++i)
        papeis[i] = PapelLinha::Abertura;
    for (; i < n && (linhas[i].isEmpty() || linhas[i].startsWith(QLatin1String("/*"))); ++i)
        papeis[i] = PapelLinha::Cabecalho;
    while (i < n) {
        const QString& linha = linhas[i];
        if (EhFim(linha)) {
            papeis[i] = PapelLinha::Fim;
            break;
        }
        if (PaginaDoMarcador(linha) >= 0) {
            papeis[i] = PapelLinha::Marcador;
            i = PapeisDoCorpo(linhas, i + 1, papeis);
            continue;
        }
        // Outside a page body: only comments are anything but lines never read.
        if (linha.startsWith(u'*'))
            papeis[i] = PapelLinha::Comentario;
        ++i;
    }
    return papeis;
}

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
    if (segunda <= 0)
        return {};
    return {{segunda, int(marcador.size()) - segunda, salto->destino}};
}
