// The section numbers of a printed edition.
#include "edicao/Numeracao.h"
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <random>
#include <set>

namespace {

// Appended to every warning from QuebrasDasRegras.
const QString Impossivel = QStringLiteral(": os números já dados ou o tamanho do livro não deixam outro arranjo");

// Two numbers are close when strictly less than DistanciaMinima apart. Numbers exactly that far
// apart are allowed.
bool Perto(int a, int b)
{
    return std::abs(a - b) < DistanciaMinima;
}

// The pages whose numbers must stand apart from each page's: its targets, the pages that lead to
// it, and the other targets of those.
class Vizinhancas {
public:
    // Pages are addressed by their index in g.paginas. Each source is linked to each of its
    // targets, and its targets to each other. An origin missing from the edition still links its
    // targets to each other.
    explicit Vizinhancas(const GrafoSecoes& g)
    {
        for (int i = 0; i < g.paginas.size(); ++i)
            indice_.insert(g.paginas[i], i);
        vizinhos_.resize(g.paginas.size());
        for (const auto& [origem, destinos] : g.destinos) {
            const QList<int> alvos = Alvos(origem, destinos);
            const int o = indice_.value(origem, -1);
            for (int a : alvos) {
                if (o >= 0)
                    Liga(o, a);
                for (int b : alvos)
                    if (a != b)
                        Liga(a, b);
            }
        }
    }

    // Takes a page index, not a page number.
    const std::set<int>& De(int i) const { return vizinhos_[i]; }

private:
    // The indexes of the distinct targets in the edition, the page itself left out.
    QList<int> Alvos(int origem, const QList<int>& destinos) const
    {
        QList<int> alvos;
        for (int d : destinos) {
            const int i = indice_.value(d, -1);
            if (d != origem && i >= 0 && !alvos.contains(i))
                alvos << i;
        }
        return alvos;
    }

    void Liga(int a, int b)
    {
        vizinhos_[a].insert(b);
        vizinhos_[b].insert(a);
    }

    QHash<int, int> indice_;
    std::vector<std::set<int>> vizinhos_;
};

// The free numbers handed to the new pages, each where it breaks the fewest rules, then mended by
// swaps while a swap lowers the count.
class Sorteio {
public:
    // Works on the caller's vector, so each attempt needs its own copy.
    Sorteio(const GrafoSecoes& g, std::vector<int>& numeros) : viz_(g), numeros_(numeros) {}

    // livres is a copy, shuffled with the shared generator, so each attempt tries a different
    // order. Each new page, in turn, takes the free number with the lowest cost. The search stops
    // at cost 0, and ties keep the first in shuffled order. livres must hold at least as many
    // numbers as novas.
    void Distribui(const QList<int>& novas, std::vector<int> livres, std::mt19937& gerador)
    {
        std::shuffle(livres.begin(), livres.end(), gerador);
        for (int i : novas) {
            auto melhor = livres.end();
            int menor = INT32_MAX;
            for (auto it = livres.begin(); it != livres.end() && menor > 0; ++it)
                if (const int c = Custo(i, *it); c < menor) {
                    menor = c;
                    melhor = it;
                }
            // Pages placed earlier already count in the cost of later ones, because Custo sees
            // only numbers above 0.
            numeros_[i] = *melhor;
            livres.erase(melhor);
        }
        Conserta(novas, livres);
    }

    // Every rule broken, each pair counted from both sides.
    int Quebras() const
    {
        int total = 0;
        for (int i = 0; i < int(numeros_.size()); ++i)
            total += Custo(i, numeros_[i]);
        return total;
    }

private:
    // Counts the neighbours that already have a number close to `numero`. Pages still at 0 are
    // ignored.
    int Custo(int i, int numero) const
    {
        int c = 0;
        for (int v : viz_.De(i))
            c += numeros_[v] > 0 && Perto(numeros_[v], numero);
        return c;
    }

    // Swaps a new page's number with another new page's, or with a free number.
    void Conserta(const QList<int>& novas, std::vector<int>& livres)
    {
        // At most four passes. It stops early when a pass changes nothing, and only pages that
        // still break a rule are tried.
        for (int passada = 0; passada < 4; ++passada) {
            bool mudou = false;
            for (int i : novas) {
                if (Custo(i, numeros_[i]) == 0)
                    continue;
                // A swap with a free number is tried first, and with another new page only if that
                // fails. mudou comes last so the swaps still run once it is true.
                mudou = TrocaComLivre(i, livres) || TrocaComNova(i, novas) || mudou;
            }
            if (!mudou)
                return;
        }
    }

