// Find and replace across a book: each option and scope, captures, the edits as one list.
#include "editor/Busca.h"
#include "editor/LivroBusca.h"
#include "editor/Prosa.h"
#include <gtest/gtest.h>

namespace {

// Each hit as "line:column:length".
QStringList Posicoes(const QList<Achado>& achados)
{
    // Turning each hit into text lets a failing case show both lists in full.
    QStringList p;
    for (const Achado& a : achados)
        p << QStringLiteral("%1:%2:%3").arg(a.linha).arg(a.coluna).arg(a.tamanho);
    return p;
}

} // namespace

TEST(Busca, CadaOpcaoECadaLugar)
{
    const struct {
        const char* procurado;
        OpcoesBusca opcoes;
        QStringList esperado;
    } casos[] = {
        {"lobo.", {}, {"0:19:5", "4:7:5"}},
        {"lobo", {.maiusculas = true}, {"0:19:4", "4:7:4", "5:2:4", "6:4:4", "8:10:4", "9:13:4", "12:11:4"}},
        {"lobo",
         {.palavraInteira = true},
         {"0:19:4", "2:2:4", "4:7:4", "5:2:4", "5:20:4", "6:4:4", "8:10:4", "9:13:4", "12:11:4"}},
        {"lobo", {.onde = OndeBuscar::Texto}, {"5:2:4", "5:20:4", "7:0:4", "8:10:4", "9:13:4", "12:0:4", "12:11:4"}},
        {"lobo", {.onde = OndeBuscar::Tags}, {"0:19:4", "4:7:4"}},
        {"<[a-z]{3}.",
         {.regex = true, .onde = OndeBuscar::Tags},
         {"0:2:5", "0:14:5", "1:2:5", "1:13:5", "4:2:5", "5:14:5", "5:24:5"}},
        {"lobo[_-]\\w+", {.regex = true, .onde = OndeBuscar::Texto}, {"12:0:8", "12:11:10"}},
        {":1", {.onde = OndeBuscar::Texto}, {}}, // a choice's numbers are no prose
        {"Fugir", {.onde = OndeBuscar::Texto}, {"8:1:5"}},
        {"@0", {.onde = OndeBuscar::Texto}, {}},
        {"a*", {.regex = true, .onde = OndeBuscar::Tags}, {"0:15:1", "1:7:1", "1:10:1"}}, // no empty hits
    };
    // Texto keeps prose and choice captions, including "LOBO" between bold tags, but drops tags,
    // comments and choice numbers. Tags keeps only what lies inside tags, the "<" included, as the
    // hits at 5:14 and 5:24 show. Whole words drops "Lobos" and "Lobo_mau" because "_" is a word
    // character and "-" is not.
    for (const auto& c : casos) {
        const Busca busca(QString::fromUtf8(c.procurado), c.opcoes);
        // Every pattern here must be valid, so a hit list is never compared for a search that
        // failed.
        ASSERT_EQ(busca.Erro(), QString()) << c.procurado;
        EXPECT_EQ(Posicoes(busca.AchaTodos(LivroBusca)).join(' ').toStdString(), c.esperado.join(' ').toStdString())
            << c.procurado;
    }
    const QList<Achado> um = Busca(QStringLiteral("mau"), {}).AchaTodos(LivroBusca);
    ASSERT_EQ(um.size(), 2);
    EXPECT_EQ(um[0].textoLinha, LivroBusca[5]);
}

TEST(Busca, AchaProximoSegueDoCursorSemVoltar)
{
    const Busca busca(QStringLiteral("lobo"), {.palavraInteira = true, .onde = OndeBuscar::Texto});
    const struct {
        int linha, coluna;
        std::optional<std::pair<int, int>> esperado;
    } casos[] = {{0, 0, {{5, 2}}}, {5, 2, {{5, 2}}}, {5, 3, {{5, 20}}}, {8, 11, {{9, 13}}}, {12, 12, std::nullopt}};
    for (const auto& c : casos) {
        const std::optional<Achado> a = busca.AchaProximo(LivroBusca, c.linha, c.coluna);
        ASSERT_EQ(a.has_value(), c.esperado.has_value()) << c.linha << ":" << c.coluna;
        if (a) {
            EXPECT_EQ(std::make_pair(a->linha, a->coluna), *c.esperado);
        }
    }
}

TEST(Busca, ErrosEmPortugues)
{
    const struct {
        const char* procurado;
        bool regex;
        const char* novo;
        const char* erro;
    } casos[] = {
        {"", false, "x", "não há o que procurar: o texto procurado está vazio"},
        {"(lobo", true, "x", "a expressão regular \"(lobo\" não é válida: o erro está no caractere 6"},
        {"(l)obo", true, "\\2", "a substituição usa \\2, mas a expressão tem 1 grupo(s)"},
        {"lobo", false, "a\nb", "o texto novo não pode ter uma quebra de linha"},
        {"lobo", false, "Ω", "o texto novo tem \"Ω\", que um livro (Windows-1252) não guarda"},
    };
    // The regex error counts characters from 1: "(lobo" has five characters, and the error is
    // placed at the sixth, its end.
    for (const auto& c : casos) {
        const Busca busca(QString::fromUtf8(c.procurado), {.regex = c.regex});
        // Each error comes back in the result's erro field, with no edits.
        const Substituicoes s = busca.SubstituiTodos(LivroBusca, QString::fromUtf8(c.novo));
        EXPECT_EQ(s.erro.toStdString(), c.erro) << c.procurado;
        EXPECT_TRUE(s.edicoes.isEmpty());
        // Either the search itself failed and finds nothing, or only the replacement was at fault
        // and Erro stays empty.
        EXPECT_TRUE(busca.AchaTodos(LivroBusca).isEmpty() || busca.Erro().isEmpty());
    }
}

