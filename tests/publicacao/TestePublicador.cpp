// Publishing a package into a library and removing it, as the server will: each answer, the
// catalogue and the book's folder after it, and a refused package leaving everything as it was.
#include "publicacao/CatalogoPublicado.h"
#include "publicacao/DadosPublicacao.h"
#include "publicacao/Publicador.h"
#include "publicacao/ZipDeTeste.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace zip_de_teste;

namespace {

const QString Farol = QStringLiteral(QUELAR_FIXTURES "/../assets/biblioteca/vorpek/livros/farol/");
const QByteArray Catalogo = "Biblioteca\r\n Contos curtos\r\n  O Farol:livros/farol/farol\r\n";

QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nenhum)");
}

Entrada Arquivo(const std::string& nome, const QByteArray& bytes)
{
    return {nome, bytes, std::nullopt};
}

// A book that passes the checker, its text named `texto`.
QByteArray PacoteBom(const std::string& texto = "ilha.txt", const QByteArray& extra = {})
{
    return Monta({Arquivo(texto, Le(Farol + QStringLiteral("farol.txt")) + extra),
                  Arquivo("fig/abertura.bmp", Le(Farol + QStringLiteral("fig/abertura.bmp")))});
}

// The good book with the author's fields `json` as "ilha.pub".
QByteArray ComDados(const QByteArray& json)
{
    return Monta({Arquivo("ilha.txt", Le(Farol + QStringLiteral("farol.txt"))),
                  Arquivo("fig/abertura.bmp", Le(Farol + QStringLiteral("fig/abertura.bmp"))), Arquivo("ilha.pub", json)});
}

// The lighthouse's text with its opening picture named `nome`.
QByteArray ComAbertura(const QByteArray& nome)
{
    return Le(Farol + QStringLiteral("farol.txt")).replace("fig/abertura.bmp", nome);
}

