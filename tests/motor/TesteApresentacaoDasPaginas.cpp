// The page presenter: running a book, presenting pages, setting up and following choices, the preview.
#include "AcessoDeTeste.h"
#include "motor/FixtureLivro.h"
#include <gtest/gtest.h>

using fixture_livro::Livro;
using fixture_livro::Modo;

namespace {

// Presents page `pagina` searched from line 0; the text of the error report, if any.
std::optional<QString> Apresenta(Livro& l, int pagina)
{
    AcessoDeTeste::estado(l.jogo).Pagina = pagina;
    AcessoDeTeste::estado(l.jogo).LinhaBusca = 0;
    return Livro::Relato([&] { l.jogo.MostraPagina(); });
}

// Played straight, and through a save and a load after every step.
class ApresentacaoDasPaginas : public testing::TestWithParam<Modo> {};

} // namespace

TEST_P(ApresentacaoDasPaginas, RodarSemTextoOuForaDoPadraoFicaNoInicio)
{
    const struct {
        QStringList linhas;
        const char* titulo;
    } casos[] = {
        {{}, "Não há texto para executar!!! "},
        {{"@000", "x", "@FIM "}, "Texto não é padrão VORPEK!!! "},
    };
    for (const auto& c : casos) {
        Livro l(c.linhas, GetParam());
        AcessoDeTeste::estado(l.jogo).LinhaBusca = 7;
        AcessoDeTeste::estado(l.jogo).Pagina = 8;
        AcessoDeTeste::estado(l.jogo).ForcaOgro[1] = 0;
        l.jogo.MarcaBaixandoJogo(true); // the shell hears of the run first in any case, to stop a download
        l.jogo.RodaLivro();
        EXPECT_EQ(l.mundo.livrosRodados, 1);
        EXPECT_EQ(l.jogo.vista().Titulo.texto, QString::fromUtf8(c.titulo));
        EXPECT_EQ(l.jogo.aba(), Aba::Principal);
        EXPECT_EQ(l.jogo.estado().LinhaBusca, 7);
        EXPECT_EQ(l.jogo.estado().Pagina, 8);
        EXPECT_EQ(l.jogo.estado().ForcaOgro[1], 0);
    }
}

TEST_P(ApresentacaoDasPaginas, LinhasDeAberturaEDeCabecalho)
{
    const struct {
        QStringList inicio; // followed by "@000", "zero", "@FIM"
        int margemEsq, margemSup, entrelinha, linhaBusca, linhaPaginas;
    } casos[] = {
        // No opening or header line: the opening page at once, page 0 on the click.
        {{}, 10, 10, 0, 0, 0},
        // An empty first line: no opening line runs, and "/@" after it is no header line.
        {{"", "/@<mgl=30>", "/*<mgt=20>"}, 10, 10, 0, 0, 1},
        // An empty line ends the opening lines; header lines may have empty lines between them.
        {{"/@<mgl=30>", "", "/*<mgt=20>", "", "", "/*<etl=3>"}, 30, 20, 3, 1, 6},
    };
    for (const auto& c : casos) {
        Livro l(c.inicio + QStringList{"@000", "zero", "@FIM"}, GetParam());
        l.Passo([&] { l.jogo.RodaLivro(); });
        EXPECT_EQ(l.jogo.aba(), Aba::Abertura);
        EXPECT_EQ(l.jogo.estado().LinhaBusca, c.linhaBusca);
        EXPECT_EQ(l.jogo.estado().MargemEsq, c.margemEsq);
        l.Passo([&] { l.jogo.ComecaJogo(); });
        EXPECT_EQ(l.jogo.aba(), Aba::Jogo);
        EXPECT_EQ(l.jogo.estado().MargemSup, c.margemSup);
        EXPECT_EQ(l.jogo.estado().Entrelinha, c.entrelinha);
        EXPECT_EQ(l.jogo.estado().LinhaPaginas, c.linhaPaginas);
        EXPECT_EQ(l.jogo.estado().LinhaVarre, c.inicio.size() + 2); // page 0 drawn up to the end marker
        EXPECT_EQ(l.jogo.vista().Pagina.texto, QStringLiteral("Página: 0"));
    }
}

