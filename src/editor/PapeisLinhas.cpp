// What each line of a book is: the page search's and the presenter's reading, line by line.
#include "editor/PapeisLinhas.h"
#include "motor/LeituraLivro.h"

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