// Every name below a folder, hidden ones included.
QStringList Conteudo(const QString& pasta)
{
    QStringList nomes;
    for (QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        nomes << QDir(pasta).relativeFilePath(it.next());
    nomes.sort();
    return nomes;
}

struct Publicador : ::testing::Test {
    QTemporaryDir raiz;
    QString livros;

    void SetUp() override
    {
        livros = raiz.filePath(QStringLiteral("vorpek/livros/"));
        QDir().mkpath(livros);
        QFile f(raiz.filePath(QStringLiteral("vorpek/avents.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Catalogo);
    }
    ResultadoPublicacao Publica(const QByteArray& pacote, const char* login = "ana", const QString& grupo = {},
                                const LimitesPacote& limites = {})
    {
        return PublicaLivro(raiz.path(), {QStringLiteral("ilha"), grupo, login}, pacote, {limites});
    }
    QByteArray CatalogoAtual() { return Le(raiz.filePath(QStringLiteral("vorpek/avents.txt"))); }
};

TEST_F(Publicador, PublicaSubstituiERemove)
{
    const ResultadoPublicacao criado = Publica(PacoteBom());
    ASSERT_EQ(criado.status, 201) << criado.mensagem.toStdString();
    EXPECT_EQ(CatalogoAtual(), Catalogo + " Novos livros\r\n  ilha:livros/ilha/ilha\r\n");
    EXPECT_EQ(Conteudo(livros), QStringList({"ilha", "ilha/fig", "ilha/fig/abertura.bmp", "ilha/ilha.inf", "ilha/ilha.txt"}));
    EXPECT_EQ(Le(livros + QStringLiteral("ilha/ilha.inf")), "ilha.txt\r\nfig/abertura.bmp\r\n");

    const ResultadoPublicacao outro = Publica(PacoteBom("ilha.txt", "\r\nmais\r\n"), "rui");
    EXPECT_EQ(outro.status, 403);
    EXPECT_EQ(Le(livros + QStringLiteral("ilha/ilha.txt")), Le(Farol + QStringLiteral("farol.txt")));

    const ResultadoPublicacao substituido = Publica(PacoteBom("ilha.txt", "\r\nmais\r\n"), "ana",
                                                    QStringLiteral("Contos curtos"));
    ASSERT_EQ(substituido.status, 200) << substituido.mensagem.toStdString();
    EXPECT_TRUE(Le(livros + QStringLiteral("ilha/ilha.txt")).endsWith("mais\r\n"));
    // The group publishing made went with its last book; the library's own stays.
    EXPECT_EQ(CatalogoAtual(), Catalogo + "  ilha:livros/ilha/ilha\r\n");
    EXPECT_EQ(Conteudo(livros), QStringList({"ilha", "ilha/fig", "ilha/fig/abertura.bmp", "ilha/ilha.inf", "ilha/ilha.txt"}));

    EXPECT_EQ(RemoveLivro(raiz.path(), QStringLiteral("ilha"), "rui").status, 403);
    EXPECT_EQ(RemoveLivro(raiz.path(), QStringLiteral("ilha"), "ana").status, 204);
    EXPECT_EQ(CatalogoAtual(), Catalogo);
    EXPECT_EQ(Conteudo(livros), QStringList());
    EXPECT_EQ(RemoveLivro(raiz.path(), QStringLiteral("ilha"), "ana").status, 404);
}

struct CasoRecusa {
    const char* nome;
    QByteArray pacote;
    int status;
    const char* trecho; // what the answer says
    QString grupo = {};
};

class PublicadorRecusa : public Publicador, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(PublicadorRecusa, DeixaABibliotecaComoEstava)
{
    LimitesPacote limites;
    limites.bytes = 1 << 20;
    limites.desempacotado = 2 << 20;
    const ResultadoPublicacao r = Publica(GetParam().pacote, "ana", GetParam().grupo, limites);
    EXPECT_EQ(r.status, GetParam().status) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(GetParam().trecho))) << r.mensagem.toStdString();
    EXPECT_EQ(CatalogoAtual(), Catalogo);
    EXPECT_EQ(Conteudo(livros), QStringList());
}

std::vector<CasoRecusa> CasosRecusa()
{
    return {
        {"naoEZip", "isto não é um zip", 400, "não é um pacote"},
        {"grandeDemais", QByteArray("PK\x03\x04") + QByteArray(2 << 20, 'x'), 413, ""},
        {"bomba", Monta({Arquivo("ilha.txt", Le(Farol + QStringLiteral("farol.txt")))}, {{"fig/zeros.bmp", 3 << 20}}), 413, ""},
        {"zipSlip", Monta({Arquivo("ilha.txt", "x"), Arquivo("../fora.txt", "x")}), 422, "fora.txt"},
        {"absoluto", Monta({Arquivo("ilha.txt", "x"), Arquivo("/etc/fora", "x")}), 422, "fora"},
        {"link", Monta({Arquivo("ilha.txt", "x"), {"fig/a.bmp", "/etc/passwd", S_IFLNK | 0777}}), 422, "link"},
        {"outroLivro", PacoteBom("mar.txt"), 422, "mar"},
        {"erroDoVerificador", Monta({Arquivo("ilha.txt", "/@<abr=fig/nao-ha.bmp>\r\n@000\r\nFim.\r\n")}), 422,
         "ilha.txt:3: erro"},
        {"figuraDanificada",
         Monta({Arquivo("ilha.txt", Le(Farol + QStringLiteral("farol.txt"))),
                Arquivo("fig/abertura.bmp", "BM isto não é um bitmap")}),
         422, "ilha.txt:1: erro"},
        {"grupoComDoisPontos", PacoteBom(), 422, "grupo", QStringLiteral("Grupo:livros/x/x")},
        // A file the text names and the package lacks: its readers would meet a broken page.
        {"figuraQueFalta", Monta({Arquivo("ilha.txt", ComAbertura("fig/nao-ha.bmp"))}), 422,
         "ilha.txt:1: erro: a figura \"fig/nao-ha.bmp\" não está na pasta do livro"},
        // The author's fields, from a hostile client: each refused in words, nothing written.
        {"tituloLongo", ComDados("{\"titulo\":\"" + QByteArray(101, 'a') + "\"}"), 422,
         "O título do livro passa de 100 caracteres"},
        {"tituloComControle", ComDados(R"({"titulo":"A\u001b[31mTorre"})"), 422, "caracteres de controle"},
        {"tituloComDoisPontos", ComDados(R"({"titulo":"A:livros/farol/farol"})"), 422, "não pode ter \":\""},
        {"descricaoLonga", ComDados("{\"descricao\":\"" + QByteArray(2001, 'a') + "\"}"), 422,
         "A descrição passa de 2000 caracteres"},
        {"descricaoComControle", ComDados(R"({"descricao":"sino \u0007"})"), 422, "A descrição tem caracteres de controle"},
        {"grupoLongo", ComDados("{\"grupo\":\"" + QByteArray(101, 'g') + "\"}"), 422, "O grupo passa de 100 caracteres"},
        {"capaQueNaoEFigura", ComDados(R"({"capa":"ilha.txt"})"), 422, "a capa \"ilha.txt\" não é uma figura do livro"},
        {"capaQueNaoHa", ComDados(R"({"capa":"fig/outra.bmp"})"), 422, "não é uma figura do livro"},
        {"capaFora", ComDados(R"({"capa":"../../../etc/passwd"})"), 422, "não é um nome de arquivo do livro"},
        {"dadosQueNaoSaoJson", ComDados("<titulo>x</titulo>"), 422, "estão danificados"},
        {"dadosComNumero", ComDados(R"({"titulo":5})"), 422, "estão danificados"},
        {"dadosGrandes", ComDados("{\"descricao\":\"" + QByteArray(17 * 1024, ' ') + "\"}"), 422, "passam de 16 KiB"},
    };
}

INSTANTIATE_TEST_SUITE_P(Publicador, PublicadorRecusa, ::testing::ValuesIn(CasosRecusa()),
                         [](const auto& info) { return std::string(info.param.nome); });

// The author's fields: the title and group in the catalogue, the description as the information
// page (escaped), the cover beside the text; the fields' own file neither kept nor listed. A
// group the request names wins over the package's.
TEST_F(Publicador, TituloDescricaoGrupoECapaDoPacote)
{
    const DadosPublicacao dados{QStringLiteral("A Ilha & o Mar"),
                                QStringLiteral("<script>alert(1)</script>\nUma ilha, um farol e um caçador."),
                                QStringLiteral("Aventuras"), QStringLiteral("fig/abertura.bmp")};
    const ResultadoPublicacao r = Publica(ComDados(DadosEmJson(dados)));
    ASSERT_EQ(r.status, 201) << r.mensagem.toStdString();
    EXPECT_EQ(CatalogoAtual(), Catalogo + " Aventuras\r\n  A Ilha & o Mar:livros/ilha/ilha\r\n");
    const QByteArray htm = Le(livros + QStringLiteral("ilha/ilha.htm"));
    EXPECT_TRUE(htm.contains("<h1>A Ilha &amp; o Mar</h1>")) << htm.toStdString();
    EXPECT_TRUE(htm.contains("&lt;script&gt;alert(1)&lt;/script&gt;<br>\nUma ilha, um farol e um ca&#231;ador."))
        << htm.toStdString();
    EXPECT_FALSE(htm.contains("<script"));
    EXPECT_EQ(Le(livros + QStringLiteral("ilha/ilha.capa")), "fig/abertura.bmp");
    EXPECT_EQ(Conteudo(livros), QStringList({"ilha", "ilha/fig", "ilha/fig/abertura.bmp", "ilha/ilha.capa", "ilha/ilha.htm",
                                             "ilha/ilha.inf", "ilha/ilha.txt"}));
    EXPECT_EQ(Le(livros + QStringLiteral("ilha/ilha.inf")), "ilha.txt\r\nfig/abertura.bmp\r\n");

    const ResultadoPublicacao outroGrupo = Publica(ComDados(DadosEmJson(dados)), "ana", QStringLiteral("Contos curtos"));
    ASSERT_EQ(outroGrupo.status, 200) << outroGrupo.mensagem.toStdString();
    EXPECT_EQ(CatalogoAtual(), Catalogo + "  A Ilha & o Mar:livros/ilha/ilha\r\n");
    // Published again without the fields: the name is its title, and no cover or page is left over.
    ASSERT_EQ(Publica(PacoteBom()).status, 200);
    EXPECT_EQ(CatalogoAtual(), Catalogo + " Novos livros\r\n  ilha:livros/ilha/ilha\r\n");
    EXPECT_EQ(Conteudo(livros), QStringList({"ilha", "ilha/fig", "ilha/fig/abertura.bmp", "ilha/ilha.inf", "ilha/ilha.txt"}));
}

// A picture within every bound of the engine but past the readers' own is refused on its line.
TEST_F(Publicador, FiguraAlemDosPixelsDosLeitores)
{
    const ResultadoPublicacao r = PublicaLivro(raiz.path(), {QStringLiteral("ilha"), {}, "ana"}, PacoteBom(), {{}, 266 * 81 - 1});
    EXPECT_EQ(r.status, 422);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("ilha.txt:1: erro"))) << r.mensagem.toStdString();
    EXPECT_EQ(Conteudo(livros), QStringList());
    EXPECT_EQ(PublicaLivro(raiz.path(), {QStringLiteral("ilha"), {}, "ana"}, PacoteBom(), {{}, 266 * 81}).status, 201);
}

// Publishings at once take turns on the lock, each opened anew as by another process: two
// books both land in the catalogue, and one book published twice is left whole, one of them.
TEST_F(Publicador, PublicacoesAoMesmoTempoChegamInteiras)
{
    const QByteArray a = PacoteBom("ilha.txt", "\r\nA\r\n");
    const QByteArray b = PacoteBom("ilha.txt", "\r\nB\r\n");
    const QByteArray mar = PacoteBom("mar.txt");
    int status[3] = {};
    std::thread t1([&] { status[0] = Publica(a).status; });
    std::thread t2([&] { status[1] = Publica(b).status; });
    std::thread t3([&] { status[2] = PublicaLivro(raiz.path(), {QStringLiteral("mar"), {}, "rui"}, mar).status; });
    t1.join();
    t2.join();
    t3.join();
    EXPECT_EQ(status[2], 201);
    EXPECT_EQ(std::min(status[0], status[1]), 200);
    EXPECT_EQ(std::max(status[0], status[1]), 201);
    const QByteArray catalogo = CatalogoAtual();
    EXPECT_EQ(catalogo.count("ilha:livros/ilha/ilha\r\n"), 1) << catalogo.toStdString();
    EXPECT_EQ(catalogo.count("mar:livros/mar/mar\r\n"), 1) << catalogo.toStdString();
    const QByteArray texto = Le(livros + QStringLiteral("ilha/ilha.txt"));
    EXPECT_TRUE(texto == Le(Farol + QStringLiteral("farol.txt")) + "\r\nA\r\n" ||
                texto == Le(Farol + QStringLiteral("farol.txt")) + "\r\nB\r\n");
    EXPECT_EQ(Conteudo(livros).filter(QStringLiteral(".publicando")), QStringList());
}

TEST_F(Publicador, NomeForaDaRegraERecusado)
{
    for (const char* nome : {"", "Ilha", "../ilha", "ilha.txt", "a/b"}) {
        EXPECT_EQ(PublicaLivro(raiz.path(), {QString::fromUtf8(nome), {}, "ana"}, PacoteBom()).status, 400) << nome;
        EXPECT_EQ(RemoveLivro(raiz.path(), QString::fromUtf8(nome), "ana").status, 400) << nome;
    }
    EXPECT_EQ(CatalogoAtual(), Catalogo);
}

// The record of who published what lies beside vorpek/, where nothing serves it.
TEST_F(Publicador, AutorFicaForaDeVorpek)
{
    ASSERT_EQ(Publica(PacoteBom()).status, 201);
    EXPECT_EQ(AutorDoLivro(Le(PastaDoServidor(raiz.path()) + QStringLiteral("autores")), QStringLiteral("ilha")), "ana");
}

} // namespace

