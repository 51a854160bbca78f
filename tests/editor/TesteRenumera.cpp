// A page renumbered: each kind of reference, each refusal, and a book that plays the same.
#include "bancada/Verificador.h"
#include "editor/Renumera.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

const QStringList Livro{
    "/@<bkg=000000>",           // 0
    "/*<prs*5><sze=5>",         // 1: tags take no page
    "* a página 5 é a do lobo", // 2
    "@000 rnd=3,0,5",           // 3: a random jump
    "Página 5.",                // 4: prose
    "/Ir :5",                   // 5: a choice
    "%Lutar :5",                // 6: a fight won
    "%Lutar com o 5 :5,5,5",    // 7: a numbered opponent 5 of strength 5
    "?Testar :5,7,005",         // 8: a dice test, a number written with zeros
    "",                         // 9
    "@005 @+ rnd#2,1,7",        // 10: the page itself, with a jump elsewhere
    "/Volta : 5",               // 11: a space before the number
    "/Sai :7",                  // 12
    "/Sai :0",                  // 13
    "/Sai :5",                  // 14
    "/Quinta :5",               // 15: a fifth choice, never read
    "",                         // 16
    "@007 rnd>1,0,5",           // 17
    "/De novo :1,2,5",          // 18: a go choice reads its first number only
    "",                         // 19
    "@FIM",                     // 20
    "/Depois do fim :5",        // 21: never read
};

} // namespace

TEST(Renumera, CadaReferenciaMuda)
{
    const Renumeracao r = PlanejaRenumeracao(Livro, 5, 12);
    ASSERT_FALSE(r.Recusada()) << r.recusa.toStdString();
    const struct {
        int linha;
        const char* depois;
    } esperado[] = {
        {3, "@000 rnd=3,0,12"},        {5, "/Ir :12"},           {6, "%Lutar :12"},
        {7, "%Lutar com o 5 :12,5,5"}, {8, "?Testar :12,7,012"}, {10, "@012 @+ rnd#2,1,7"},
        {11, "/Volta : 12"},           {14, "/Sai :12"},         {17, "@007 rnd>1,0,12"},
    };
    // The plan is compared entry by entry, so its changed lines must come in ascending line order.
    ASSERT_EQ(r.linhas.size(), std::size(esperado));
    for (qsizetype k = 0; k < r.linhas.size(); ++k) {
        EXPECT_EQ(r.linhas[k].linha, esperado[k].linha);
        EXPECT_EQ(r.linhas[k].antes, Livro[esperado[k].linha]);
        EXPECT_EQ(r.linhas[k].depois.toStdString(), esperado[k].depois);
    }
    // The plan's lines are what its edits make.
    const QStringList depois = AplicaEdicoes(Livro, r.edicoes);
    // Each line that is not in the plan must come out of AplicaEdicoes unchanged, so the edits
    // touch nothing the plan leaves out.
    for (int i = 0; i < Livro.size(); ++i) {
        const auto mudada = std::find_if(r.linhas.begin(), r.linhas.end(), [&](const LinhaMudada& l) { return l.linha == i; });
        EXPECT_EQ(depois[i], mudada == r.linhas.end() ? Livro[i] : mudada->depois) << i;
    }
    // Messages count lines from 1: the "@+" page header at index 10 is reported as "linha 11".
    EXPECT_EQ(r.avisos, QStringList{QStringLiteral("linha 11: a página mostra, pela marca \"@+\", a página da internet de "
                                                   "número 005; renumerada, mostra a de número 012")});
}

