// The versions a save replaces: kept byte for byte, thinned on an injected clock, listed without
// a crash over strange files, counted in words, and restored as one undo step.
#include "editor/Edicoes.h"
#include "editor/Versoes.h"
#include "motor/ArquivoLivro.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <tuple>

namespace {

const QDateTime Inicio(QDate(2026, 3, 10), QTime(0, 0), Qt::UTC);

void Escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A book file saved at chosen moments: the clock the versions read is set to each one.
struct LivroSalvo {
    QTemporaryDir dir;
    QDateTime agora = Inicio;
    QString arquivo = dir.filePath(QStringLiteral("livro.txt"));
    Versoes versoes;
    explicit LivroSalvo(LimitesDeVersoes limites = {})
        : versoes(
              dir.filePath(QStringLiteral("dados/versoes")), [this] { return agora; }, limites)
    {
        Escreve(arquivo, "v0");
    }
    // A save at `segundos` after the start: the version kept, then the new bytes written.
    void Salva(qint64 segundos, const QByteArray& novos)
    {
        agora = Inicio.addSecs(segundos);
        EXPECT_TRUE(versoes.GuardaAntesDeGravar(arquivo, novos));
        Escreve(arquivo, novos);
    }
    // The moments the versions kept were replaced, in seconds from the start, the newest first.
    QList<qint64> Ficam() const
    {
        QList<qint64> segundos;
        for (const VersaoGuardada& v : versoes.Lista(arquivo).versoes)
            segundos << Inicio.secsTo(v.quando);
        return segundos;
    }
};

constexpr qint64 Min = 60, Hora = 3600, Dia = 24 * Hora;

} // namespace

TEST(Versoes, DesbasteComRelogioInjetado)
{
    const struct {
        const char* nome;
        QList<qint64> salvas; // seconds from the start, in order
        LimitesDeVersoes limites;
        QList<qint64> ficam; // the newest first
    } casos[] = {
        {"a última hora inteira",
         {0, 10 * Min, 20 * Min, 30 * Min, 40 * Min, 50 * Min},
         {},
         {50 * Min, 40 * Min, 30 * Min, 20 * Min, 10 * Min, 0}},
        {"uma por hora no dia",
         {0, 20 * Min, 40 * Min, 60 * Min, 80 * Min, 100 * Min, 120 * Min, 140 * Min, 160 * Min, 180 * Min},
         {},
         {180 * Min, 160 * Min, 140 * Min, 120 * Min, 100 * Min, 40 * Min}},
        {"uma por dia depois",
         {10 * Hora, 14 * Hora, Dia + 9 * Hora, Dia + 20 * Hora, 3 * Dia + 8 * Hora},
         {},
         {3 * Dia + 8 * Hora, Dia + 20 * Hora, 14 * Hora}},
        {"no máximo N versões", {0, 1, 2, 3, 4, 5, 6, 7}, {.versoes = 5}, {7, 6, 5, 4, 3}},
        {"no máximo N bytes", {0, 1, 2, 3, 4, 5, 6, 7}, {.bytes = 10}, {7, 6, 5, 4, 3}},
        {"a mais nova fica, maior que o limite", {0, 1}, {.bytes = 1}, {1}},
    };
    for (const auto& c : casos) {
        LivroSalvo livro(c.limites);
        for (int i = 0; i < c.salvas.size(); ++i)
            livro.Salva(c.salvas[i], "v" + QByteArray::number(i + 1)); // two bytes a version
        EXPECT_EQ(livro.Ficam(), c.ficam) << c.nome;
    }
}

// Bytes no editor would write (Windows-1252, LF and a lone CR, no final line break) come back as
// they were; a save that changes nothing, or of a file not there, keeps nothing.
TEST(Versoes, GuardaOsBytesSubstituidosExatamente)
{
    LivroSalvo livro;
    const QByteArray estranhos = QByteArrayLiteral("@000\nCaf\xe9 \x92x\x93\r\n\rfim");
    Escreve(livro.arquivo, estranhos);
    livro.Salva(Min, estranhos); // the same bytes
    EXPECT_TRUE(livro.versoes.Lista(livro.arquivo).versoes.empty());
    livro.Salva(2 * Min, "@000\r\nnovo\r\n");
    const ListaDeVersoes lista = livro.versoes.Lista(livro.arquivo);
    ASSERT_EQ(lista.versoes.size(), 1u);
    EXPECT_EQ(Versoes::Le(lista.versoes[0]), estranhos);
    EXPECT_EQ(lista.livro, livro.arquivo);
    EXPECT_EQ(lista.ignorados, 0);

    // A save whose write failed left the file as it was: the next one keeps no second copy.
    livro.agora = Inicio.addSecs(3 * Min);
    EXPECT_TRUE(livro.versoes.GuardaAntesDeGravar(livro.arquivo, "perdido"));
    livro.Salva(4 * Min, "@000\r\noutro\r\n");
    EXPECT_EQ(livro.Ficam(), (QList<qint64>{3 * Min, 2 * Min}));

    EXPECT_TRUE(livro.versoes.GuardaAntesDeGravar(livro.dir.filePath(QStringLiteral("nao-existe.txt")), "x"));
    EXPECT_FALSE(QDir(livro.versoes.PastaDoLivro(livro.dir.filePath(QStringLiteral("nao-existe.txt")))).exists());
}

