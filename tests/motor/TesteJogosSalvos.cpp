// Named games: saved, listed with their page, character, date and picture, opened, renamed and
// deleted in the book folder's "salvos/"; bad names and damaged files reported.
#include "motor/FixtureLivro.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixture_livro::Livro;

namespace {

// Page 0 is preceded by a line that names the character, which the listing reports as `nomePers`.
// Each page's single choice leads to the next one, so each `Escolhe(1)` moves one page forward.
// Page 1 takes 2 from força (6 becomes 4), which makes a save there differ from the opening
// numbers.
QStringList LivroDePaginas()
{
    return {"/*<prs#O Herói>", "@000", "Início.", "/Ir :1", "", "@001", "<frc-2>Um.", "/Ir :2", "", "@002", "Dois.", "@FIM"};
}

// The game folder is the temporary directory with a trailing separator, so named games land in
// `dir/salvos/`. The separator matters because paths are built by concatenation, as the `dirJogo()
// + "salvos"` report at the end of the damage test shows.
struct LivroNaPasta : Livro {
    LivroNaPasta() : Livro(LivroDePaginas())
    {
        jogo.MudaDirJogo(dir.path() + QDir::separator());
        Comeca();
    }
    QString Arquivo(const QString& nome) const { return dir.filePath(QStringLiteral("salvos/") + nome); }
    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // an empty one.
    QByteArray Le(const QString& nome) const
    {
        QFile f(Arquivo(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Names come in the order `Salvos()` gives them. Tests with more than one save sort the names
    // or use a hash rather than rely on that order.
    QStringList Nomes() const
    {
        QStringList nomes;
        for (const SalvoComNome& s : jogo.Salvos())
            nomes << s.nome;
        return nomes;
    }
    QTemporaryDir dir;
};

} // namespace

TEST(JogosSalvos, SalvaListaAbreRenomeiaEApaga)
{
    LivroNaPasta l;
    // A two-second margin on each side lets a file time with coarser resolution than the clock
    // still fall inside the window.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    l.jogo.Escolhe(1); // page 1, força 6 - 2
    // These are the bytes from before the save. Saving notes the current page in the game's own
    // record, so they stop matching.
    const QByteArray doUltimoLugarAnotado = l.jogo.JogoSalvo();
    l.jogo.SalvaComNome(QStringLiteral("  No caminho  "));

    // The current page noted, though the reader never switched characters: GRV's bytes as
    // they are once the place is noted.
    const QByteArray dados = l.Le(QStringLiteral("No caminho.rec"));
    // The file holds exactly what `JogoSalvo()` gives after the save, so saving updates the game's
    // record as well as writing the file.
    EXPECT_EQ(dados, l.jogo.JogoSalvo());
    EXPECT_NE(dados, doUltimoLugarAnotado);
    EXPECT_TRUE(dados.startsWith("1\r\n4\r\n7\r\n2\r\n3\r\n9\r\n10\r\n1\r\n1\r\n")); // line 1, page 1

    const QList<SalvoComNome> lista = l.jogo.Salvos();
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].nome, QStringLiteral("No caminho"));
    EXPECT_EQ(lista[0].pagina, 1);
    EXPECT_EQ(lista[0].pers, 1);
    EXPECT_EQ(lista[0].nomePers, QStringLiteral("O Herói"));
    EXPECT_GE(lista[0].data, antes);
    EXPECT_LE(lista[0].data, QDateTime::currentDateTime().addSecs(2));
    EXPECT_FALSE(lista[0].danificado);
    ASSERT_EQ(lista[0].miniatura.size(), TamanhoMiniatura);
    // The thumbnail is `Miniatura` of the screen as it was when the save was made.
    EXPECT_EQ(lista[0].miniatura, Miniatura(l.jogo.telao().imagem));

    // Opened in a new game of the same book: the page and gauges as saved, no steps to take back.
    LivroNaPasta outro;
    // This game shares the folder and goes on to page 2 before opening. Page 1 can therefore only
    // come from the file.
    outro.jogo.MudaDirJogo(l.jogo.dirJogo());
    outro.jogo.Escolhe(1);
    outro.jogo.Escolhe(1);
    outro.jogo.AbreSalvo(QStringLiteral("No caminho"));
    EXPECT_EQ(outro.jogo.estado().Pagina, 1);
    EXPECT_EQ(outro.jogo.vista().Pagina.texto, QStringLiteral("Página: 1"));
    EXPECT_EQ(outro.jogo.Voltas(), 0);

