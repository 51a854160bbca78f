// The game's data written and read by one list of fields, and a named game opened exactly where
// it was saved: the sample's random jump not drawn again, its games played through a save and a
// load at every step as they are played without.
#include "motor/CamposDoJogo.h"
#include "motor/FixtureLivro.h"
#include "motor/FormatoJogoSalvo.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

using fixture_livro::Livro;

namespace {

// A tape that notes where each field of a list lies in its struct, and how it is aligned.
struct Medida {
    const char* base;
    struct Campo {
        size_t inicio, tamanho, alinhamento;
    };
    std::vector<Campo> campos;
    template <typename T>
    void operator()(T& v)
    {
        campos.push_back({size_t(reinterpret_cast<const char*>(&v) - base), sizeof(T), alignof(T)});
    }
    template <typename... T>
    void Todos(T&... v)
    {
        ((*this)(v), ...);
    }
};

size_t Arredonda(size_t n, size_t alinhamento)
{
    return (n + alinhamento - 1) / alinhamento * alinhamento;
}

// The bytes of `S` the list of its fields leaves out: every field added to the struct and
// forgotten in the list leaves a hole no alignment explains.
template <typename S>
std::vector<size_t> Buracos()
{
    S s{};
    Medida m{reinterpret_cast<const char*>(&s), {}};
    CamposDe(m, s);
    std::sort(m.campos.begin(), m.campos.end(), [](const auto& a, const auto& b) { return a.inicio < b.inicio; });
    std::vector<size_t> buracos;
    size_t fim = 0;
    for (const Medida::Campo& c : m.campos) {
        if (c.inicio != Arredonda(fim, c.alinhamento))
            buracos.push_back(fim);
        fim = c.inicio + c.tamanho;
    }
    if (Arredonda(fim, alignof(S)) != sizeof(S))
        buracos.push_back(fim);
    return buracos;
}

// A tape that sets every field of a list to a value of its own, none a default.
struct Preenche {
    int n = 1;
    template <typename T>
    void operator()(T& v)
    {
        ++n;
        if constexpr (std::is_same_v<T, bool>)
            v = !v;
        else if constexpr (std::is_enum_v<T>)
            v = T(std::underlying_type_t<T>(v) + 1);
        else if constexpr (std::is_integral_v<T>)
            v = T(n % 100 + 100);
        else if constexpr (std::is_same_v<T, QString>)
            v = QStringLiteral("campo %1").arg(n);
        else if constexpr (std::is_same_v<T, QChar>)
            v = QChar(u'A' + n % 26);
        else if constexpr (std::is_same_v<T, QPoint>)
            v = QPoint(n, n + 1);
        else if constexpr (std::is_same_v<T, QRect>)
            v = QRect(n, n + 1, n + 2, n + 3);
        else
            CamposDe(*this, v);
    }
    template <typename... T>
    void Todos(T&... v)
    {
        ((*this)(v), ...);
    }
};

template <typename S>
QByteArray Escreve(const S& s)
{
    QByteArray bytes;
    FitaEscrita f(&bytes);
    CamposDe(f, s);
    return bytes;
}

template <typename S>
void IdaEVolta(const char* nome)
{
    S s{};
    Preenche p;
    CamposDe(p, s);
    EXPECT_FALSE(s == S{}) << nome;
    QByteArray bytes = Escreve(s);
    S lido{};
    FitaLeitura f(&bytes);
    CamposDe(f, lido);
    EXPECT_TRUE(f.Ok() && f.NoFim()) << nome;
    EXPECT_TRUE(lido == s) << nome;
    EXPECT_EQ(Escreve(lido), bytes) << nome;
}

// A copy of the sample, so named games are written beside a book of its own.
struct Caverna : Livro {
    Caverna()
    {
        const QDir origem(QStringLiteral(QUELAR_FIXTURES "/../assets/exemplos/caverna"));
        for (const QString& nome : origem.entryList(QDir::Files))
            QFile::copy(origem.filePath(nome), dir.filePath(nome));
        const QString livro = dir.filePath(QStringLiteral("caverna.txt"));
        EXPECT_TRUE(CarregaLivro(livro, documento));
        ColocaLivro(jogo, livro);
        jogo.RodaLivro();
    }
    QTemporaryDir dir;
};

// What a reader sees and what the game goes on from, but the title line.
struct Visto {
    EstadoJogo estado;
    Vista painel;
    Variaveis vars;
    QImage tela;
    int pagina;
    explicit Visto(const Jogo& j)
        : estado(j.estado()), painel(j.vista()), vars(j.variaveis()), tela(j.telao().imagem), pagina(j.paginaMostrada())
    {
        painel.Titulo = {};
    }
    bool operator==(const Visto&) const = default;
};

// The sample played from its opening, each choice drawn among those shown, until none is shown
// or for this many steps (a game that dies starts again).
constexpr int PassosAteOFim = 40;
// With `salvaEAbre`, after every step the game is saved exactly and opened in a new game, which
// plays on. What each step showed and played, in order.
struct Passo {
    Visto visto;
    QStringList sons;
    bool operator==(const Passo&) const = default;
};
std::vector<Passo> JogaAteOFim(uint32_t semente, bool salvaEAbre)
{
    auto livro = std::make_unique<Caverna>();
    livro->mundo.DefineSemente(semente);
    livro->jogo.ComecaJogo();
    std::mt19937 escolhas(semente);
    std::vector<Passo> passos;
    std::vector<std::unique_ptr<Livro>> abertos; // each opened over the book before it
    Livro* atual = livro.get();
    for (int i = 0; i < PassosAteOFim; ++i) {
        std::vector<int> visiveis;
        for (int k = 1; k <= 4; ++k)
            if (atual->jogo.vista().Escolhas[k].visivel)
                visiveis.push_back(k);
        if (visiveis.empty())
            break;
        const size_t antes = atual->mundo.sons.size();
        Livro::Relato([&] { atual->jogo.Escolhe(visiveis[escolhas() % visiveis.size()]); });
        QStringList sons;
        // The sounds played; which player plays them, and what closing one stops, depend on
        // the players, which an opened game leaves closed.
        for (size_t s = antes; s < atual->mundo.sons.size(); ++s)
            if (atual->mundo.sons[s].toca)
                sons << atual->mundo.sons[s].arquivo;
        passos.push_back({Visto(atual->jogo), sons});
        if (!salvaEAbre)
            continue;
        const QByteArray salvo = atual->jogo.JogoSalvo();
        const QByteArray exato = atual->jogo.EstadoExato(salvo);
        auto novo = std::make_unique<Livro>();
        PoeLinhas(novo->documento, DivideLinhas(livro->documento.toPlainText()));
        novo->jogo.MudaDirJogo(livro->jogo.dirJogo());
        novo->mundo.DefineSemente(semente + 1);
        EXPECT_TRUE(novo->jogo.RepoeEstadoExato(exato, salvo)) << "passo " << i;
        EXPECT_TRUE(Visto(novo->jogo) == Visto(atual->jogo)) << "passo " << i;
        atual = novo.get();
        abertos.push_back(std::move(novo));
    }
    return passos;
}

// The sample's page 3 ("Salão dos ecos"), whose random jump sends one reader in three to page 5,
// reached with draws from `semente`; false when the jump was taken.
bool NaPagina3(Caverna& c, uint32_t semente)
{
    c.mundo.DefineSemente(semente);
    c.jogo.ComecaJogo();
    c.jogo.Escolhe(1);
    c.jogo.Escolhe(1);
    return c.jogo.paginaMostrada() == 3;
}

} // namespace