namespace {

// A working folder held as a living process holds it: an flock on the folder itself.
struct PastaSegura {
    int fd;
    explicit PastaSegura(const QString& pasta)
        : fd(::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~PastaSegura() { ::close(fd); }
};

TEST_F(Publicador, RestosDeUmProcessoMortoSaemOsDeUmVivoFicam)
{
    const QString trabalho = PastaDoServidor(raiz.path()) + QStringLiteral("trabalho/");
    ASSERT_TRUE(QDir().mkpath(trabalho + QStringLiteral("publicando-morto/ilha")));
    ASSERT_TRUE(QDir().mkpath(trabalho + QStringLiteral("removendo-morto/livro")));
    ASSERT_TRUE(QDir().mkpath(trabalho + QStringLiteral("publicando-vivo/mar")));
    const PastaSegura viva(trabalho + QStringLiteral("publicando-vivo"));
    ASSERT_EQ(Publica(PacoteBom()).status, 201);
    EXPECT_EQ(Conteudo(trabalho), QStringList({"publicando-vivo", "publicando-vivo/mar"}));
}

} // namespace

namespace {

// A book the library's owner put there, its folder or its catalogue line, is no member's: none
// may replace it or remove it.
TEST_F(Publicador, LivroDaBibliotecaNaoEDeNenhumMembro)
{
    EXPECT_EQ(RemoveLivro(raiz.path(), QStringLiteral("sol"), "ana").status, 404);
    ASSERT_TRUE(QDir().mkpath(livros + QStringLiteral("mar/fig")));
    for (const char* nome : {"farol", "mar"}) {
        const ResultadoPublicacao r = PublicaLivro(raiz.path(), {QString::fromUtf8(nome), {}, "ana"},
                                                   PacoteBom(std::string(nome) + ".txt"));
        EXPECT_EQ(r.status, 403) << nome;
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("própria biblioteca"))) << r.mensagem.toStdString();
        EXPECT_EQ(RemoveLivro(raiz.path(), QString::fromUtf8(nome), "ana").status, 403) << nome;
    }
    EXPECT_EQ(CatalogoAtual(), Catalogo);
    EXPECT_EQ(Conteudo(livros), QStringList({"mar", "mar/fig"}));
    // Nothing ever published: a removal is told the book is no member's, not the server's failure.
    EXPECT_EQ(RemoveLivro(raiz.path(), QStringLiteral("sol"), "ana").status, 404);
}