TEST(Busca, SubstituiComGruposNumaListaSo)
{
    const struct {
        const char* procurado;
        OpcoesBusca opcoes;
        const char* novo;
        int linha;
        const char* depois;
    } casos[] = {
        {"lobo", {.onde = OndeBuscar::Texto}, "cão", 5, "O cão uivou. <bld+>cão<bld-> mau!"},
        {"lobo", {.onde = OndeBuscar::Tags}, "urso", 0, "/@<bkg=000000><abr=urso.bmp>"},
        {"(\\w+)_(\\w+)", {.regex = true}, "\\2 \\1 (\\0) \\\\1 \\x", 12, "mau Lobo (Lobo_mau) \\1 \\x e lobo-guará."},
        {"<(bld)(.)>", {.regex = true}, "<itl\\2>", 5, "O lobo uivou. <itl+>LOBO<itl-> mau!"},
        {"lobo", {.maiusculas = true}, "\\1", 8, "/Fugir do \\1 :1"}, // literal without regex
    };
    // In the third case the replacement reads \2 \1 (\0) \\1 \x. On "Lobo_mau", \2 is "mau", \1 is
    // "Lobo" and \0 is the whole match; a doubled backslash gives one, and \x, naming no group,
    // stays as typed. "lobo-guará" is left alone because "-" is no word character.
    for (const auto& c : casos) {
        const Busca busca(QString::fromUtf8(c.procurado), c.opcoes);
        const Substituicoes s = busca.SubstituiTodos(LivroBusca, QString::fromUtf8(c.novo));
        ASSERT_EQ(s.erro.toStdString(), "") << c.procurado;
        // Applying edits never adds or removes lines, as the size check shows.
        const QStringList depois = AplicaEdicoes(LivroBusca, s.edicoes);
        EXPECT_EQ(depois[c.linha].toStdString(), c.depois) << c.procurado;
        EXPECT_EQ(depois.size(), LivroBusca.size());
        // Sorted, without overlaps: one list the editor applies as one step.
        for (qsizetype k = 1; k < s.edicoes.size(); ++k) {
            const Edicao &a = s.edicoes[k - 1], &b = s.edicoes[k];
            // Two edits on one line may touch but never overlap: the earlier one must end at or
            // before the point where the next begins.
            EXPECT_TRUE(a.linha < b.linha || (a.linha == b.linha && a.inicio + a.tamanho <= b.inicio));
        }
    }
    // One hit alone: only its span changes.
    const Busca busca(QStringLiteral("(lob)o"), {.regex = true, .onde = OndeBuscar::Texto});
    // The first Texto hit is "lobo" at 5:2, so achados[1] is "LOBO" at 5:20; \1 keeps its case,
    // giving "LOBa" over those four characters.
    const QList<Achado> achados = busca.AchaTodos(LivroBusca);
    ASSERT_GE(achados.size(), 2);
    const Substituicoes um = busca.Substitui(achados[1], QStringLiteral("\\1a"));
    ASSERT_EQ(um.edicoes, (QList<Edicao>{{5, 20, 4, QStringLiteral("LOBa")}}));
    EXPECT_EQ(AplicaEdicoes(LivroBusca, um.edicoes)[5], QStringLiteral("O lobo uivou. <bld+>LOBa<bld-> mau!"));
}

TEST(Busca, PapeisDasLinhasComoOJogoLe)
{
    // A line without "/" right after a choice is still a choice, a blank line ends the choices,
    // and "@abc" is no page marker, while "@001" is one again.
    const QStringList livro{"/@<x=1>",     "", "/*<y=2>", "texto antes", "* nota", "@000", "* c",  "/*<a=1>", "Texto", "/Ir :1",
                            "Continua :0", "", "depois",  "@abc",        "solta",  "@001", "@FIM", "/Nada :0"};
    using P = PapelLinha;
    // Before the first page, after a page's choices and from "@FIM" on, nothing is read.
    const QList<P> esperado{P::Abertura,   P::Cabecalho, P::Cabecalho, P::NaoLida,  P::NaoLida, P::Marcador,
                            P::Comentario, P::Tags,      P::Texto,     P::Escolha,  P::Escolha, P::NaoLida,
                            P::NaoLida,    P::NaoLida,   P::NaoLida,   P::Marcador, P::NaoLida, P::NaoLida};
    EXPECT_EQ(PapeisDasLinhas(livro), esperado);
}
