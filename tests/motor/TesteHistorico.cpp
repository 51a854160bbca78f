// Taking steps back and taking them again: every kind of step, the dice drawn again alike,
// pictures, the in-page browser and sounds, the limit, and what forgets the steps.
#include "motor/CamposDoJogo.h"
#include "motor/Despejo.h"
#include "motor/FixtureLivro.h"
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixture_livro::Livro;

namespace {

void GravaFigura(const QTemporaryDir& dir, const QString& nome, QSize tamanho, QColor cor)
{
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(cor);
    ASSERT_TRUE(img.save(dir.filePath(nome), "BMP"));
}

// A picture of thousands of colours, so the text drawn over it has more than 256.
void GravaDegrade(const QTemporaryDir& dir, const QString& nome, QSize tamanho)
{
    QImage img(tamanho, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    ASSERT_TRUE(img.save(dir.filePath(nome), "BMP"));
}

// Page 0 offers a move to a page that changes pictures, gauges and plays a sound, a fight with
// opponent 1 (strength 2), a dice test whose pages change the text's size, and a page with the
// in-page browser; page 7 shows another web page.
QStringList LivroDePassos()
{
    return {"/*<fnd=fundo.bmp><web=http://livro.exemplo/>",
            "@000",
            "Comece aqui.",
            "/Ir :1",
            "%Ogro :2,1,2",
            "?Teste :3,4,5",
            "/Web :6",
            "",
            "@001 *-$+ #passo",
            "<frc+3><pdr*20><fnd=outro.bmp><pan=painel.bmp><bkg=0000FF><cls_>",
            "Outra página, outro fundo.",
            "/Volta :0",
            "",
            "@002",
            "Venceu o ogro.",
            "/Volta :0",
            "",
            "@003",
            "<sze=12>",
            "Face zero.",
            "@004",
            "<sze=12>",
            "Face um.",
            "@005",
            "<sze=12>",
            "Face dois.",
            "@006 @+",
            "Uma página da web.",
            "/Outra :7",
            "",
            "@007 @+",
            "Outra página da web.",
            "/Volta :0",
            "",
            "@999",
            "Morreu.",
            "@FIM"};
}

// The same book with page 0's text five times as long.
QStringList ComMaisTexto(QStringList livro)
{
    const qsizetype i = livro.indexOf(QStringLiteral("Comece aqui."));
    livro[i] = QStringLiteral("Comece aqui, ").repeated(5);
    return livro;
}

struct LivroComFiguras : Livro {
    // With `degrades`, the two backgrounds are of thousands of colours.
    explicit LivroComFiguras(bool degrades = false) : Livro(degrades ? ComMaisTexto(LivroDePassos()) : LivroDePassos())
    {
        GravaFigura(dir, QStringLiteral("fundo.bmp"), {640, 425}, QColor(240, 230, 200));
        GravaFigura(dir, QStringLiteral("outro.bmp"), {640, 425}, QColor(30, 60, 90));
        if (degrades) {
            GravaDegrade(dir, QStringLiteral("fundo.bmp"), {640, 425});
            GravaDegrade(dir, QStringLiteral("outro.bmp"), {640, 425});
        }
        GravaFigura(dir, QStringLiteral("painel.bmp"), {139, 425}, QColor(200, 20, 20));
        jogo.MudaDirJogo(dir.path() + QDir::separator());
        Comeca();
    }
    QTemporaryDir dir;
};

// Everything a reader sees and the engine goes on from; `campos` is the game's one list of its
// fields written out (CamposDoJogo), so a field a step changes and the history forgets fails here.
struct Foto {
    QJsonObject json;
    QList<QImage> figuras;
    uint64_t sorteios = 0;
    QByteArray campos;
    bool operator==(const Foto&) const = default;
};

QByteArray CamposEscritos(const Jogo& j)
{
    QByteArray bytes;
    FitaEscrita f(&bytes);
    CamposDoJogo(f, j, VersaoDosCampos);
    return bytes;
}

Foto Fotografa(const Livro& l)
{
    const Jogo& j = l.jogo;
    return {DespejaJogo(j),
            {j.telao().imagem, j.buf().imagem, j.aber().imagem, j.painel(), j.foto(), j.dadoAt(), j.dadoDf(), j.matDadAt(),
             j.matDadDf(), j.galeria(), j.folha()},
            l.mundo.LugarDosSorteios(),
            CamposEscritos(j)};
}

struct Passo {
    const char* nome;
    std::function<void(Jogo&)> faz;
    std::vector<int> sorteios;
};

const Passo Passos[] = {
    {"Mover", [](Jogo& j) { j.Escolhe(1); }, {}},
    {"RodadaDeLuta", [](Jogo& j) { j.Escolhe(2); }, {2, 1, 2}}, // the player hits: strength 2 to 1
    {"TesteDeDado", [](Jogo& j) { j.Escolhe(3); }, {1}},
    {"PaginaDaWeb", [](Jogo& j) { j.Escolhe(4); }, {}},
    {"Muda", [](Jogo& j) { j.TrocaPersonagem(); }, {}},
};

} // namespace

TEST(Historico, VoltaDesfazCadaPassoEAvancaORefaz)
{
    for (const Passo& p : Passos) {
        SCOPED_TRACE(p.nome);
        LivroComFiguras l;
        l.mundo.DefineSorteios(p.sorteios);
        EXPECT_EQ(l.jogo.Voltas(), 0);
        EXPECT_FALSE(l.jogo.Volta());
        const Foto antes = Fotografa(l);
        p.faz(l.jogo);
        const Foto depois = Fotografa(l);
        ASSERT_NE(depois.json, antes.json);
        EXPECT_EQ(l.jogo.Voltas(), 1);

        EXPECT_TRUE(l.jogo.Volta());
        EXPECT_EQ(Fotografa(l), antes);
        EXPECT_EQ(l.jogo.Voltas(), 0);
        EXPECT_EQ(l.jogo.Avancos(), 1);

        EXPECT_TRUE(l.jogo.Avanca());
        EXPECT_EQ(Fotografa(l), depois);
        EXPECT_FALSE(l.jogo.Avanca());
    }
}

TEST(Historico, OMesmoPassoDeNovoTiraOsMesmosDados)
{
    // A seeded world: whatever it draws, the step taken again draws it again.
    for (uint32_t semente = 1; semente <= 12; ++semente) {
        SCOPED_TRACE(semente);
        LivroComFiguras l;
        l.mundo.DefineSemente(semente);
        l.jogo.Escolhe(2);
        l.jogo.Escolhe(2);
        const Foto duasRodadas = Fotografa(l);
        ASSERT_GT(l.mundo.LugarDosSorteios(), 0u);
        EXPECT_TRUE(l.jogo.Volta());
        l.jogo.Escolhe(2);
        EXPECT_EQ(Fotografa(l), duasRodadas);
    }
}

TEST(Historico, LutaPerdidaContinuaPerdidaMasOutraEscolhaMuda)
{
    // The player's roll shows face 0 (the opponent strikes back), then every roll of the
    // opponent shows face 1 (a hit): força 6 falls to 0 and the reader dies.
    LivroComFiguras l;
    l.mundo.DefineSorteios({1, 1, 0, 0, 0, 0, 0});
    l.jogo.Escolhe(2);
    ASSERT_EQ(l.jogo.estado().Pagina, 999);
    const Foto morto = Fotografa(l);
    const uint64_t lugar = l.mundo.LugarDosSorteios();

    EXPECT_TRUE(l.jogo.Volta());
    EXPECT_EQ(l.jogo.estado().Pagina, 0);
    EXPECT_EQ(l.mundo.LugarDosSorteios(), 0u);
    l.jogo.Escolhe(2);
    EXPECT_EQ(Fotografa(l), morto);
    EXPECT_EQ(l.mundo.LugarDosSorteios(), lugar);

    // The dice test draws the same first value, 1: six turns from face 0, face 0, page 3.
    EXPECT_TRUE(l.jogo.Volta());
    l.jogo.Escolhe(3);
    EXPECT_EQ(l.jogo.estado().Pagina, 3);
    EXPECT_EQ(l.mundo.LugarDosSorteios(), 1u);
}

TEST(Historico, NavegadorMostraDeNovoSuaPaginaESonsSeCalam)
{
    LivroComFiguras l;
    l.jogo.Escolhe(4);
    l.jogo.Escolhe(1);
    ASSERT_EQ(l.mundo.navegacoes, (QStringList{"http://livro.exemplo/006.html", "http://livro.exemplo/007.html"}));
    EXPECT_TRUE(l.jogo.Volta());
    EXPECT_EQ(l.mundo.navegacoes.last(), QStringLiteral("http://livro.exemplo/006.html"));
    EXPECT_EQ(l.jogo.vista().TopoWeb, 0);
    EXPECT_TRUE(l.jogo.Volta()); // page 0 hides the browser: nothing to show in it
    EXPECT_EQ(l.mundo.navegacoes.size(), 3);
    EXPECT_EQ(l.jogo.vista().TopoWeb, 1000);
    EXPECT_TRUE(l.jogo.Avanca()); // it still shows page 6
    EXPECT_EQ(l.mundo.navegacoes.size(), 3);
    EXPECT_TRUE(l.jogo.Avanca());
    EXPECT_EQ(l.mundo.navegacoes.last(), QStringLiteral("http://livro.exemplo/007.html"));

    Livro s(LivroDePassos());
    s.Comeca();
    s.jogo.Escolhe(1);
    ASSERT_EQ(s.mundo.tocando[1], QStringLiteral("passo.wav"));
    EXPECT_TRUE(s.jogo.Volta());
    EXPECT_EQ(s.mundo.tocando, (QStringList{QString(), QString(), QString()}));
}

TEST(Historico, VoltaAteOInicioEUmPassoNovoApagaOQueFoiDesfeito)
{
    LivroComFiguras l;
    const Foto inicio = Fotografa(l);
    l.jogo.Escolhe(1);
    const Foto um = Fotografa(l);
    l.jogo.Escolhe(1);
    l.jogo.TrocaPersonagem();
    EXPECT_EQ(l.jogo.Voltas(), 3);
    while (l.jogo.Volta()) {}
    EXPECT_EQ(Fotografa(l), inicio);
    EXPECT_EQ(l.jogo.Avancos(), 3);
    EXPECT_TRUE(l.jogo.Avanca());
    EXPECT_EQ(Fotografa(l), um);
    l.jogo.Escolhe(1); // back to page 0: a new step
    EXPECT_EQ(l.jogo.Voltas(), 2);
    EXPECT_EQ(l.jogo.Avancos(), 0);
    EXPECT_FALSE(l.jogo.Avanca());
    // A hidden choice is no step.
    l.jogo.Escolhe(4);
    l.jogo.Escolhe(4);
    EXPECT_EQ(l.jogo.Voltas(), 3);
}

// Backgrounds of one colour and of thousands: the text's pixels over them are kept in a table
// of their colours, or whole past 256.
class TelasExatas : public testing::TestWithParam<bool> {};

TEST_P(TelasExatas, GuardaOsUltimosMilPassosComAsTelasExatas)
{
    LivroComFiguras l(GetParam());
    constexpr int passos = Historico::PassosGuardados + 6;
    Foto aos6;
    QImage telas[2];
    for (int i = 1; i <= passos; ++i) {
        l.jogo.Escolhe(1); // pages 1 and 0 in turn
        if (i <= 2)
            telas[i % 2] = l.jogo.telao().imagem.copy();
        if (i == 2 && GetParam()) { // the text over the background has more than 256 colours
            QSet<QRgb> cores;
            for (int y = 0; y < telas[0].height(); ++y)
                for (int x = 0; x < telas[0].width(); ++x)
                    if (telas[0].pixel(x, y) != l.jogo.buf().imagem.pixel(x, y))
                        cores.insert(telas[0].pixel(x, y));
            EXPECT_GT(cores.size(), 256);
        }
        if (i == 6)
            aos6 = Fotografa(l);
    }
    ASSERT_NE(telas[0], telas[1]);
    EXPECT_EQ(l.jogo.Voltas(), Historico::PassosGuardados);
    for (int i = passos; i > 6; --i) {
        ASSERT_TRUE(l.jogo.Volta()) << i;
        if (i % 97 == 0) { // the screen of step i - 1, kept as its pixels that differ
            ASSERT_EQ(l.jogo.telao().imagem, telas[(i - 1) % 2]) << i;
        }
    }
    EXPECT_FALSE(l.jogo.Volta());
    EXPECT_EQ(Fotografa(l), aos6);
}
INSTANTIATE_TEST_SUITE_P(Historico, TelasExatas, testing::Values(false, true));

TEST(Historico, ComecarVerOuCarregarEsquecemOsPassos)
{
    const std::pair<const char*, std::function<void(Livro&)>> acoes[] = {
        {"Abrir", [](Livro& l) { l.jogo.ComecaJogo(); }},
        {"Rodar", [](Livro& l) { l.jogo.RodaLivro(); }},
        {"Ver", [](Livro& l) { l.jogo.MostraPaginaDaLinha(9); }},
        {"Recuperar",
         [](Livro& l) {
             l.jogo.GravaJogo();
             l.jogo.CarregaJogoGravado();
         }},
        {"AbrirSalvo",
         [](Livro& l) {
             l.jogo.SalvaComNome(QStringLiteral("um"));
             l.jogo.AbreSalvo(QStringLiteral("um"));
         }},
    };
    for (const auto& [nome, acao] : acoes) {
        SCOPED_TRACE(nome);
        LivroComFiguras l;
        l.jogo.Escolhe(1);
        l.jogo.Escolhe(1);
        acao(l);
        EXPECT_EQ(l.jogo.Voltas(), 0);
        EXPECT_EQ(l.jogo.Avancos(), 0);
        EXPECT_FALSE(l.jogo.Volta());
    }
}

TEST(Historico, SorteiosDoMundoGravadorVoltamAoLugar)
{
    MundoGravador m;
    m.DefineSemente(5);
    std::vector<int> primeiros;
    for (int i = 0; i < 20; ++i)
        primeiros.push_back(m.Sorteia(1000));
    const uint64_t fim = m.LugarDosSorteios();
    m.VoltaAosSorteios(0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(m.Sorteia(1000), primeiros[size_t(i)]) << i;
    EXPECT_EQ(m.LugarDosSorteios(), fim);
    m.VoltaAosSorteios(0);
    m.VoltaAosSorteios(fim); // forward, too
    const int seguinte = m.Sorteia(1000);
    m.DefineSemente(5);
    for (int i = 0; i < 20; ++i)
        m.Sorteia(1000);
    EXPECT_EQ(m.Sorteia(1000), seguinte);

    m.DefineSorteios({3, 1, 4});
    m.Sorteia(5);
    m.Sorteia(5);
    m.VoltaAosSorteios(1);
    EXPECT_EQ(m.Sorteia(5), 1);
    EXPECT_EQ(m.Sorteia(5), 4);
}
