// A book published with its title, description, group and cover, through the real nginx of
// scripts/biblioteca.sh and its quelar-web processes: the catalogue line, the cover served, the
// information page made from the description (escaped), and an index whose every link and
// picture answers; a book published without them gets no link to a page it lacks; hostile fields
// refused in words. The play tool's "publica" with the same fields.
#include "PublicarTeste.h"
#include "biblioteca/RoteiroComServidor.h"
#include "motor/ArquivoLivro.h"
#include "publicacao/DadosPublicacao.h"
#include <QImage>
#include <QJsonObject>
#include <QRegularExpression>

using namespace publicar_teste;

namespace {

// The lighthouse's text with a page shown on a picture of its own, which may be the cover.
QByteArray TextoComCapa()
{
    return Le(Farol + QStringLiteral("farol.txt")).replace("@001\r\n", "@001\r\n/*<fnd=fig/capa.bmp>\r\n");
}

QByteArray Capa()
{
    QImage capa(40, 30, QImage::Format_RGB32);
    capa.fill(QColor(200, 30, 30));
    return EmBmp(capa);
}

// The book "ilha" with the author's fields, when given, as "ilha.pub"; no information page of its own.
QByteArray PacoteComDados(const std::optional<QByteArray>& json)
{
    std::vector<Entrada> entradas{
        {"ilha.txt", TextoComCapa(), {}}, {"fig/abertura.bmp", Abertura(false), {}}, {"fig/capa.bmp", Capa(), {}}};
    if (json)
        entradas.push_back({"ilha.pub", *json, {}});
    return Monta(entradas);
}

// Every address the index's links and pictures point to, below this server.
QStringList EnderecosDoIndice(const std::string& indice)
{
    static const QRegularExpression endereco(QStringLiteral("(?:href|src)=\"(/[^\"]*)\""));
    QStringList enderecos;
    for (auto it = endereco.globalMatch(QString::fromStdString(indice)); it.hasNext();)
        enderecos << it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return enderecos;
}

struct PaginaPublicada : PublicarNginx {
    // The index through nginx, with every link and picture in it answered 200.
    std::string IndiceSemLinksQuebrados()
    {
        httplib::Client c = Cliente();
        auto indice = c.Get("/ler/");
        EXPECT_TRUE(indice && indice->status == 200);
        if (!indice)
            return {};
        for (const QString& e : EnderecosDoIndice(indice->body)) {
            auto r = c.Get(e.toStdString());
            EXPECT_TRUE(r && r->status == 200) << e.toStdString() << " " << (r ? r->status : 0);
        }
        return indice->body;
    }
};

} // namespace

TEST_F(PaginaPublicada, TituloGrupoCapaEInformacoes)
{
    httplib::Client c = Cliente();
    const DadosPublicacao dados{QStringLiteral("A Ilha & o <Mar>"),
                                QStringLiteral("<img src=x onerror=alert(1)>\nUma ilha, um farol e um pescador."),
                                QStringLiteral("Aventuras novas"), QStringLiteral("fig/capa.bmp")};
    auto r = Publica(c, PublicarIlha, PacoteComDados(DadosEmJson(dados)));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 201) << r->body;

    const std::string catalogo = c.Get("/vorpek/avents.txt")->body;
    EXPECT_NE(catalogo.find(" Aventuras novas\r\n  A Ilha & o <Mar>:livros/ilha/ilha\r\n"), std::string::npos) << catalogo;

    const std::string indice = IndiceSemLinksQuebrados();
    const std::string livro = "<a href=\"/ler/livros/ilha/ilha\">A Ilha &amp; o &lt;Mar&gt;</a>";
    const size_t grupo = indice.find("class=\"titulo\">Aventuras novas</h"), entrada = indice.find(livro);
    ASSERT_NE(entrada, std::string::npos) << indice;
    ASSERT_NE(grupo, std::string::npos) << indice;
    EXPECT_LT(grupo, entrada);
    EXPECT_NE(indice.find("src=\"/ler/livros/ilha/ilha?capa\""), std::string::npos);
    EXPECT_NE(indice.find("href=\"/ler/livros/ilha/ilha?arquivo=ilha.htm\">informações"), std::string::npos);
    EXPECT_NE(indice.find("Uma ilha, um farol e um pescador."), std::string::npos);

    // The cover is the chosen picture, not the opening screen.
    auto capa = c.Get(Ilha + "?capa");
    ASSERT_TRUE(capa && capa->status == 200);
    EXPECT_EQ(capa->get_header_value("Content-Type"), "image/png");
    const QImage figura = QImage::fromData(QByteArray::fromStdString(capa->body), "PNG");
    EXPECT_EQ(figura.size(), QSize(40, 30));
    EXPECT_EQ(figura.pixelColor(5, 5), QColor(200, 30, 30));

    // The information page is the description, escaped, both from the reader and from nginx.
    for (const std::string& caminho : {Ilha + "?arquivo=ilha.htm", std::string("/vorpek/livros/ilha/ilha.htm")}) {
        auto info = c.Get(caminho);
        ASSERT_TRUE(info && info->status == 200) << caminho;
        EXPECT_NE(info->body.find("&lt;img src=x onerror=alert(1)&gt;<br>"), std::string::npos) << info->body;
        EXPECT_EQ(info->body.find("<img"), std::string::npos) << info->body;
        EXPECT_NE(info->body.find("<h1>A Ilha &amp; o &lt;Mar&gt;</h1>"), std::string::npos) << info->body;
    }
}