TEST_P(ApresentacaoDasPaginas, LinhaDeEscolha)
{
    const struct {
        const char* linha;
        const char* legenda;
        int destino, num1, num2, num3;
        const char* erro; // nullptr when the line converts
    } casos[] = {
        {"/Fim :999", "Fim ", 999, 11, 0, 33, nullptr},
        {"/Ir :12,5,7", "Ir ", 12, 11, 5, 7, nullptr},
        {"/Ir :12, 5,7", "Ir ", 12, 11, 5, 7, nullptr},
        {"/Ir : -12", "Ir ", -12, 11, 0, 33, nullptr},
        {"/Ir :12 ,5,7", "Ir ", 77, 11, 0, 33, "'12 ' is not a valid integer value"},
        {"/Ir :12,5", "Ir ", 77, 11, 0, 33, ""},
        {"/Ir :12,5,7 ", "Ir ", 77, 11, 0, 33, "'7 ' is not a valid integer value"},
        {"/Ir 12", "", 77, 11, 0, 33, "'/Ir 12' is not a valid integer value"},
        {"%Lutar :20", "Lutar ", LutaAnonima, 20, 0, 33, nullptr},
        {"%Lutar :20,0,5", "Lutar ", LutaAnonima, 20, 0, 5, nullptr},
        {"%Lutar :20,3,5", "Lutar ", LutaNumerada, 20, 3, 5, nullptr},
        {"?Sorte :30,31,32", "Sorte ", TesteDeDado, 30, 31, 32, nullptr},
    };
    for (const auto& c : casos) {
        Livro l({"@000", "texto", QString::fromUtf8(c.linha), "", "@FIM"}, GetParam());
        AcessoDeTeste::estado(l.jogo).DestAcao[1] = 77;
        AcessoDeTeste::estado(l.jogo).NumAcao[1] = {11, 22, 33};
        const std::optional<QString> erro = Apresenta(l, 0);
        SCOPED_TRACE(c.linha);
        EXPECT_EQ(l.jogo.vista().Escolhas[1].legenda, QString::fromUtf8(c.legenda));
        EXPECT_TRUE(l.jogo.vista().Escolhas[1].visivel);
        EXPECT_EQ(l.jogo.estado().DestAcao[1], c.destino);
        EXPECT_EQ(l.jogo.estado().NumAcao[1].Num1, c.num1);
        EXPECT_EQ(l.jogo.estado().NumAcao[1].Num2, c.num2);
        EXPECT_EQ(l.jogo.estado().NumAcao[1].Num3, c.num3);
        EXPECT_EQ(erro.has_value(), c.erro != nullptr);
        if (c.erro && *c.erro) {
            EXPECT_EQ(erro.value_or(QString()), QString::fromUtf8(c.erro));
        }
    }
}