    // Renaming moves both the `.rec` and the `.png` and leaves the bytes unchanged.
    l.jogo.RenomeiaSalvo(QStringLiteral("No caminho"), QStringLiteral("Antes da ponte"));
    EXPECT_EQ(l.Nomes(), QStringList{QStringLiteral("Antes da ponte")});
    EXPECT_EQ(l.Le(QStringLiteral("Antes da ponte.rec")), dados);
    EXPECT_TRUE(QFile::exists(l.Arquivo(QStringLiteral("Antes da ponte.png"))));
    EXPECT_FALSE(QFile::exists(l.Arquivo(QStringLiteral("No caminho.rec"))));
    EXPECT_FALSE(QFile::exists(l.Arquivo(QStringLiteral("No caminho.png"))));

    // `l` is still on page 1, so this step saves page 2 as "Fim". A hash is used because the
    // listing order is not checked.
    l.jogo.Escolhe(1);
    l.jogo.SalvaComNome(QStringLiteral("Fim"));
    QHash<QString, int> paginas;
    for (const SalvoComNome& s : l.jogo.Salvos())
        paginas.insert(s.nome, s.pagina);
    EXPECT_EQ(paginas, (QHash<QString, int>{{"Antes da ponte", 1}, {"Fim", 2}}));

    l.jogo.ApagaSalvo(QStringLiteral("Antes da ponte"));
    EXPECT_EQ(l.Nomes(), QStringList{QStringLiteral("Fim")});
    EXPECT_FALSE(QFile::exists(l.Arquivo(QStringLiteral("Antes da ponte.png"))));
}

// `NomeDeSalvo` trims the name, then rejects it if it is empty, longer than `MaximoNomeSalvo`,
// starts with a dot, holds a path or reserved character, a tab or a lone surrogate, or is "jogo"
// in any case. "jogo 2" is still allowed.
TEST(JogosSalvos, NomesQueNaoNomeiamUmArquivo)
{
    const QString maximo(MaximoNomeSalvo, u'a');
    const std::pair<QString, std::optional<QString>> casos[] = {
        {"Capítulo 2, a torre", "Capítulo 2, a torre"},
        {"  com espaços  ", "com espaços"},
        {maximo, maximo},
        {maximo + u'a', std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".oculto", std::nullopt},
        {"a/b", std::nullopt},
        {"a\\b", std::nullopt},
        {"a:b", std::nullopt},
        {"a*b", std::nullopt},
        {"a?b", std::nullopt},
        {"a\"b", std::nullopt},
        {"a<b", std::nullopt},
        {"a>b", std::nullopt},
        {"a|b", std::nullopt},
        {"a\tb", std::nullopt},
        {QString(QChar(0xD800)), std::nullopt},
        {"..", std::nullopt},
        {"jogo", std::nullopt},
        {" JOGO ", std::nullopt},
        {"jogo 2", "jogo 2"},
    };
    for (const auto& [digitado, esperado] : casos)
        EXPECT_EQ(NomeDeSalvo(digitado), esperado) << digitado.toStdString();

    LivroNaPasta l;
    const auto relato = Livro::Relato([&] { l.jogo.SalvaComNome(QStringLiteral("../fora")); });
    EXPECT_EQ(relato, QStringLiteral("Nome inválido para um jogo salvo: use de 1 a 60 caracteres, sem / \\ : * ? \" < > | "
                                     "e sem ponto no início."));
    // The report quotes the name after trimming. No attempt, valid or not, creates the `salvos`
    // folder.
    EXPECT_EQ(Livro::Relato([&] { l.jogo.SalvaComNome(QStringLiteral(" Jogo")); }),
              QStringLiteral("O nome \"Jogo\" é do jogo gravado com GRV: escolha outro."));
    EXPECT_FALSE(QDir(l.dir.filePath(QStringLiteral("salvos"))).exists());
}

TEST(JogosSalvos, FaltasEDanosSaoRelatadosSemPerderNada)
{
    LivroNaPasta l;
    l.jogo.SalvaComNome(QStringLiteral("bom"));
    // This file's third number does not read, so it is damaged.
    QFile danificado(l.Arquivo(QStringLiteral("ruim.rec")));
    ASSERT_TRUE(danificado.open(QIODevice::WriteOnly));
    danificado.write("3\r\n1\r\nx\r\n");
    danificado.close();
    QFile grande(l.Arquivo(QStringLiteral("grande.rec")));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    // The file adds `MaximoArquivoSalvo` newlines after valid numbers, so its size is above the
    // limit whatever the length of `JogoSalvo()`. It is reported as damaged even though its
    // numbers read.
    grande.write(l.jogo.JogoSalvo() + QByteArray(MaximoArquivoSalvo, '\n'));
    grande.close();
    // The listing skips these copies: one starts with a dot and the other has an upper-case
    // extension.
    QFile(l.Arquivo(QStringLiteral("bom.rec"))).copy(l.Arquivo(QStringLiteral(".escondido.rec")));
    QFile(l.Arquivo(QStringLiteral("bom.rec"))).copy(l.Arquivo(QStringLiteral("maiusculo.REC")));
    // Moving to page 1 lets each failed action be seen to leave the game where it was.
    l.jogo.Escolhe(1);

    const struct {
        const char* nome;
        std::function<void()> acao;
        QString relato;
    } casos[] = {
        {"AbreQueNaoHa", [&] { l.jogo.AbreSalvo(QStringLiteral("nada")); }, "Não há jogo salvo com o nome \"nada\"."},
        {"AbreDanificado", [&] { l.jogo.AbreSalvo(QStringLiteral("ruim")); }, "O jogo salvo \"ruim\" está danificado."},
        {"AbreGrandeDemais", [&] { l.jogo.AbreSalvo(QStringLiteral("grande")); }, "O jogo salvo \"grande\" está danificado."},
        {"RenomeiaParaUmQueHa", [&] { l.jogo.RenomeiaSalvo(QStringLiteral("bom"), QStringLiteral("ruim")); },
         "Já há um jogo salvo com o nome \"ruim\"."},
        {"RenomeiaQueNaoHa", [&] { l.jogo.RenomeiaSalvo(QStringLiteral("nada"), QStringLiteral("x")); },
         "Não há jogo salvo com o nome \"nada\"."},
        {"ApagaQueNaoHa", [&] { l.jogo.ApagaSalvo(QStringLiteral("nada")); }, "Não há jogo salvo com o nome \"nada\"."},
    };
    // This snapshot of "bom" shows that no failed open, rename or delete rewrites it.
    const QByteArray bom = l.Le(QStringLiteral("bom.rec"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Livro::Relato(c.acao), c.relato);
        EXPECT_EQ(l.jogo.estado().Pagina, 1); // the game goes on as it was
        EXPECT_EQ(l.Le(QStringLiteral("bom.rec")), bom);
        EXPECT_EQ(l.Le(QStringLiteral("ruim.rec")), QByteArray("3\r\n1\r\nx\r\n"));
    }

    // Listed so they can be deleted; names no game of ours has are left out.
    const QList<SalvoComNome> lista = l.jogo.Salvos();
    QStringList nomes, danificados;
    for (const SalvoComNome& s : lista) {
        nomes << s.nome;
        if (s.danificado)
            danificados << s.nome;
    }
    nomes.sort();
    danificados.sort();
    EXPECT_EQ(nomes, (QStringList{"bom", "grande", "ruim"}));
    EXPECT_EQ(danificados, (QStringList{"grande", "ruim"}));
    // A damaged save can still be deleted.
    l.jogo.ApagaSalvo(QStringLiteral("ruim"));
    EXPECT_FALSE(QFile::exists(l.Arquivo(QStringLiteral("ruim.rec"))));

    // A folder that cannot be made: the standard report.
    Livro semPasta(LivroDePaginas());
    // The folder is a path under an existing file, so `salvos` cannot be created there.
    semPasta.jogo.MudaDirJogo(l.Arquivo(QStringLiteral("bom.rec/")));
    EXPECT_EQ(Livro::Relato([&] { semPasta.jogo.SalvaComNome(QStringLiteral("x")); }),
              QStringLiteral("Cannot create file ") + semPasta.jogo.dirJogo() + QStringLiteral("salvos"));
}

// `LeNumerosSalvos` stops at the first value that does not read, and `lidos` counts the character
// line too. For "2, 5, 6, sete" that is 3 values: character 2, then record 1's ForcaAtual 5 and
// ForcaMax 6. The first record goes to `fichas[1]` whatever the character number is.
TEST(JogosSalvos, NumerosLidosAtePrimeiroQueNaoLe)
{
    LivroNaPasta l;
    const NumerosSalvos todos = LeNumerosSalvos(l.jogo.JogoSalvo());
    EXPECT_TRUE(todos.Inteiros());
    EXPECT_TRUE(todos.PersValido());
    // SorteMax 10 is record 8's value in the initial file, so all eight records were read.
    EXPECT_EQ(todos.fichas[8].SorteMax, 10);
    const NumerosSalvos metade = LeNumerosSalvos("2\r\n5\r\n6\r\nsete\r\n8\r\n");
    EXPECT_EQ(metade.lidos, 3);
    EXPECT_EQ(metade.pers, 2);
    EXPECT_EQ(metade.fichas[1].ForcaMax, 6);
    EXPECT_FALSE(metade.Inteiros());
    EXPECT_FALSE(LeNumerosSalvos("").PersValido());
    EXPECT_FALSE(LeNumerosSalvos("9\r\n").PersValido());
    EXPECT_FALSE(LeNumerosSalvos("264\r\n").PersValido()); // no 8 once narrowed: outside 1 to 8
}