// Only what the text names stays, with its information page and its album: a package cannot
// carry anything else onto the server's disk.
TEST_F(Publicador, SoFicamOsArquivosQueOLivroNomeia)
{
    const QByteArray bmp = Le(Farol + QStringLiteral("fig/abertura.bmp"));
    const ResultadoPublicacao r = Publica(
        Monta({Arquivo("ilha.txt", Le(Farol + QStringLiteral("farol.txt"))), Arquivo("fig/abertura.bmp", bmp),
               Arquivo("fig/sobra.bmp", bmp), Arquivo("r.bin", QByteArray(1000, 'r')), Arquivo("lixo/fundo/x.txt", "x"),
               Arquivo("ilha.htm", "<p>sobre</p>"), Arquivo("pers.bmp", bmp)}));
    ASSERT_EQ(r.status, 201) << r.mensagem.toStdString();
    EXPECT_EQ(Conteudo(livros), QStringList({"ilha", "ilha/fig", "ilha/fig/abertura.bmp", "ilha/ilha.htm", "ilha/ilha.inf",
                                             "ilha/ilha.txt", "ilha/pers.bmp"}));
    EXPECT_EQ(Le(livros + QStringLiteral("ilha/ilha.inf")), "ilha.txt\r\nfig/abertura.bmp\r\npers.bmp\r\n");
}