TEST_P(ApresentacaoDasPaginas, BlocoDeEscolhas)
{
    const struct {
        QStringList bloco;    // after "@000" and one text line, followed by "", "@001", "um", "@FIM"
        QStringList legendas; // of the visible choices 1, 2, ...
        std::array<int, 4> destinos;
    } casos[] = {
        {{"/A :1", "/B :2"}, {"A ", "B "}, {1, 2, 0, 0}},
        {{"/A :1", "/B :2", "/C :3", "/D :4", "/E :5", "/F :6"}, {"A ", "B ", "C ", "D "}, {1, 2, 3, 4}},
        {{"/A :1", "@001"}, {"A "}, {1, 0, 0, 0}},
        {{"/A :1", "/B :2", "?Sorte :30,31,32"}, {"A ", "B ", "Sorte "}, {1, 2, TesteDeDado, 0}},
        {{"%A :1", "?B :2,3,4", "/C :3"}, {"A ", "B ", "C "}, {LutaAnonima, TesteDeDado, 3, 0}},
        // After the first line any kind character other than "%" and "?" acts as "/".
        {{"/A :1", "xB :2", "*C :3"}, {"A ", "B ", "C "}, {1, 2, 3, 0}},
    };
    for (const auto& c : casos) {
        Livro l(QStringList{"@000", "texto"} + c.bloco + QStringList{"", "@001", "um", "@FIM"}, GetParam());
        ASSERT_FALSE(Apresenta(l, 0));
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(c.bloco.join(u'|').toStdString() + " choice " + std::to_string(k));
            const bool visivel = k <= c.legendas.size();
            EXPECT_EQ(l.jogo.vista().Escolhas[k].visivel, visivel);
            EXPECT_EQ(l.jogo.vista().Escolhas[k].legenda, visivel ? c.legendas[k - 1] : QString());
            EXPECT_EQ(l.jogo.estado().DestAcao[k], c.destinos[k - 1]);
        }
    }
}

TEST_P(ApresentacaoDasPaginas, ErroNaEscolhaDeixaAPaginaComoEstava)
{
    Livro l({"/*<ndf=arial><sze=14><ink=000000>", "@000", "linha um", "/A :1", "/B :2 ,3,4", "/C :3", "", "@FIM"}, GetParam());
    l.jogo.RodaLivro();
    EXPECT_EQ(Livro::Relato([&] { l.Passo([&] { l.jogo.ComecaJogo(); }); }), QStringLiteral("'2 ' is not a valid integer value"));
    EXPECT_TRUE(l.jogo.vista().Escolhas[1].visivel);
    EXPECT_TRUE(l.jogo.vista().Escolhas[2].visivel); // already visible, with the value it had before
    EXPECT_EQ(l.jogo.estado().DestAcao[2], 0);
    EXPECT_FALSE(l.jogo.vista().Escolhas[3].visivel);
    EXPECT_EQ(l.jogo.aba(), Aba::Abertura); // the click's handler ended at the error
    // The text line above the bad choice is drawn.
    EXPECT_GT(fixture_livro::Diferentes(l.jogo.telao().imagem, QRect(10, 10, 100, 19), 0xFFFFFF), 20);
}

TEST_P(ApresentacaoDasPaginas, OponenteNumerado)
{
    Livro l({"@000", "Um ogro!", "%Lutar :20,3,5", "/Fugir :1", "", "@001", "Longe.", "/Voltar :0", "", "@FIM"}, GetParam());
    l.Comeca();
    EXPECT_EQ(l.jogo.estado().ForcaOgro[3], 5);
    EXPECT_EQ(l.jogo.vista().Ogro.maximo, 5);
    EXPECT_EQ(l.jogo.vista().Ogro.valor, 5);
    EXPECT_TRUE(l.jogo.vista().Ogro.visivel && l.jogo.vista().NomeOgro.visivel && l.jogo.vista().ForcaOgro.visivel);

    AcessoDeTeste::estado(l.jogo).ForcaOgro[3] = 3; // two hits of one point
    l.Escolhe(2);
    EXPECT_FALSE(l.jogo.vista().Ogro.visivel || l.jogo.vista().NomeOgro.visivel || l.jogo.vista().ForcaOgro.visivel);
    l.Escolhe(1);
    EXPECT_EQ(l.jogo.vista().Ogro.valor, 3);
    EXPECT_EQ(l.jogo.vista().Ogro.maximo, 5);

    AcessoDeTeste::estado(l.jogo).ForcaOgro[3] = 0; // defeated: the choice is withdrawn
    ASSERT_FALSE(Apresenta(l, 0));
    EXPECT_FALSE(l.jogo.vista().Escolhas[1].visivel);
    EXPECT_EQ(l.jogo.vista().Escolhas[1].legenda, QString());
    EXPECT_FALSE(l.jogo.vista().Ogro.visivel);
    EXPECT_TRUE(l.jogo.vista().Escolhas[2].visivel);

    l.Passo([&] { l.jogo.RodaLivro(); }); // a new run meets every opponent afresh
    for (int o = 1; o <= 20; ++o)
        EXPECT_EQ(l.jogo.estado().ForcaOgro[o], 255);
}

