// A library open to members, through the real nginx of scripts/biblioteca.sh and its two
// quelar-web processes: what a member publishes can never take the library's own books, read
// or probe the server's files, carry files its book does not name, pass its quota, or leave
// empty groups behind in the catalogue.
#include "PublicarTeste.h"
#include <QRandomGenerator>

using namespace publicar_teste;

namespace {

// A library whose members publish at most two books of 1 MiB in all.
struct PublicarAberto : PublicarProcessos {
    void SetUp() override
    {
        PublicarProcessos::SetUp();
        IniciaScript({"QUELAR_PUBLICAR_COTA_LIVROS=2", "QUELAR_PUBLICAR_COTA_MB=1"});
    }
    httplib::Client Cliente() const
    {
        httplib::Client c("127.0.0.1", porta);
        c.set_read_timeout(30, 0);
        return c;
    }
    // What nginx serves at `caminho`: its status and body.
    std::pair<int, std::string> Serve(const std::string& caminho) const
    {
        auto r = Cliente().Get(caminho);
        return r ? std::pair{r->status, r->body} : std::pair{0, std::string()};
    }
    std::string CatalogoServido() const { return Serve("/vorpek/avents.txt").second; }
};

const QByteArray TextoFarol = Le(Farol + QStringLiteral("farol.txt"));

// The book NOME: the lighthouse's text with its opening picture named `abertura`, and the
// files `mais` beside it.
QByteArray Livro(const std::string& nome, const QByteArray& abertura, std::vector<Entrada> mais = {})
{
    mais.push_back({nome + ".txt", QByteArray(TextoFarol).replace("fig/abertura.bmp", abertura), {}});
    return Monta(mais);
}

// `n` letters that compress as prose does, not as a zip bomb.
QByteArray Letras(qsizetype n)
{
    QRandomGenerator sorte(7);
    QByteArray letras(n, Qt::Uninitialized);
    for (char& c : letras)
        c = char('a' + sorte.bounded(26));
    return letras;
}

struct CasoAberto {
    const char* nome;
    std::string caminho;
    QByteArray pacote;
    int status;
    const char* trecho; // what the answer says
};

} // namespace

// Each refusal leaves the library as it was, says why in Portuguese, and names no folder of the
// server.
TEST_F(PublicarAberto, RecusasDeixamABibliotecaComoEstava)
{
    const std::string catalogo = CatalogoServido();
    const QByteArray bmp = Abertura(false);
    const std::vector<CasoAberto> casos = {
        // The sample's own book, which no member published.
        {"livroDaBiblioteca", "/ler/_publicar/farol", Livro("farol", "fig/abertura.bmp", {{"fig/abertura.bmp", bmp, {}}}), 403,
         "própria biblioteca"},
        // A text past what the readers open, refused before anything reads it.
        {"textoGrande", PublicarIlha, Monta({{"ilha.txt", TextoFarol + Letras(2 << 20), {}}}), 413,
         "o texto do livro passa de 2 MiB"},
        // A file the text names and the package lacks.
        {"arquivoQueFalta", PublicarIlha, Livro("ilha", "fig/nao-ha.bmp"), 422,
         "ilha.txt:1: erro: a figura \"fig/nao-ha.bmp\" não está na pasta do livro"},
        // Names that leave the book's folder, one to a file the server has, one to nothing.
        {"foraDaPastaExiste", PublicarIlha, Livro("ilha", "../../../../../../../../../etc/passwd"), 422,
         "ilha.txt:1: erro: o nome \"../../../../../../../../../etc/passwd\" sai da pasta do livro"},
        {"foraDaPastaNaoExiste", PublicarIlha, Livro("ilha", "../../../../../../../../../etc/nao-ha-nada"), 422,
         "ilha.txt:1: erro: o nome \"../../../../../../../../../etc/nao-ha-nada\" sai da pasta do livro"},
    };
    httplib::Client c = Cliente();
    for (const CasoAberto& caso : casos) {
        auto r = Publica(c, caso.caminho, caso.pacote);
        ASSERT_TRUE(r) << caso.nome;
        EXPECT_EQ(r->status, caso.status) << caso.nome << ": " << r->body;
        EXPECT_NE(r->body.find(caso.trecho), std::string::npos) << caso.nome << ": " << r->body;
        EXPECT_EQ(r->body.find(biblioteca.toStdString()), std::string::npos) << caso.nome << ": " << r->body;
        EXPECT_EQ(r->body.find(".publicar"), std::string::npos) << caso.nome << ": " << r->body;
        EXPECT_EQ(CatalogoServido(), catalogo) << caso.nome;
    }
    // Whether anything lies where the name points, the answer is the same but for the name.
    auto existe = Publica(c, PublicarIlha, casos[3].pacote), nada = Publica(c, PublicarIlha, casos[4].pacote);
    ASSERT_TRUE(existe && nada);
    EXPECT_EQ(QString::fromStdString(existe->body).replace(QStringLiteral("passwd"), QStringLiteral("X")).toStdString(),
              QString::fromStdString(nada->body).replace(QStringLiteral("nao-ha-nada"), QStringLiteral("X")).toStdString());

    // Nor may any member remove the library's own book.
    auto fora = c.Delete("/ler/_publicar/farol", Autorizacao("ana", "senha-ana"));
    ASSERT_TRUE(fora);
    EXPECT_EQ(fora->status, 403) << fora->body;
    EXPECT_EQ(Serve("/vorpek/livros/farol/farol.txt"), std::pair(200, TextoFarol.toStdString()));
    EXPECT_EQ(CatalogoServido(), catalogo);
}