    // Takes the first free number that strictly lowers this page's cost. The old number goes back
    // into livres.
    bool TrocaComLivre(int i, std::vector<int>& livres)
    {
        const int antes = Custo(i, numeros_[i]);
        for (int& l : livres)
            if (Custo(i, l) < antes) {
                std::swap(numeros_[i], l);
                return true;
            }
        return false;
    }

    // Swaps, keeps the swap if the two pages' combined cost falls, and undoes it otherwise.
    bool TrocaComNova(int i, const QList<int>& novas)
    {
        for (int j : novas) {
            if (j == i)
                continue;
            const int antes = Custo(i, numeros_[i]) + Custo(j, numeros_[j]);
            std::swap(numeros_[i], numeros_[j]);
            if (Custo(i, numeros_[i]) + Custo(j, numeros_[j]) < antes)
                return true;
            std::swap(numeros_[i], numeros_[j]);
        }
        return false;
    }

    Vizinhancas viz_;
    std::vector<int>& numeros_; // by page index; 0 while not given
};

// Gives text like "linha 3: motivo". The line number counts from 1.
QString Recusa(int linha, const QString& motivo)
{
    return QStringLiteral("linha %1: %2").arg(linha).arg(motivo);
}

} // namespace

ArquivoNumeracao LeNumeracao(const QByteArray& bytes)
{
    // Takes a page of up to three digits and a section of up to four, with optional spaces around
    // '='. Trimming also drops a '\r'.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,3})\\s*=\\s*(\\d{1,4})\\s*$"));
    ArquivoNumeracao a;
    std::map<int, int> paginaDa; // section -> page
    const QList<QByteArray> linhas = bytes.split('\n');
    for (int n = 0; n < linhas.size(); ++n) {
        const QString linha = QString::fromUtf8(linhas[n]).trimmed();
        // Comment lines are kept, trimmed, so EscreveNumeracao can write them back.
        if (linha.startsWith(u'#'))
            a.comentarios << linha;
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch m = forma.match(linha);
        if (!m.hasMatch()) {
            a.erros << Recusa(n + 1, QStringLiteral("\"%1\" não é PAGINA=SECAO (uma página de 0 a 999, uma seção de 1 a 9999): "
                                                    "corrija a linha ou comece-a com \"#\"")
                                         .arg(linha.left(40)));
            continue;
        }
        const int pagina = m.captured(1).toInt(), secao = m.captured(2).toInt();
        // The rules are tested in order, and only the first one broken is reported. "12 = 40" sets
        // page 12 to section 40, and "0=1" is accepted.
        if (secao < 1)
            a.erros << Recusa(n + 1, QStringLiteral("a seção 0 não existe: as seções começam em 1"));
        else if (pagina == 0 && secao != 1)
            a.erros << Recusa(n + 1, QStringLiteral("a página 0 é sempre a seção 1, não a %1: corrija a linha").arg(secao));
        else if (pagina != 0 && secao == 1)
            a.erros << Recusa(n + 1, QStringLiteral("a seção 1 é sempre a página 0, não a %1: escolha outra seção").arg(pagina));
        else if (a.secoes.count(pagina))
            a.erros << Recusa(
                n + 1,
                QStringLiteral("a página %1 já tem a seção %2: deixe uma linha só para ela").arg(pagina).arg(a.secoes[pagina]));
        else if (paginaDa.count(secao))
            a.erros << Recusa(
                n + 1, QStringLiteral("a seção %1 já é da página %2: escolha outra seção").arg(secao).arg(paginaDa[secao]));
        else {
            a.secoes[pagina] = secao;
            paginaDa[secao] = pagina;
        }
    }
    return a;
}

QByteArray EscreveNumeracao(const std::map<int, int>& secoes, const QStringList& comentarios)
{
    // Kept comments replace the default header. The assignments follow in ascending page order.
    QByteArray bytes = comentarios.isEmpty()
                           ? QByteArray("# PAGINA=SECAO: as seções da edição impressa, mantidas de uma edição a outra.\n"
                                        "# Mude ou acrescente linhas para fixar uma página numa seção.\n")
                           : comentarios.join(u'\n').toUtf8() + '\n';
    for (const auto& [pagina, secao] : secoes)
        bytes += QByteArray::number(pagina) + '=' + QByteArray::number(secao) + '\n';
    return bytes;
}

QString ArquivoDeNumeracao(const QString& livro)
{
    const QFileInfo info(livro);
    // "dir/livro.txt" gives "dir/livro.numeracao". completeBaseName drops only the last suffix, so
    // "a.b.txt" gives "a.b.numeracao".
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".numeracao");
}