TEST(JogoExato, CadaCampoDeCadaEstruturaEstaNaSuaLista)
{
    EXPECT_EQ(Buracos<EstadoJogo>(), std::vector<size_t>{});
    EXPECT_EQ(Buracos<Vista>(), std::vector<size_t>{});
    EXPECT_EQ(Buracos<Variaveis>(), std::vector<size_t>{});
    EXPECT_EQ(Buracos<FichaPers>(), std::vector<size_t>{});
    EXPECT_EQ(Buracos<NumerosAcao>(), std::vector<size_t>{});
    EXPECT_EQ(Buracos<Medidor>(), std::vector<size_t>{});
    EXPECT_EQ(Buracos<Rotulo>(), std::vector<size_t>{});
    EXPECT_EQ(Buracos<Fonte>(), std::vector<size_t>{});
    EXPECT_EQ(Buracos<Escolha>(), std::vector<size_t>{});

    // The measure sees a field left out: a list missing the last one leaves its bytes.
    struct Dois {
        int a = 0;
        int b = 0;
    };
    Dois d;
    Medida m{reinterpret_cast<const char*>(&d), {}};
    m(d.a);
    EXPECT_EQ(m.campos.back().inicio + m.campos.back().tamanho, 4u);
    EXPECT_NE(Arredonda(4, alignof(Dois)), sizeof(Dois));
}

TEST(JogoExato, CadaCampoDistintoVaiEVoltaIgual)
{
    IdaEVolta<EstadoJogo>("EstadoJogo");
    IdaEVolta<Vista>("Vista");
    IdaEVolta<Variaveis>("Variaveis");
}