TEST(Renumera, RecusasComOMotivo)
{
    const struct {
        int de, para;
        const char* recusa;
    } casos[] = {
        {5, 1000, "1000 está fora de 000 a 999, os números de página"},
        {-1, 12, "-1 está fora de 000 a 999, os números de página"},
        {5, 5, "a página 5 já tem esse número"},
        {6, 12, "a página 6 não existe"},
        {5, 7, "a página 7 já existe, na linha 18"},
        {0, 12, "a página 0 não pode mudar de número: a página 0 é onde o jogo começa"},
        {5, 0, "nenhuma página pode receber o número 0: a página 0 é onde o jogo começa"},
        {5, 999,
         "nenhuma página pode receber o número 999: a página 999 é a página de morte, aonde levam as lutas "
         "perdidas"},
        {5, 930,
         "nenhuma página pode receber o número 930: a página 930 é a página de morte do personagem 3 "
         "(marca \"?+\")"},
    };
    // A refused plan carries no edits and no changed lines, whatever the reason.
    for (const auto& c : casos) {
        const Renumeracao r = PlanejaRenumeracao(Livro, c.de, c.para);
        EXPECT_EQ(r.recusa.toStdString(), c.recusa) << c.de << " " << c.para;
        EXPECT_TRUE(r.edicoes.isEmpty() && r.linhas.isEmpty());
    }
    QStringList comMorte = Livro;
    // Index 17 becomes page 910, which the message names as character 1's death page; 930 above is
    // character 3's.
    comMorte[17] = QStringLiteral("@910");
    EXPECT_EQ(PlanejaRenumeracao(comMorte, 910, 12).recusa,
              QStringLiteral("a página 910 não pode mudar de número: a página 910 é a página de morte do personagem 1 "
                             "(marca \"?+\")"));
    QStringList duasVezes = Livro;
    duasVezes[16] = QStringLiteral("@005");
    EXPECT_EQ(PlanejaRenumeracao(duasVezes, 5, 12).recusa,
              QStringLiteral("a página 5 começa em duas linhas, 11 e 17, e a segunda nunca é mostrada: deixe uma só"));
}

// The checker's ways between pages, each page's number passed through `troca`.
std::map<int, QList<std::tuple<int, int, int>>> Caminhos(const QStringList& linhas, const std::function<int(int)>& troca)
{
    // Runs the checker over the lines and keys each path by its page number. The page and the
    // destination go through `troca`, but the line index is kept as it is, so two books compare
    // equal only if each path stays on the same line.
    QTextDocument documento;
    PoeLinhas(documento, linhas);
    TextoLivro texto(&documento);
    std::map<int, QList<std::tuple<int, int, int>>> caminhos;
    for (const auto& [numero, p] : VerificaLivro(texto, QString()).paginas)
        for (const Caminho& c : p.caminhos)
            caminhos[troca(numero)] << std::make_tuple(int(c.tipo), troca(c.destino), c.linha);
    return caminhos;
}

TEST(Renumera, AventuraTemOsMesmosCaminhosComOsNumerosNovos)
{
    QFile f(QStringLiteral(QUELAR_FIXTURES "/../assets/exemplos/caverna/caverna.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The example adventure is stored in Windows-1252; it is decoded before it is split into
    // lines.
    const QStringList aventura = DivideLinhas(DeWindows1252(f.readAll()));
    const auto iguais = [](int p) { return p; };
    // Every page that may change, to a number no page has.
    for (int de = 1; de < 900; ++de) {
        // 500 is the target number, so renumbering it onto itself would only meet the "já tem esse
        // número" refusal.
        if (de == 500)
            continue;
        const Renumeracao r = PlanejaRenumeracao(aventura, de, 500);
        // The only refusal allowed is a missing page. Every page from 1 to 899 that exists, other
        // than 500, must be renumbered; this also requires that the adventure has no page 500.
        if (r.Recusada()) {
            EXPECT_EQ(r.recusa.toStdString(), QStringLiteral("a página %1 não existe").arg(de).toStdString());
            continue;
        }
        const auto troca = [&](int p) { return p == de ? 500 : p; };
        // Renaming `de` to 500 on the original's side must give exactly the paths the checker
        // finds in the edited book.
        EXPECT_EQ(Caminhos(AplicaEdicoes(aventura, r.edicoes), iguais), Caminhos(aventura, troca)) << de;
    }
}

TEST(Renumera, PaginaDaLinhaENumeroLivre)
{
    const std::pair<int, int> paginas[] = {{0, -1}, {2, -1}, {3, 0}, {9, 0}, {10, 5}, {16, 5}, {17, 7}, {20, -1}, {21, -1}};
    for (const auto& [linha, pagina] : paginas)
        EXPECT_EQ(PaginaDaLinha(Livro, linha), pagina) << linha;
    // Past the pages there are, and past the numbers the engine keeps: 0, 999, 910 to 980.
    const std::pair<int, int> livres[] = {{0, 1}, {5, 6}, {7, 8}, {909, 911}, {998, 1}};
    for (const auto& [de, livre] : livres)
        EXPECT_EQ(NumeroLivre(Livro, de), livre) << de;
}