TEST_P(ApresentacaoDasPaginas, SaltoAleatorio)
{
    const struct {
        const char* marcador;
        std::vector<int> sorteios;
        int pagina, sorteados;
    } casos[] = {
        {"@010 rnd=1,0,25", {0}, 25, 1},    {"@010 rnd#1,0,25", {0}, 10, 1}, {"@010 rnd<3,1,25", {0}, 25, 1},
        {"@010 rnd<3,1,25", {1}, 10, 1},    {"@010 rnd>3,1,25", {2}, 25, 1}, {"@010 rnd>3,1,25", {1}, 10, 1},
        {"@010 rnd#3,1,25", {2}, 25, 1},    {"@010 rnd=0,0,25", {}, 25, 0}, // N = 0: the draw is 0, none is made
        {"@010 rnd=6,3", {3}, 0, 1},                                        // a missing number counts as 0
        {"@010 *+ rnd=2,1,25", {1}, 25, 1},                                 // found wherever it stands
        {"@010 rnd=1,0,30", {0, 1}, 40, 2},                                 // page 30 jumps again
        {"@010 rnd=1,0,30", {0, 0}, 30, 2},                                 //
        {"@010 rnd=1,0,2,5", {0}, 165, 1}, // the third number runs to the end: "," counts as 44 - 48
        {"@010 rnd=1,0,999", {0}, 999, 1}, // a page that does not exist: nothing is presented
    };
    for (const auto& c : casos) {
        Livro l({QString::fromUtf8(c.marcador), "dez", "@025", "vinte e cinco", "@030 rnd=2,1,40", "trinta", "@040", "quarenta",
                 "@000", "zero", "@165", "@FIM"},
                GetParam());
        l.mundo.DefineSorteios(c.sorteios);
        ASSERT_FALSE(Apresenta(l, 10));
        SCOPED_TRACE(c.marcador);
        EXPECT_EQ(l.jogo.estado().Pagina, c.pagina);
        EXPECT_EQ(l.jogo.vista().Pagina.texto, QStringLiteral("Página: %1").arg(c.pagina));
        EXPECT_EQ(l.mundo.sorteios, c.sorteados);
        if (!c.sorteios.empty()) {
            EXPECT_EQ(l.jogo.variaveis().Sorteado, c.sorteios.back());
        }
    }
}

TEST_P(ApresentacaoDasPaginas, SaltosSemFimTerminamComRelatoDaPagina)
{
    const struct {
        QStringList linhas;
        int escolha; // on page 0: 1 goes to page 4, 2 to page 5
        int pagina;  // whose jump would be the 1,001st
    } casos[] = {
        {{"@005 rnd=1,0,5", "cinco", "@FIM"}, 2, 5},
        {{"@005 rnd=0,0,6", "cinco", "@006 rnd=0,0,5", "seis", "@FIM"}, 2, 5},
        {{"@004 rnd=0,0,5", "@005 rnd=0,0,6", "cinco", "@006 rnd=0,0,5", "seis", "@FIM"}, 1, 6},
    };
    for (const auto& c : casos) {
        Livro l(QStringList{"@000", "zero", "/Quatro :4", "/Cinco :5"} + c.linhas, GetParam());
        l.mundo.DefineSemente(1);
        l.Comeca();
        const QImage zero = l.jogo.telao().imagem.copy();
        SCOPED_TRACE(c.linhas.join(u'|').toStdString());
        EXPECT_EQ(Livro::Relato([&] { l.Escolhe(c.escolha); }),
                  QStringLiteral("Salto aleatório sem fim na página %1: mais de 1000 saltos seguidos!!! ").arg(c.pagina));
        // As after any error report: the last page shown stays, its choices still work.
        EXPECT_EQ(l.jogo.estado().Pagina, c.pagina);
        EXPECT_EQ(l.jogo.telao().imagem, zero);
        EXPECT_TRUE(l.jogo.vista().Escolhas[1].visivel);
    }

    // A thousand jumps in a row are still a chain that ends.
    for (int saltos : {1000, 1001}) {
        Livro l({"@005 rnd=2,0,5", "cinco", "@FIM"}, GetParam());
        std::vector<int> sorteios(size_t(saltos), 0);
        sorteios.push_back(1);
        l.mundo.DefineSorteios(sorteios);
        EXPECT_EQ(Apresenta(l, 5).has_value(), saltos > 1000) << saltos;
        EXPECT_EQ(l.mundo.sorteios, std::min(saltos, 1000) + 1);
    }
}