// Files in the folder that are no version are left out, with their number, and never read.
TEST(Versoes, ArquivosEstranhosNaPastaNaoDerrubamALista)
{
    LivroSalvo livro;
    livro.Salva(Min, "v1");
    const QDir pasta(livro.versoes.PastaDoLivro(livro.arquivo));
    Escreve(pasta.filePath(QStringLiteral("anotacoes.txt")), "de outra pessoa");
    Escreve(pasta.filePath(QStringLiteral("20261310T000000000Z-p1-a0-r0.txt")), "mês 13");
    Escreve(pasta.filePath(QStringLiteral("20260310T000000000Z-p99999999999-a0-r0.txt")), "número grande demais");
    ASSERT_TRUE(pasta.mkdir(QStringLiteral("20260310T000000000Z-p1-a0-r0.txt")));
    Escreve(pasta.filePath(QStringLiteral("livro.caminho")), QByteArray(5000, '\xff'));
    const ListaDeVersoes lista = livro.versoes.Lista(livro.arquivo);
    EXPECT_EQ(lista.versoes.size(), 1u);
    EXPECT_EQ(lista.ignorados, 4);
    EXPECT_EQ(Versoes::Le(lista.versoes.at(0)), "v0");
    // The next save lists and thins over them too.
    livro.Salva(2 * Min, "v2");
    EXPECT_EQ(livro.Ficam(), (QList<qint64>{2 * Min, Min}));
}

// The words of prose, and those the next version added and removed: a word replaced is one of
// each, a word moved is neither, and tags and markers are no words.
TEST(Versoes, PalavrasAcrescentadasERemovidas)
{
    const QStringList antigas{"@000", "O lobo uivou <bld+>alto.", "Longe.", "/Fugir :1", "", "@FIM"};
    const QStringList novas{"@000", "Longe.", "O cão uivou <bld+>alto.", "/Fugir depressa :1", "", "@FIM"};
    const PalavrasMudadas p = ContaPalavrasMudadas(antigas, novas);
    EXPECT_EQ(p.palavras, 6);
    EXPECT_EQ(p.removidas, 1);
    EXPECT_EQ(p.acrescentadas, 2);

    LivroSalvo livro;
    Escreve(livro.arquivo, ParaWindows1252(antigas.join(QStringLiteral("\r\n"))));
    livro.Salva(Min, ParaWindows1252(novas.join(QStringLiteral("\r\n"))));
    const VersaoGuardada v = livro.versoes.Lista(livro.arquivo).versoes.at(0);
    EXPECT_EQ(std::tuple(v.palavras, v.acrescentadas, v.removidas), std::tuple(6, 2, 1));
}

// A version dropped by thinning makes the one before it count against the next one kept.
TEST(Versoes, ContasSeguemAVersaoSeguinteDepoisDoDesbaste)
{
    LivroSalvo livro;
    Escreve(livro.arquivo, "@000\r\num\r\n@FIM\r\n");
    livro.Salva(Hora + 50 * Min, "@000\r\num dois\r\n@FIM\r\n");
    livro.Salva(2 * Hora + 5 * Min, "@000\r\num dois tres\r\n@FIM\r\n");
    livro.Salva(2 * Hora + 20 * Min, "@000\r\num dois tres quatro\r\n@FIM\r\n");
    livro.Salva(3 * Hora + 30 * Min, "@000\r\num dois tres quatro cinco\r\n@FIM\r\n"); // 2:05 goes: 2:20 is its hour's
    const std::vector<VersaoGuardada> v = livro.versoes.Lista(livro.arquivo).versoes;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(std::tuple(v[0].palavras, v[0].acrescentadas, v[0].removidas), std::tuple(4, 1, 0));
    EXPECT_EQ(std::tuple(v[1].palavras, v[1].acrescentadas, v[1].removidas), std::tuple(3, 1, 0));
    EXPECT_EQ(std::tuple(v[2].palavras, v[2].acrescentadas, v[2].removidas), std::tuple(1, 2, 0));
}

// Restoring puts the version's lines in the document as ONE undo step, marked not saved.
TEST(Versoes, RestaurarEUmPassoDeDesfazer)
{
    QTextDocument documento;
    documento.setPlainText(QStringLiteral("@000\nhoje\n@FIM"));
    documento.setModified(false);
    RestauraVersao(documento, QByteArray("@000\r\nontem, caf\xe9\r\n\r\n@FIM\r\n"));
    EXPECT_EQ(LinhasDoDocumento(documento), (QStringList{"@000", "ontem, café", "", "@FIM"}));
    EXPECT_TRUE(documento.isModified());
    documento.undo();
    EXPECT_EQ(documento.toPlainText(), QStringLiteral("@000\nhoje\n@FIM"));
    EXPECT_FALSE(documento.isUndoAvailable());
}