// Page 0 is always section 1. Given numbers are kept, and the other pages, called new, get free
// numbers. A given page that is no longer in the graph only adds a warning.
Numeracao Numera(const GrafoSecoes& grafo, const std::map<int, int>& dadas, uint32_t semente)
{
    Numeracao r;
    const int n = int(grafo.paginas.size());
    std::vector<int> numeros(n, 0);
    std::set<int> usados;
    QList<int> novas;
    QHash<int, int> indice;
    for (int i = 0; i < n; ++i)
        indice.insert(grafo.paginas[i], i);
    for (const auto& [pagina, secao] : dadas)
        if (!indice.contains(pagina))
            r.avisos << QStringLiteral("a página %1 não está mais na edição: a seção %2 fica livre").arg(pagina).arg(secao);
    // Starting at the page count keeps numbers 1 to n in the pool. A given number above n widens
    // it.
    int maior = n;
    for (int i = 0; i < n; ++i) {
        const int pagina = grafo.paginas[i];
        const auto dada = dadas.find(pagina);
        if (pagina == 0)
            numeros[i] = 1;
        else if (dada != dadas.end())
            numeros[i] = dada->second;
        else
            novas << i;
        // New pages add 0 here, which is outside the pool of 1 and above.
        usados.insert(numeros[i]);
        maior = std::max(maior, numeros[i]);
    }
    std::vector<int> livres;
    for (int s = 1; s <= maior; ++s)
        if (!usados.count(s))
            livres.push_back(s);
    // A few draws from the one seed, the first that breaks no rule or the one that breaks fewest.
    constexpr int tentativas = 12;
    std::mt19937 gerador(semente);
    std::vector<int> melhor;
    int menos = INT32_MAX;
    // All twelve attempts draw from the same generator, so each shuffle differs. The loop stops at
    // the first attempt with no break, and the first attempt always becomes the best so far.
    for (int t = 0; t < tentativas && menos > 0; ++t) {
        std::vector<int> tentativa = numeros;
        Sorteio sorteio(grafo, tentativa);
        sorteio.Distribui(novas, livres, gerador);
        if (const int q = sorteio.Quebras(); q < menos) {
            menos = q;
            melhor = std::move(tentativa);
        }
    }
    numeros = std::move(melhor);
    for (int i = 0; i < n; ++i)
        r.secaoDe[grafo.paginas[i]] = numeros[i];
    // Whatever breaks remain are reported as warnings.
    r.avisos << QuebrasDasRegras(grafo, r.secaoDe);
    return r;
}

// Walks the sections in reading order. Each source's targets become section numbers, with itself
// and unnumbered pages dropped, and the set removes repeats. A target close to its source is
// reported, and so is a pair of close targets. ditas reports each pair of sections only once, even
// when several sources share it.
QStringList QuebrasDasRegras(const GrafoSecoes& grafo, const std::map<int, int>& secaoDe)
{
    QStringList quebras;
    std::set<std::pair<int, int>> ditas;
    const auto secao = [&](int pagina) {
        const auto s = secaoDe.find(pagina);
        return s == secaoDe.end() ? 0 : s->second;
    };
    std::map<int, int> porSecao; // section -> page, so warnings come in the reader's order
    for (const auto& [pagina, s] : secaoDe)
        porSecao[s] = pagina;
    for (const auto& [s, pagina] : porSecao) {
        const auto d = grafo.destinos.find(pagina);
        if (d == grafo.destinos.end())
            continue;
        std::set<int> alvos;
        for (int destino : d->second)
            if (const int t = secao(destino); t > 0 && destino != pagina)
                alvos.insert(t);
        for (int t : alvos)
            if (Perto(s, t) && ditas.insert({std::min(s, t), std::max(s, t)}).second)
                quebras << QStringLiteral("a seção %1 manda para a seção %2, a menos de %3 números dela")
                                   .arg(s)
                                   .arg(t)
                                   .arg(DistanciaMinima) +
                               Impossivel;
        for (auto a = alvos.begin(); a != alvos.end(); ++a)
            for (auto b = std::next(a); b != alvos.end(); ++b)
                if (Perto(*a, *b) && ditas.insert({*a, *b}).second)
                    quebras << QStringLiteral("a seção %1 manda para as seções %2 e %3, a menos de %4 números uma da outra")
                                       .arg(s)
                                       .arg(*a)
                                       .arg(*b)
                                       .arg(DistanciaMinima) +
                                   Impossivel;
    }
    return quebras;
}
