// The eight characters: the panel, the switch and the saved game "jogo.rec".
#include "AcessoDeTeste.h"
#include "motor/Erro.h"
#include "motor/FixtureLivro.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixture_livro::Livro;
using fixture_livro::Modo;

namespace {

// Pages 0 to 8, each with one choice to the next page.
QStringList LivroDePaginas()
{
    // Headers are padded to three digits, e.g. "@003", "Pagina 3", "/Segue :4", then a blank line.
    QStringList linhas;
    for (int p = 0; p <= 8; ++p)
        linhas << QStringLiteral("@%1").arg(p, 3, 10, QChar(u'0')) << QStringLiteral("Pagina %1").arg(p)
               << QStringLiteral("/Segue :%1").arg(p + 1) << QString();
    return linhas << "@FIM";
}

// The photo is a 37×46 slice of the gallery starting at x = 37·(c−1), so character 3 starts at x
// 74. Fields 2i and 2i+1 are the current and maximum values of força, poder and sorte, and each
// bar is 7 pixels wide per point of maximum.
void ConfereNoPainel(const Jogo& j, int c)
{
    const FichaPers& ficha = j.estado().Pers[c];
    EXPECT_EQ(j.vista().Personagem.texto, j.estado().NomesPers[c]);
    EXPECT_EQ(j.foto(), j.galeria().copy(37 * (c - 1), 0, 37, 46));
    const Medidor* medidores[] = {&j.vista().Forca, &j.vista().Poder, &j.vista().Sorte};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(medidores[i]->valor, ficha.Campo(2 * i)) << i;
        EXPECT_EQ(medidores[i]->maximo, ficha.Campo(2 * i + 1)) << i;
        EXPECT_EQ(medidores[i]->largura, 7 * ficha.Campo(2 * i + 1)) << i;
    }
    EXPECT_EQ(j.variaveis().ForcaAtual, ficha.ForcaAtual);
    EXPECT_EQ(j.variaveis().SorteMax, ficha.SorteMax);
}

// Played straight, and through a save and a load after every step.
class Muda : public testing::TestWithParam<Modo> {};

// Character c walks c pages, gets força c % 4 + 1 and switches, so the eighth switch returns to
// character 1. The second pass finds each character where it left off, e.g. character 5 on page 5
// with força 2.
TEST_P(Muda, OitoTrocasVoltamAoPrimeiroCadaUmEmSuaPagina)
{
    Livro l(LivroDePaginas(), GetParam());
    l.Comeca();
    Jogo& j = l.jogo;
    for (int c = 1; c <= 8; ++c) {
        ASSERT_EQ(j.estado().PersAtual, c);
        EXPECT_EQ(j.estado().Pagina, 0); // a character that never played starts on page 0
        ConfereNoPainel(j, c);
        for (int k = 0; k < c; ++k)
            l.Escolhe(1);
        // Writing the panel directly leaves the value only in the panel, so the switch has to
        // store it for the second pass to find it.
        AcessoDeTeste::vista(j).Forca.DefineValor(c % 4 + 1); // live damage, stored by the switch
        l.TrocaPersonagem();
    }
    for (int c = 1; c <= 8; ++c) {
        SCOPED_TRACE(c);
        ASSERT_EQ(j.estado().PersAtual, c);
        EXPECT_EQ(j.estado().Pagina, c);
        EXPECT_EQ(j.vista().Pagina.texto, QStringLiteral("Página: %1").arg(c));
        EXPECT_EQ(j.vista().Forca.valor, c % 4 + 1);
        ConfereNoPainel(j, c);
        l.TrocaPersonagem();
    }
}