// A text past the readers' bound is refused before anything reads it.
TEST_F(Publicador, TextoAlemDoQueOsLeitoresAbrem)
{
    LimitesPacote limites;
    limites.texto = 4096;
    const ResultadoPublicacao r = Publica(PacoteBom("ilha.txt", QByteArray(4096, 'x')), "ana", {}, limites);
    EXPECT_EQ(r.status, 413);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("o texto do livro passa de 4096 bytes"))) << r.mensagem.toStdString();
    EXPECT_EQ(Conteudo(livros), QStringList());
    EXPECT_EQ(Publica(PacoteBom(), "ana", {}, limites).status, 201);
}

// A name that leaves the book's folder is refused on its line in the same words whether
// anything lies there or not, and no answer names a folder of the server.
TEST_F(Publicador, NomeForaDaPastaNaoDizOQueHaNoServidor)
{
    QStringList respostas;
    for (const char* nome : {"../../../../../../../../etc/passwd", "../../../../../../../../etc/nao-ha-nada-aqui"}) {
        const ResultadoPublicacao r = Publica(Monta({Arquivo("ilha.txt", ComAbertura(nome))}));
        EXPECT_EQ(r.status, 422) << nome;
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("ilha.txt:1: erro: o nome"))) << r.mensagem.toStdString();
        EXPECT_FALSE(r.mensagem.contains(raiz.path())) << r.mensagem.toStdString();
        respostas << QString(r.mensagem).replace(QString::fromUtf8(nome), QStringLiteral("NOME"));
    }
    EXPECT_EQ(respostas[0], respostas[1]);
    EXPECT_EQ(Conteudo(livros), QStringList());
}