TEST_P(ApresentacaoDasPaginas, PaginaInexistenteDeixaATelaEAsEscolhas)
{
    Livro l(ModeloNovoJogo(), GetParam());
    l.Comeca();
    const QImage antes = l.jogo.telao().imagem.copy();
    AcessoDeTeste::vista(l.jogo).Ogro.visivel = true;
    ASSERT_FALSE(Apresenta(l, 500));
    EXPECT_EQ(l.jogo.vista().Pagina.texto, QStringLiteral("Página: 500"));
    EXPECT_FALSE(l.jogo.vista().Ogro.visivel);
    EXPECT_EQ(l.jogo.telao().imagem, antes);
    EXPECT_TRUE(l.jogo.vista().Escolhas[1].visivel);
    EXPECT_EQ(l.jogo.vista().Escolhas[1].legenda, QStringLiteral("Fim "));
    EXPECT_EQ(l.jogo.estado().DestAcao[1], 999);
}

TEST_P(ApresentacaoDasPaginas, LinhasDoCorpoPorTipo)
{
    const int h = Fonte{QStringLiteral("MS Sans Serif"), 8}.AlturaPixels();
    const struct {
        QStringList corpo; // after "@000"; the text ends with "@001", "@FIM"
        int linhasDesenhadas;
        int margemEsq;
        bool erro;
        int linhaVarre;
    } casos[] = {
        {{"* comentário", "a", "", "b"}, 3, 10, false, 5},
        {{"a", "/*<mgl=50>", "b"}, 2, 50, false, 4},
        {{"a", "/*", "b"}, 1, 10, true, 2},         // exactly "/*" is a choice line, and a bad one
        {{"a", "/@<mgl=50>", "b"}, 1, 10, true, 2}, // so is "/@"
        {{"a", "@002", "b"}, 1, 10, false, 2},      // a page without choices
    };
    for (const auto& c : casos) {
        Livro l(QStringList{"@000"} + c.corpo + QStringList{"@001", "@FIM"}, GetParam());
        const bool erro = Apresenta(l, 0).has_value();
        SCOPED_TRACE(c.corpo.join(u'|').toStdString());
        EXPECT_EQ(erro, c.erro);
        EXPECT_EQ(l.jogo.estado().CanetaY, 10 + c.linhasDesenhadas * h);
        EXPECT_EQ(l.jogo.estado().MargemEsq, c.margemEsq);
        EXPECT_EQ(l.jogo.estado().LinhaVarre, c.linhaVarre);
    }
}

