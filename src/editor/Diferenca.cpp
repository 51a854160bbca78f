// A line diff: the lines numbered by their text, then Myers' bisection on the numbers.
#include "editor/Diferenca.h"
#include <QHash>
#include <vector>

namespace {

using Linhas = std::vector<int>;

// Each distinct line a number, the same in both texts, so lines compare as integers.
std::pair<Linhas, Linhas> Numera(const QStringList& a, const QStringList& b)
{
    QHash<QString, int> numeros;
    numeros.reserve(a.size() + b.size());
    const auto numera = [&](const QStringList& linhas) {
        Linhas n;
        n.reserve(size_t(linhas.size()));
        for (const QString& l : linhas) {
            auto numero = numeros.constFind(l);
            if (numero == numeros.cend())
                numero = numeros.insert(l, int(numeros.size()));
            n.push_back(*numero);
        }
        return n;
    };
    Linhas na = numera(a);
    return {std::move(na), numera(b)};
}

class Comparacao {
public:
    Comparacao(const Linhas& a, const Linhas& b) : a_(a), b_(b) {}

    QList<Mudanca> Faz()
    {
        Compara(0, int(a_.size()), 0, int(b_.size()));
        return std::move(mudancas_);
    }

private:
    // Lines [a0, a1) of the old text against [b0, b1) of the new.
    void Compara(int a0, int a1, int b0, int b1)
    {
        while (a0 < a1 && b0 < b1 && a_[size_t(a0)] == b_[size_t(b0)])
            ++a0, ++b0;
        while (a0 < a1 && b0 < b1 && a_[size_t(a1 - 1)] == b_[size_t(b1 - 1)])
            --a1, --b1;
        if (a0 == a1 || b0 == b1) {
            Anota(a0, a1 - a0, b0, b1 - b0);
            return;
        }
        const auto [x, y] = Divide(a0, a1, b0, b1);
        Compara(a0, x, b0, y);
        Compara(x, a1, y, b1);
    }

    // A point on a shortest edit path through the middle of the two ranges: the forward and the
    // backward searches run in turn until their furthest reaches overlap.
    std::pair<int, int> Divide(int a0, int a1, int b0, int b1)
    {
        const int n = a1 - a0, m = b1 - b0;
        const int maximo = (n + m + 1) / 2, desvio = maximo, largura = 2 * maximo + 2;
        frente_.assign(size_t(largura), -1);
        tras_.assign(size_t(largura), -1);
        frente_[size_t(desvio + 1)] = 0;
        tras_[size_t(desvio + 1)] = 0;
        const int delta = n - m;
        const bool impar = (delta & 1) != 0;
        int k1ini = 0, k1fim = 0, k2ini = 0, k2fim = 0;
        for (int d = 0; d < maximo; ++d) {
            for (int k1 = -d + k1ini; k1 <= d - k1fim; k1 += 2) {
                const int i = desvio + k1;
                int x = (k1 == -d || (k1 != d && frente_[size_t(i - 1)] < frente_[size_t(i + 1)])) ? frente_[size_t(i + 1)]
                                                                                                   : frente_[size_t(i - 1)] + 1;
                int y = x - k1;
                while (x < n && y < m && a_[size_t(a0 + x)] == b_[size_t(b0 + y)])
                    ++x, ++y;
                frente_[size_t(i)] = x;
                if (x > n)
                    k1fim += 2;
                else if (y > m)
                    k1ini += 2;
                else if (impar) {
                    const int j = desvio + delta - k1;
                    if (j >= 0 && j < largura && tras_[size_t(j)] != -1 && x >= n - tras_[size_t(j)])
                        return {a0 + x, b0 + y};
                }
            }
            for (int k2 = -d + k2ini; k2 <= d - k2fim; k2 += 2) {
                const int i = desvio + k2;
                int x = (k2 == -d || (k2 != d && tras_[size_t(i - 1)] < tras_[size_t(i + 1)])) ? tras_[size_t(i + 1)]
                                                                                               : tras_[size_t(i - 1)] + 1;
                int y = x - k2;
                while (x < n && y < m && a_[size_t(a1 - x - 1)] == b_[size_t(b1 - y - 1)])
                    ++x, ++y;
                tras_[size_t(i)] = x;
                if (x > n)
                    k2fim += 2;
                else if (y > m)
                    k2ini += 2;
                else if (!impar) {
                    const int j = desvio + delta - k2;
                    if (j >= 0 && j < largura && frente_[size_t(j)] != -1) {
                        const int xf = frente_[size_t(j)];
                        if (xf >= n - x)
                            return {a0 + xf, b0 + xf - (j - desvio)};
                    }
                }
            }
        }
        // The searches meet before here unless the ranges share no line: all out, then all in.
        return {a1, b0};
    }

    // Joins a change to the one just before it when they touch.
    void Anota(int antes, int removidas, int depois, int acrescentadas)
    {
        if (removidas == 0 && acrescentadas == 0)
            return;
        if (!mudancas_.isEmpty()) {
            Mudanca& u = mudancas_.last();
            if (u.antes + u.removidas == antes && u.depois + u.acrescentadas == depois) {
                u.removidas += removidas;
                u.acrescentadas += acrescentadas;
                return;
            }
        }
        mudancas_.append({antes, removidas, depois, acrescentadas});
    }

    const Linhas& a_;
    const Linhas& b_;
    // The furthest reach on each diagonal, forward and backward; reused by every division.
    std::vector<int> frente_, tras_;
    QList<Mudanca> mudancas_;
};

} // namespace

QList<Mudanca> ComparaLinhas(const QStringList& antigas, const QStringList& novas)
{
    // The lines alike at both ends are passed over before any is numbered: between two saves
    // they are nearly all of the book, and hashing them would cost more than the search.
    qsizetype inicio = 0, fimA = antigas.size(), fimN = novas.size();
    while (inicio < fimA && inicio < fimN && antigas[inicio] == novas[inicio])
        ++inicio;
    while (fimA > inicio && fimN > inicio && antigas[fimA - 1] == novas[fimN - 1])
        --fimA, --fimN;
    const auto [a, b] = Numera(antigas.mid(inicio, fimA - inicio), novas.mid(inicio, fimN - inicio));
    QList<Mudanca> mudancas = Comparacao(a, b).Faz();
    for (Mudanca& m : mudancas)
        m.antes += int(inicio), m.depois += int(inicio);
    return mudancas;
}