// Each member's books are bounded in number and in bytes; the book being replaced is not
// counted twice.
TEST_F(Publicador, CotaDoMembro)
{
    const QByteArray ilha = PacoteBom(), mar = PacoteBom("mar.txt"), sol = PacoteBom("sol.txt");
    const auto publica = [&](const char* nome, const QByteArray& pacote, const CotaMembro& cota, const char* login = "ana") {
        return PublicaLivro(raiz.path(), {QString::fromUtf8(nome), {}, login}, pacote, {{}, PixelsMaximosFigura, cota});
    };
    const CotaMembro doisLivros{2, qint64(1) << 30};
    EXPECT_EQ(publica("ilha", ilha, doisLivros).status, 201);
    EXPECT_EQ(publica("mar", mar, doisLivros).status, 201);
    const ResultadoPublicacao terceiro = publica("sol", sol, doisLivros);
    EXPECT_EQ(terceiro.status, 413);
    EXPECT_TRUE(terceiro.mensagem.contains(QStringLiteral("cada membro publica até 2 livros")))
        << terceiro.mensagem.toStdString();
    EXPECT_EQ(publica("ilha", ilha, doisLivros).status, 200);
    EXPECT_EQ(publica("sol", sol, doisLivros, "rui").status, 201);

    const qint64 umLivro = 70'000; // the lighthouse's text, picture and list take about 67 kB
    const ResultadoPublicacao pesado = publica("ilha", ilha, {10, umLivro});
    EXPECT_EQ(pesado.status, 413);
    EXPECT_TRUE(pesado.mensagem.contains(QStringLiteral("os livros de cada membro somam até 0.1 MiB")))
        << pesado.mensagem.toStdString();
    ASSERT_EQ(RemoveLivro(raiz.path(), QStringLiteral("mar"), "ana").status, 204);
    EXPECT_EQ(publica("ilha", ilha, {10, umLivro}).status, 200);
}

// A group publishing made goes with its last book, however the book leaves it; a group of the
// library's own stays.
TEST_F(Publicador, GruposQueAPublicacaoFezSaemVazios)
{
    for (const char* grupo : {"Um", "Dois", "Tres"})
        ASSERT_EQ(Publica(PacoteBom(), "ana", QString::fromUtf8(grupo)).status, 200 + (grupo[0] == 'U')) << grupo;
    EXPECT_EQ(CatalogoAtual(), Catalogo + " Tres\r\n  ilha:livros/ilha/ilha\r\n");
    ASSERT_EQ(RemoveLivro(raiz.path(), QStringLiteral("ilha"), "ana").status, 204);
    EXPECT_EQ(CatalogoAtual(), Catalogo);
    EXPECT_EQ(Le(PastaDoServidor(raiz.path()) + QStringLiteral("grupos")), "");

    ASSERT_EQ(Publica(PacoteBom(), "ana", QStringLiteral("Contos curtos")).status, 201);
    ASSERT_EQ(RemoveLivro(raiz.path(), QStringLiteral("ilha"), "ana").status, 204);
    EXPECT_EQ(CatalogoAtual(), Catalogo);
}

} // namespace