TEST(JogoExato, SalvoNoSaltoAleatorioAbreNaMesmaPagina)
{
    Caverna c, outro;
    outro.jogo.MudaDirJogo(c.jogo.dirJogo());
    int salvos = 0;
    for (uint32_t semente = 1; salvos < 100; ++semente) {
        ASSERT_LT(semente, 1000u);
        if (!NaPagina3(c, semente))
            continue;
        ++salvos;
        const Visto antes(c.jogo);
        c.jogo.SalvaComNome(QStringLiteral("No salão"));
        const Visto salvo(c.jogo);

        // Opened in another game whose draws would take the jump, and in the same game after a
        // step more.
        outro.mundo.DefineSemente(semente * 7919);
        outro.jogo.ComecaJogo();
        c.jogo.Escolhe(1);
        for (Caverna* l : {&outro, &c}) {
            const qsizetype tocados = l->SonsTocados().size();
            l->jogo.AbreSalvo(QStringLiteral("No salão"));
            EXPECT_EQ(l->jogo.paginaMostrada(), 3) << semente;
            EXPECT_EQ(l->jogo.vista().Pagina.texto, QStringLiteral("Página: 3"));
            EXPECT_TRUE(Visto(l->jogo) == salvo) << semente;
            EXPECT_EQ(l->jogo.variaveis(), antes.vars);
            EXPECT_EQ(l->jogo.telao().imagem, antes.tela);
            EXPECT_EQ(l->SonsTocados().size(), tocados) << "nenhum som tocado de novo";
            EXPECT_EQ(l->jogo.Voltas(), 0);
        }
        // The same draws from there: both go on as the saved game would have.
        outro.jogo.Escolhe(2);
        c.jogo.Escolhe(2);
        EXPECT_TRUE(Visto(outro.jogo) == Visto(c.jogo)) << semente;
    }
}

TEST(JogoExato, SemEstadoOuComEstadoDeOutroTextoAbreComoRec)
{
    Caverna c;
    uint32_t semente = 1;
    while (!NaPagina3(c, semente))
        ++semente;
    c.jogo.SalvaComNome(QStringLiteral("x"));
    const QString estado = c.dir.filePath(QStringLiteral("salvos/x") + ExtensaoEstadoExato);
    QFile f(estado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    // Damaged, cut, missing, or of another text: the page is presented again, no error said.
    QByteArray virado = bytes;
    virado[virado.size() / 2] = char(virado[virado.size() / 2] ^ 0x40);
    const std::optional<QByteArray> casos[] = {virado, bytes.left(bytes.size() / 3), QByteArray(), std::nullopt};
    for (const std::optional<QByteArray>& caso : casos) {
        QFile::remove(estado);
        if (caso) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*caso);
            f.close();
        }
        c.mundo.DefineSorteios({0}); // the jump taken when the page runs again
        EXPECT_EQ(Livro::Relato([&] { c.jogo.AbreSalvo(QStringLiteral("x")); }), std::nullopt);
        EXPECT_EQ(c.jogo.paginaMostrada(), 5);
    }
    QFile::remove(estado);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    c.documento.setPlainText(c.documento.toPlainText() + QStringLiteral("\n"));
    c.mundo.DefineSorteios({0});
    c.jogo.AbreSalvo(QStringLiteral("x"));
    EXPECT_EQ(c.jogo.paginaMostrada(), 5);

    // Renamed and deleted with its game.
    c.jogo.RenomeiaSalvo(QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_FALSE(QFile::exists(estado));
    EXPECT_TRUE(QFile::exists(c.dir.filePath(QStringLiteral("salvos/y") + ExtensaoEstadoExato)));
    c.jogo.ApagaSalvo(QStringLiteral("y"));
    EXPECT_FALSE(QFile::exists(c.dir.filePath(QStringLiteral("salvos/y") + ExtensaoEstadoExato)));
}

TEST(JogoExato, OExemploJogadoAteOFimComSalvaEAbreACadaPasso)
{
    for (uint32_t semente : {1u, 2u, 3u}) {
        const std::vector<Passo> direto = JogaAteOFim(semente, false);
        const std::vector<Passo> salvando = JogaAteOFim(semente, true);
        ASSERT_GT(direto.size(), 2u) << semente;
        ASSERT_EQ(direto.size(), salvando.size()) << semente;
        for (size_t i = 0; i < direto.size(); ++i)
            EXPECT_TRUE(direto[i] == salvando[i]) << "semente " << semente << ", passo " << i;
    }
}
