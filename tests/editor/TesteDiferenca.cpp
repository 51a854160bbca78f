// The line diff: small cases in a table, each checked to rebuild the new text from the old, and
// the long book against itself with one line changed.
#include "editor/Diferenca.h"
#include "editor/Edicoes.h"
#include <gtest/gtest.h>

namespace {

// The old lines with the changes made, taking the new lines from `novas`: the new text again.
QStringList Aplica(const QStringList& antigas, const QStringList& novas, const QList<Mudanca>& mudancas)
{
    QStringList feito;
    int a = 0;
    for (const Mudanca& m : mudancas) {
        feito += antigas.mid(a, m.antes - a);
        feito += novas.mid(m.depois, m.acrescentadas);
        a = m.antes + m.removidas;
    }
    return feito + antigas.mid(a);
}

} // namespace

TEST(Diferenca, CasosPequenos)
{
    const struct {
        const char* nome;
        QStringList antigas, novas;
        QList<Mudanca> mudancas;
    } casos[] = {
        {"iguais", {"a", "b", "c"}, {"a", "b", "c"}, {}},
        {"vazios", {}, {}, {}},
        {"linha acrescentada", {"a", "c"}, {"a", "b", "c"}, {{1, 0, 1, 1}}},
        {"linha removida", {"a", "b", "c"}, {"a", "c"}, {{1, 1, 1, 0}}},
        {"linha mudada", {"a", "b", "c"}, {"a", "x", "c"}, {{1, 1, 1, 1}}},
        {"tudo novo", {}, {"a", "b"}, {{0, 0, 0, 2}}},
        {"tudo apagado", {"a", "b"}, {}, {{0, 2, 0, 0}}},
        {"duas mudanças longe", {"a", "b", "c", "d", "e"}, {"a", "B", "c", "d", "E"}, {{1, 1, 1, 1}, {4, 1, 4, 1}}},
        {"linhas repetidas", {"x", "x", "x"}, {"x", "x"}, {{2, 1, 2, 0}}},
        {"trecho movido", {"a", "b", "c", "d"}, {"c", "d", "a", "b"}, {{0, 2, 0, 0}, {4, 0, 2, 2}}},
        {"uma troca entre iguais", {"@000", "", "x", "", "@FIM"}, {"@000", "", "y", "", "@FIM"}, {{2, 1, 2, 1}}},
    };
    for (const auto& c : casos) {
        const QList<Mudanca> mudancas = ComparaLinhas(c.antigas, c.novas);
        EXPECT_EQ(mudancas, c.mudancas) << c.nome;
        EXPECT_EQ(Aplica(c.antigas, c.novas, mudancas), c.novas) << c.nome;
    }
}

// A book's lines read from CR LF and from LF alike: only the text of the lines differs.
TEST(Diferenca, FinsDeLinhaCrlfELf)
{
    const struct {
        QByteArray antigos, novos;
        QList<Mudanca> mudancas;
    } casos[] = {
        {"a\r\nb\r\nc\r\n", "a\nb\nc\n", {}},
        {"a\r\nb\r\nc", "a\nb\nc\n", {}},
        {"a\r\nb\r\n", "a\nx\n", {{1, 1, 1, 1}}},
        {"a\rb\r", "a\r\nb\r\nc\r\n", {{2, 0, 2, 1}}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ComparaLinhas(LinhasDosBytes(c.antigos), LinhasDosBytes(c.novos)), c.mudancas) << c.antigos.toStdString();
}

// The 25,000-line book against itself with one line changed, one added and one removed far apart.
TEST(Diferenca, LivroLongo)
{
    QStringList livro;
    for (int i = 0; i < 25'000; ++i)
        livro << (i % 25 == 0 ? QStringLiteral("@%1").arg(i / 25, 3, 10, QLatin1Char('0'))
                              : QStringLiteral("Linha %1, o herói segue pela estrada.").arg(i));
    EXPECT_TRUE(ComparaLinhas(livro, livro).isEmpty());
    QStringList mudado = livro;
    mudado[12'345] = QStringLiteral("Uma linha nova no meio do livro.");
    EXPECT_EQ(ComparaLinhas(livro, mudado), (QList<Mudanca>{{12'345, 1, 12'345, 1}}));
    mudado.insert(20'000, QStringLiteral("Acrescentada."));
    mudado.removeAt(3);
    const QList<Mudanca> tres = ComparaLinhas(livro, mudado);
    EXPECT_EQ(tres, (QList<Mudanca>{{3, 1, 3, 0}, {12'345, 1, 12'344, 1}, {20'000, 0, 19'999, 1}}));
    EXPECT_EQ(Aplica(livro, mudado, tres), mudado);
}