// A game that was never started writes character 1, then eight records of eight numbers, each
// ending in two zeros for the place not yet noted, every line ending in CR LF.
TEST(Grava, ArquivoDosPersonagensIniciais)
{
    QTemporaryDir pasta;
    Livro l(LivroDePaginas());
    l.jogo.MudaDirJogo(pasta.path() + QDir::separator());
    l.jogo.GravaJogo();
    QFile salvo(pasta.filePath("jogo.rec"));
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(salvo.readAll(), QByteArray("1\r\n"
                                          "6\r\n7\r\n2\r\n3\r\n9\r\n10\r\n0\r\n0\r\n"
                                          "4\r\n5\r\n7\r\n8\r\n3\r\n4\r\n0\r\n0\r\n"
                                          "5\r\n6\r\n7\r\n10\r\n6\r\n8\r\n0\r\n0\r\n"
                                          "9\r\n10\r\n4\r\n5\r\n8\r\n10\r\n0\r\n0\r\n"
                                          "6\r\n7\r\n3\r\n4\r\n7\r\n8\r\n0\r\n0\r\n"
                                          "5\r\n8\r\n5\r\n7\r\n2\r\n2\r\n0\r\n0\r\n"
                                          "8\r\n10\r\n4\r\n5\r\n3\r\n4\r\n0\r\n0\r\n"
                                          "5\r\n9\r\n1\r\n1\r\n9\r\n10\r\n0\r\n0\r\n"));
    // Any sound stops first.
    ASSERT_EQ(l.mundo.sons.size(), 2u);
    EXPECT_FALSE(l.mundo.sons[0].toca);
    EXPECT_FALSE(l.mundo.sons[1].toca);
}

// No file is left behind when the folder does not exist.
TEST(Grava, PastaQueNaoExisteRelataErro)
{
    QTemporaryDir pasta;
    Livro l(LivroDePaginas());
    l.jogo.MudaDirJogo(pasta.filePath("nada") + QDir::separator());
    const QString caminho = l.jogo.dirJogo() + "jogo.rec";
    try {
        l.jogo.GravaJogo();
        ADD_FAILURE() << "a gravação devia falhar";
    } catch (const ErroRelatado& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Cannot create file ") + caminho);
    }
    EXPECT_FALSE(QFile::exists(caminho));
}

// The switch stores character 1 on page 2 with sorte 1. The PoderMax of −3 shows that a negative
// value is written and read back unchanged.
TEST(Grava, RecuperaEmOutroJogoDevolveOsRegistros)
{
    QTemporaryDir pasta;
    const QString dir = pasta.path() + QDir::separator();
    Livro a(LivroDePaginas());
    a.jogo.MudaDirJogo(dir);
    a.Comeca();
    a.jogo.Escolhe(1);
    a.jogo.Escolhe(1);
    AcessoDeTeste::vista(a.jogo).Sorte.DefineValor(1);
    a.jogo.TrocaPersonagem(); // character 1 is stored on page 2 with sorte 1
    AcessoDeTeste::estado(a.jogo).Pers[4].PoderMax = -3;
    a.jogo.GravaJogo();

    Livro b(LivroDePaginas());
    b.jogo.MudaDirJogo(dir);
    b.Comeca();
    b.jogo.CarregaJogoGravado();
    EXPECT_EQ(b.jogo.estado().PersAtual, 2);
    for (int c = 1; c <= 8; ++c)
        for (int i = 0; i < FichaPers::NumCampos; ++i)
            EXPECT_EQ(b.jogo.estado().Pers[c].Campo(i), a.jogo.estado().Pers[c].Campo(i)) << c << "/" << i;
    EXPECT_EQ(b.jogo.estado().Pers[1].PaginaSalva, 2);
    EXPECT_EQ(b.jogo.estado().Pers[1].SorteAtual, 1);
    EXPECT_EQ(b.jogo.estado().Pagina, 0); // character 2 never stored a place
    ConfereNoPainel(b.jogo, 2);
}

// Record value i of a test file: page fields hold small page numbers, the rest 10 + i.
int ValorDeTeste(int i)
{
    // Field 7 of each record holds the record's index, so i = 23 gives character 3 page 2. Every
    // other field holds 10 + i, e.g. i = 8 gives 18.
    return i % FichaPers::NumCampos == 7 ? i / FichaPers::NumCampos : 10 + i;
}

// Writes the first line, then `valores` values, each preceded by `recuo` and followed by `quebra`.
QByteArray ArquivoDeTeste(const QByteArray& primeira, int valores, const QByteArray& quebra, const QByteArray& recuo = {})
{
    QByteArray dados = primeira + quebra;
    for (int i = 0; i < valores; ++i)
        dados += recuo + QByteArray::number(ValorDeTeste(i)) + quebra;
    return dados;
}