TEST_P(ApresentacaoDasPaginas, EscolhaLevaAPaginaAnteriorDesdeLinhaPaginas)
{
    Livro l(ModeloNovoJogo(), GetParam());
    l.Comeca();
    EXPECT_EQ(l.jogo.estado().LinhaPaginas, 3);
    l.Escolhe(1);
    EXPECT_EQ(l.jogo.estado().Pagina, 999);
    EXPECT_EQ(l.jogo.estado().LinhaVarre, 12); // on the empty line that ended the choices
    EXPECT_EQ(l.jogo.vista().Escolhas[1].legenda, QStringLiteral("Voltar ao início "));
    AcessoDeTeste::estado(l.jogo).NumAcao[1] = {4, 5, 6};
    AcessoDeTeste::estado(l.jogo).LinhaBusca = 12;
    l.Escolhe(1);
    EXPECT_EQ(l.jogo.estado().Pagina, 0);
    EXPECT_EQ(l.jogo.estado().LinhaBusca, 3);
    EXPECT_EQ(l.jogo.estado().NumAtivo.Num1, 4);
    EXPECT_EQ(l.jogo.estado().NumAtivo.Num2, 5);
    EXPECT_EQ(l.jogo.estado().NumAtivo.Num3, 6);
    EXPECT_EQ(l.jogo.vista().Escolhas[1].legenda, QStringLiteral("Fim "));
    EXPECT_EQ(l.jogo.vista().Pagina.texto, QStringLiteral("Página: 0"));
}

TEST_P(ApresentacaoDasPaginas, PreviaDaPaginaSobOCursor)
{
    const QStringList livro{"/@<bkg=000000>", "/*<sze=14>", "@015", "quinze", "/A :0", "",
                            "@000",           "zero",       "@1x5", "ruim",   "@FIM",  "depois"};
    const struct {
        QStringList linhas;
        int cursor;
        bool mostra;
        int pagina, linhaBusca;
        const char* erro;
    } casos[] = {
        {livro, 3, true, 15, 2, nullptr},
        {livro, 2, true, 15, 2, nullptr},
        {livro, 1, true, 0, 0, nullptr}, // above the first marker: page 0 from line 0
        {livro, 11, false, 99, 10, nullptr},
        {livro, 10, false, 99, 10, nullptr},
        {livro, 9, false, 99, 8, "'1x5' is not a valid integer value"},
        {{"@015", "quinze", "@000", "zero", "@FIM"}, 1, true, 0, 0, nullptr}, // a marker on line 0 counts as none
    };
    for (const auto& c : casos) {
        Livro l(c.linhas, GetParam());
        AcessoDeTeste::estado(l.jogo).Pagina = 99;
        const std::optional<QString> erro = Livro::Relato([&] { l.jogo.MostraPaginaDaLinha(c.cursor); });
        SCOPED_TRACE(c.cursor);
        EXPECT_EQ(erro.value_or(QStringLiteral("none")), QString::fromUtf8(c.erro ? c.erro : "none"));
        EXPECT_EQ(l.jogo.estado().Pagina, c.pagina);
        EXPECT_EQ(l.jogo.estado().LinhaBusca, c.linhaBusca);
        EXPECT_EQ(l.jogo.aba(), c.mostra ? Aba::Jogo : Aba::Principal);
        EXPECT_EQ(l.mundo.cursorVisivel, !c.mostra);
        if (c.mostra) {
            EXPECT_EQ(l.jogo.vista().Pagina.texto, QStringLiteral("Página: %1").arg(c.pagina));
        } else {
            EXPECT_TRUE(l.mundo.abas.empty());
        }
    }

    // No opening or header line is run; the release gives the notebook its own colour back.
    Livro l(livro, GetParam());
    AcessoDeTeste::corCaderno(l.jogo) = 0x123456;
    l.jogo.MostraPaginaDaLinha(3);
    EXPECT_EQ(l.jogo.fonteTela().pontos, 8);
    l.jogo.VoltaAoEditor();
    EXPECT_EQ(l.jogo.corCaderno(), l.jogo.corAba());
    EXPECT_EQ(l.jogo.aba(), Aba::Edicao);
    EXPECT_TRUE(l.mundo.cursorVisivel);
}

INSTANTIATE_TEST_SUITE_P(Modos, ApresentacaoDasPaginas, testing::Values(Modo::Direto, Modo::SalvaEAbre),
                         fixture_livro::NomeDoModo);