// A book keeps only the files its text names: what else the package carried is neither kept
// nor served. And each member's books stay within their quota, in number and in bytes.
TEST_F(PublicarAberto, SoOsArquivosNomeadosDentroDaCota)
{
    const QByteArray sobra(200'000, 'r');
    httplib::Client c = Cliente();
    auto r = Publica(c, PublicarIlha,
                     Livro("ilha", "fig/abertura.bmp",
                           {{"fig/abertura.bmp", Abertura(false), {}},
                            {"r.bin", sobra, {}},
                            {"lixo/x.bmp", Abertura(true), {}},
                            {"ilha.htm", "<p>ilha</p>", {}}}));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 201) << r->body;
    EXPECT_EQ(Serve("/vorpek/livros/ilha/r.bin").first, 404);
    EXPECT_EQ(Serve("/vorpek/livros/ilha/lixo/x.bmp").first, 404);
    EXPECT_EQ(Serve("/vorpek/livros/ilha/ilha.inf"), std::pair(200, std::string("ilha.txt\r\nfig/abertura.bmp\r\n")));
    EXPECT_EQ(Serve("/vorpek/livros/ilha/ilha.htm"), std::pair(200, std::string("<p>ilha</p>")));
    EXPECT_FALSE(QFileInfo::exists(livros + QStringLiteral("ilha/r.bin")));
    EXPECT_FALSE(QFileInfo::exists(livros + QStringLiteral("ilha/lixo")));

    // A second book whose picture takes the member past 1 MiB, then a third book.
    QImage grande(700, 500, QImage::Format_RGB888);
    grande.fill(Qt::darkBlue);
    const QByteArray bmp = EmBmp(grande);
    auto pesado = Publica(c, "/ler/_publicar/mar", Livro("mar", "fig/abertura.bmp", {{"fig/abertura.bmp", bmp, {}}}));
    ASSERT_TRUE(pesado);
    EXPECT_EQ(pesado->status, 413) << pesado->body;
    EXPECT_NE(pesado->body.find("os livros de cada membro somam até 1.0 MiB"), std::string::npos) << pesado->body;
    ASSERT_EQ(
        Publica(c, "/ler/_publicar/mar", Livro("mar", "fig/abertura.bmp", {{"fig/abertura.bmp", Abertura(true), {}}}))->status,
        201);
    auto terceiro = Publica(c, "/ler/_publicar/sol",
                            Livro("sol", "fig/abertura.bmp", {{"fig/abertura.bmp", Abertura(true), {}}}));
    ASSERT_TRUE(terceiro);
    EXPECT_EQ(terceiro->status, 413) << terceiro->body;
    EXPECT_NE(terceiro->body.find("cada membro publica até 2 livros"), std::string::npos) << terceiro->body;
    // Another member has a quota of their own.
    EXPECT_EQ(Publica(c, "/ler/_publicar/sol", Livro("sol", "fig/abertura.bmp", {{"fig/abertura.bmp", Abertura(true), {}}}),
                      "rui", "senha-rui")
                  ->status,
              201);
    EXPECT_EQ(Serve("/vorpek/livros/mar/fig/abertura.bmp"), std::pair(200, Abertura(true).toStdString()));
}

// A book moved through five new groups and removed leaves the catalogue, and the reader's
// index, as they were.
TEST_F(PublicarAberto, GruposVaziosSaemDoCatalogo)
{
    const std::string catalogo = CatalogoServido();
    httplib::Client c = Cliente();
    const QByteArray pacote = Livro("ilha", "fig/abertura.bmp", {{"fig/abertura.bmp", Abertura(false), {}}});
    for (const char* grupo : {"Um", "Dois", "Tres", "Quatro", "Cinco"}) {
        auto r = Publica(c, PublicarIlha + "?grupo=" + grupo, pacote);
        ASSERT_TRUE(r);
        ASSERT_LT(r->status, 300) << r->body;
    }
    EXPECT_EQ(CatalogoServido(), catalogo + " Cinco\r\n  ilha:livros/ilha/ilha\r\n");
    auto fora = c.Delete(PublicarIlha, Autorizacao("ana", "senha-ana"));
    ASSERT_TRUE(fora);
    EXPECT_EQ(fora->status, 204);
    EXPECT_EQ(CatalogoServido(), catalogo);
    const std::string indice = Serve("/ler/").second;
    for (const char* grupo : {">Um<", ">Dois<", ">Tres<", ">Quatro<", ">Cinco<"})
        EXPECT_EQ(indice.find(grupo), std::string::npos) << grupo;
}