TEST(Recupera, ArquivosBonsEDanificados)
{
    struct Caso {
        const char* nome;
        QByteArray dados; // null: no file
        int pers;         // `PersAtual` afterwards
        int atribuidos;   // record values taken from the file
        bool mostra;      // the load ran to the end: panel and page show the loaded character
    };
    // Leading spaces and any of the three line breaks are accepted. A trailing space rejects the
    // whole file. A short or broken file keeps the values read before the stop but does not show
    // the loaded character.
    const Caso casos[] = {
        {"CRLF", ArquivoDeTeste("3", 64, "\r\n"), 3, 64, true},
        {"LFComEspacos", ArquivoDeTeste("  3", 64, "\n", "   "), 3, 64, true},
        {"CR", ArquivoDeTeste("3", 64, "\r"), 3, 64, true},
        {"QuarentaLinhas", ArquivoDeTeste("3", 39, "\r\n"), 3, 39, false},
        {"NaoNumero", ArquivoDeTeste("3", 8, "\r\n") + "x\r\n1\r\n", 3, 8, false},
        {"EspacoNoFim", ArquivoDeTeste("3", 64, " \r\n"), 1, 0, false},
        {"PersForaDaFaixa", ArquivoDeTeste("9", 64, "\r\n"), 1, 0, false},
        {"PersZero", ArquivoDeTeste("0", 64, "\r\n"), 1, 0, false},
        {"SemArquivo", QByteArray(), 1, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        if (!c.dados.isNull()) {
            QFile arquivo(pasta.filePath("jogo.rec"));
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
            arquivo.write(c.dados);
        }
        Livro l(LivroDePaginas());
        l.jogo.MudaDirJogo(pasta.path() + QDir::separator());
        l.Comeca();
        // A load that does not finish should leave the game on this page.
        l.jogo.Escolhe(1); // page 1, to see whether the load presents another
        const EstadoJogo inicial;
        l.jogo.CarregaJogoGravado();

        const EstadoJogo& e = l.jogo.estado();
        EXPECT_EQ(e.PersAtual, c.pers);
        for (int i = 0; i < 64; ++i) {
            const int pers = 1 + i / FichaPers::NumCampos, campo = i % FichaPers::NumCampos;
            EXPECT_EQ(e.Pers[pers].Campo(campo), i < c.atribuidos ? ValorDeTeste(i) : inicial.Pers[pers].Campo(campo)) << i;
        }
        if (c.mostra) {
            ConfereNoPainel(l.jogo, 3);
            EXPECT_EQ(e.Pagina, 2); // character 3's saved page, searched from the first page line
            EXPECT_EQ(l.jogo.vista().Pagina.texto, QStringLiteral("Página: 2"));
        } else {
            // The panel still shows character 1, unchanged by a load that did not finish.
            EXPECT_EQ(l.jogo.vista().Personagem.texto, QStringLiteral("O Executivo"));
            EXPECT_EQ(e.Pagina, 1);
        }
        EXPECT_EQ(l.mundo.sons.size(), 2u); // both players closed
    }
}

} // namespace

// With maximums of 2147483647 and 300000000, seven times the first overflows and is held at
// INT32_MAX. Seven times 300000000 is 2,100,000,000, which still fits.
TEST_P(Muda, LarguraDoMedidorPeloMaximoNaoDaVolta)
{
    Livro l(LivroDePaginas(), GetParam());
    l.Comeca();
    l.jogo.RodaTags(QStringLiteral("/*<frc*2147483647><pdr*300000000>"));
    l.jogo.MostraPers();
    EXPECT_EQ(l.jogo.vista().Forca.largura, INT32_MAX);
    EXPECT_EQ(l.jogo.vista().Poder.largura, 2'100'000'000);
}

// Each `Muda` test runs twice: played straight, and through a save and a load after every step.
INSTANTIATE_TEST_SUITE_P(Modos, Muda, testing::Values(Modo::Direto, Modo::SalvaEAbre), fixture_livro::NomeDoModo);