TEST_F(PaginaPublicada, SemDadosNaoHaLinkQuebrado)
{
    httplib::Client c = Cliente();
    auto r = Publica(c, PublicarIlha, PacoteComDados(std::nullopt));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 201) << r->body;
    EXPECT_NE(c.Get("/vorpek/avents.txt")->body.find(" Novos livros\r\n  ilha:livros/ilha/ilha\r\n"), std::string::npos);
    const std::string indice = IndiceSemLinksQuebrados();
    EXPECT_NE(indice.find("<a href=\"/ler/livros/ilha/ilha\">ilha</a></div>"), std::string::npos) << indice;
    EXPECT_EQ(indice.find("ilha?arquivo=ilha.htm"), std::string::npos) << indice;
    // The cover is the opening picture, as the reader page shows it.
    EXPECT_EQ(c.Get(Ilha + "?capa")->body, c.Get(Ilha + "?abertura")->body);
}

TEST_F(PaginaPublicada, CamposHostisRecusadosEmPalavras)
{
    httplib::Client c = Cliente();
    const struct {
        QByteArray json;
        const char* trecho;
    } casos[] = {
        {"{\"titulo\":\"" + QByteArray(300, 'a') + "\"}", "O título do livro passa de 100 caracteres: encurte-o."},
        {R"({"titulo":"A\u0000Torre"})", "caracteres de controle"},
        {R"({"descricao":"\u001b]0;x\u0007"})", "A descrição tem caracteres de controle: tire-os."},
        {R"({"capa":"ilha.txt"})", "Pacote recusado: a capa \"ilha.txt\" não é uma figura do livro"},
        {R"({"capa":"../../avents.txt"})", "não é um nome de arquivo do livro"},
    };
    for (const auto& caso : casos) {
        auto r = Publica(c, PublicarIlha, PacoteComDados(caso.json));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 422) << caso.json.toStdString();
        EXPECT_NE(r->body.find(caso.trecho), std::string::npos) << r->body;
    }
    EXPECT_EQ(Catalogo(), catalogoInicial);
    EXPECT_FALSE(QFileInfo::exists(livros + QStringLiteral("ilha")));
}

// The play tool publishes with the title, the cover and the description after the group; its
// older form stays as it was.
struct RoteiroPublicaCompleto : PublicarNginx {
    QTemporaryDir autor;

    QJsonObject Roteiro(const QString& acao)
    {
        const QString texto = autor.filePath(QStringLiteral("ilha/ilha.txt"));
        QDir().mkpath(autor.filePath(QStringLiteral("ilha/fig")));
        for (const auto& [nome, bytes] : {std::pair{QStringLiteral("ilha.txt"), TextoComCapa()},
                                          std::pair{QStringLiteral("fig/abertura.bmp"), Abertura(false)},
                                          std::pair{QStringLiteral("fig/capa.bmp"), Capa()}}) {
            QFile f(autor.filePath(QStringLiteral("ilha/") + nome));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        return RodaRoteiro({texto, "--dirprog", autor.filePath(QStringLiteral("programa")),
                            QStringLiteral("campo:Server=http://127.0.0.1:%1/").arg(porta), "campo:Login=ana",
                            "campo:Senha=senha-ana", acao});
    }
};

TEST_F(RoteiroPublicaCompleto, PublicaComTituloCapaEDescricao)
{
    QJsonObject j = Roteiro(
        QStringLiteral("publica:Contos curtos|A Ilha do Farol|fig/capa.bmp|Uma noite <b>longa</b> | e fria."));
    EXPECT_EQ(j["erro"], QJsonValue());
    EXPECT_EQ(j["link"].toString().toStdString(), Endereco() + Ilha);
    httplib::Client c = Cliente();
    EXPECT_NE(c.Get("/vorpek/avents.txt")
                  ->body.find("  O Farol da Ilha Rasa:livros/farol/farol\r\n  A Ilha do Farol:livros/ilha/ilha\r\n"),
              std::string::npos);
    const std::string info = c.Get(Ilha + "?arquivo=ilha.htm")->body;
    EXPECT_NE(info.find("Uma noite &lt;b&gt;longa&lt;/b&gt; | e fria."), std::string::npos) << info;
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(c.Get(Ilha + "?capa")->body), "PNG").size(), QSize(40, 30));

    // Empty fields leave the server's choices: its default group and the book's name.
    j = Roteiro(QStringLiteral("publica:||"));
    EXPECT_EQ(j["erro"], QJsonValue());
    EXPECT_NE(c.Get("/vorpek/avents.txt")->body.find(" Novos livros\r\n  ilha:livros/ilha/ilha\r\n"), std::string::npos);
    // A cover that is not one of the book's pictures: the server's words, as the editor shows them.
    j = Roteiro(QStringLiteral("publica:Contos curtos|A Ilha|ilha.txt|"));
    EXPECT_NE(j["erro"].toString().indexOf(QStringLiteral("não é uma figura do livro")), -1)
        << j["erro"].toString().toStdString();
}
