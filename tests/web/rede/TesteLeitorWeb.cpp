// The web reader over HTTP on loopback: the index, a whole play, the screen against the play
// tool's, the saved game both ways, and the requests a stranger may send.
#include "ServidorWebTeste.h"
#include "motor/ArquivoLivro.h"
#include "motor/FormatoJogoSalvo.h"
#include "web/Html.h"
#include "web/Selo.h"
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>

namespace {

const QString LivroCaverna = BibliotecaExemplo + QStringLiteral("/vorpek/exemplos/caverna/caverna.txt");

// The play tool's JSON and screen for the same book and actions.
QJsonObject Roteiro(const QString& livro, const QStringList& acoes, const QString& tela = {})
{
    QProcess p;
    QStringList args{livro};
    if (!tela.isEmpty())
        args << QStringLiteral("--tela") << tela;
    p.start(QStringLiteral(QUELAR_ROTEIRO), args + acoes);
    p.waitForFinished(60000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The sample book's folder copied, so the desktop engine may write and read "jogo.rec" in it.
void CopiaCaverna(const QString& destino)
{
    const QString origem = BibliotecaExemplo + QStringLiteral("/vorpek/exemplos/caverna/");
    QFile inf(origem + QStringLiteral("caverna.inf"));
    ASSERT_TRUE(inf.open(QIODevice::ReadOnly));
    for (const QString& nome : DivideLinhas(QString::fromLatin1(inf.readAll())))
        ASSERT_TRUE(QFile::copy(origem + nome, destino + u'/' + nome)) << qPrintable(nome);
}

struct LeitorWeb : ::testing::Test {
    ServidorWebTeste servidor;
    ClienteWeb cliente{servidor.porta};

    // Opens the sample and follows the choices, each answer checked; the last answer.
    QJsonObject Segue(const std::vector<int>& escolhas, QJsonObject r = {})
    {
        if (r.isEmpty())
            r = Json(cliente.Joga(Caverna, "abrir"));
        for (int k : escolhas) {
            auto resposta = cliente.Joga(Caverna, "escolha:" + std::to_string(k), r.value("estado").toString().toStdString());
            EXPECT_TRUE(resposta && resposta->status == 200);
            r = Json(resposta);
        }
        return r;
    }
};

} // namespace

TEST_F(LeitorWeb, IndiceDoCatalogo)
{
    auto r = cliente.http.Get("/ler/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    const QString html = QString::fromStdString(r->body);
    // Headings and books in outline order, each book with its reader page and its info page.
    const QStringList ordem{"Aventuras para começar", "href=\"/ler/exemplos/caverna/caverna\">A Gruta do Eco",
                            "caverna?arquivo=caverna.htm", "Contos curtos",
                            "href=\"/ler/livros/farol/farol\">O Farol da Ilha Rasa"};
    qsizetype onde = 0;
    for (const QString& trecho : ordem) {
        const qsizetype achou = html.indexOf(trecho, onde);
        EXPECT_GE(achou, onde) << qPrintable(trecho);
        onde = std::max(onde, achou);
    }
    EXPECT_NE(r->get_header_value("Content-Security-Policy").find("script-src 'self'"), std::string::npos);
    auto info = cliente.http.Get("/ler/exemplos/caverna/caverna?arquivo=caverna.htm");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->status, 200);
    EXPECT_NE(info->get_header_value("Content-Security-Policy").find("sandbox"), std::string::npos);
}

TEST_F(LeitorWeb, PaginaDoLeitorTemOsElementosDaPagina)
{
    auto r = cliente.http.Get(Caverna);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    for (const char* elemento : {"id=\"abertura\" src=\"data:image/png;base64,", "id=\"tela\" width=\"640\" height=\"425\"",
                                 "id=\"texto\"", "data-atributo=\"forca\"", "data-atributo=\"poder\"", "data-atributo=\"sorte\"",
                                 "data-dado=\"ataque\" data-face=", "data-dado=\"defesa\" data-face=", "data-pagina=\"\"",
                                 "data-animando=\"0\"", "<script src=\"/ler/_quelar/leitor.js\">"})
        EXPECT_NE(r->body.find(elemento), std::string::npos) << elemento;
    auto js = cliente.http.Get("/ler/_quelar/leitor.js");
    ASSERT_TRUE(js);
    EXPECT_EQ(js->status, 200);
    EXPECT_NE(js->body.find("data-escolha"), std::string::npos);
}

// Choice 1 again and again reaches the end with the seed's draws: a fight, a dice test and the
// random jump on the way, each answer a whole page.
TEST_F(LeitorWeb, JogoInteiroAteOFim)
{
    QJsonObject r = Json(cliente.Joga(Caverna, "abrir"));
    ASSERT_EQ(r.value("pagina").toInt(-1), 0);
    EXPECT_EQ(r.value("escolhas").toArray().size(), 2);
    EXPECT_TRUE(r.value("texto").toArray().contains(QStringLiteral("A Gruta do Eco")));
    EXPECT_EQ(r.value("painel").toObject().value("LabPer").toString(), QStringLiteral("Tomé"));
    bool lutou = false;
    QStringList sons;
    int cliques = 0;
    while (r.value("pagina").toInt() != 20 && cliques++ < 300) {
        r = Segue({1}, r);
        ASSERT_TRUE(r.contains("estado"));
        for (const QJsonValue& ev : r.value("linhaDoTempo").toArray()) {
            lutou = lutou || ev.toObject().value("painel").toObject().contains("defesaX");
            if (ev.toObject().contains("som"))
                sons << ev.toObject().value("som").toString();
        }
    }
    EXPECT_EQ(r.value("pagina").toInt(), 20);
    EXPECT_TRUE(r.value("texto").toArray().contains(QStringLiteral("Pedra Branca está salva. Parabéns!")));
    EXPECT_TRUE(lutou) << "no die rolled on the way";
    // The troll's roar on page 16, and the blows of the fight, each served from the book's folder.
    EXPECT_TRUE(sons.contains(QStringLiteral("rugido.wav"))) << qPrintable(sons.join(u' '));
    for (const QString& som : sons) {
        auto wav = cliente.http.Get(Caverna + "?arquivo=" + som.toStdString());
        ASSERT_TRUE(wav);
        EXPECT_EQ(wav->status, 200) << qPrintable(som);
        EXPECT_EQ(wav->get_header_value("Content-Type"), "audio/wav");
    }
}

// The same picture as the play tool draws, pixel for pixel, after a choice and after a reload.
TEST_F(LeitorWeb, TelaIgualADoRoteiro)
{
    QTemporaryDir pasta;
    const QString png = pasta.filePath(QStringLiteral("tela.png"));
    const QJsonObject desktop = Roteiro(LivroCaverna, {"rodar", "abrir", "escolha:2", "escolha:1"}, png);
    ASSERT_EQ(desktop.value("Pagina").toInt(), 1);
    const QImage esperada = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(esperada.isNull());

    const QJsonObject r = Segue({2, 1});
    EXPECT_EQ(r.value("pagina").toInt(), 1);
    EXPECT_TRUE(Tela(cliente, r) == esperada);
    const QJsonObject recarregada = Json(cliente.Joga(Caverna, "mostra", r.value("estado").toString().toStdString()));
    EXPECT_TRUE(Tela(cliente, recarregada) == esperada);
    EXPECT_EQ(recarregada.value("painel").toObject(), r.value("painel").toObject());
}

TEST_F(LeitorWeb, JogoSalvoDaWebNoDesktopEDeVolta)
{
    const QJsonObject r = Segue({2, 1});
    auto salvo = cliente.Joga(Caverna, "grava", r.value("estado").toString().toStdString());
    ASSERT_TRUE(salvo);
    EXPECT_EQ(salvo->status, 200);
    EXPECT_NE(salvo->get_header_value("Content-Disposition").find("jogo.rec"), std::string::npos);

    QTemporaryDir pasta;
    CopiaCaverna(pasta.path());
    QFile rec(pasta.filePath(QStringLiteral("jogo.rec")));
    ASSERT_TRUE(rec.open(QIODevice::WriteOnly));
    rec.write(QByteArray::fromStdString(salvo->body));
    rec.close();
    const QString livro = pasta.filePath(QStringLiteral("caverna.txt"));
    const QJsonObject desktop = Roteiro(livro, {"rodar", "abrir", "recupera"});
    // Page 2 raised sorte by one; the saved place is the page the book last stored (page 1's <prs*0>).
    EXPECT_EQ(desktop.value("Pagina").toInt(), 1);
    EXPECT_EQ(desktop.value("Sorte").toObject().value("valor").toInt(), r.value("painel").toObject().value("sorte").toInt());

    // The desktop saves on page 11, by pages 2, 1, 4, 9 and 8, none of them drawing; the web loads it there.
    Roteiro(livro, {"rodar", "abrir", "escolha:2", "escolha:1", "escolha:2", "escolha:1", "escolha:1", "escolha:1", "grava"});
    ASSERT_TRUE(rec.open(QIODevice::ReadOnly));
    httplib::MultipartFormDataItems partes{{"acao", "recupera", "", ""},
                                           {"estado", r.value("estado").toString().toStdString(), "", ""},
                                           {"arquivo", rec.readAll().toStdString(), "jogo.rec", "application/octet-stream"}};
    const QJsonObject desktopSalvo = Roteiro(livro, {"rodar", "abrir", "recupera"});
    auto carregado = cliente.http.Post(Caverna, partes);
    ASSERT_TRUE(carregado);
    ASSERT_EQ(carregado->status, 200) << carregado->body;
    const QJsonObject web = Json(carregado);
    EXPECT_EQ(web.value("pagina").toInt(), desktopSalvo.value("Pagina").toInt());
    for (const char* g : {"Forca", "Poder", "Sorte"})
        EXPECT_EQ(web.value("painel").toObject().value(QString::fromLatin1(g).toLower()).toInt(),
                  desktopSalvo.value(g).toObject().value("valor").toInt())
            << g;
}

// What a stranger may send: each gets its status and a Portuguese page, and the server goes on.
TEST_F(LeitorWeb, PedidosRuins)
{
    const std::string estado = Json(cliente.Joga(Caverna, "abrir")).value("estado").toString().toStdString();
    std::string forjado = estado;
    forjado[forjado.size() / 2] = forjado[forjado.size() / 2] == 'A' ? 'B' : 'A';
    ServidorWebTeste outraChave(BibliotecaExemplo, QByteArray(32, 'x'));
    ClienteWeb clienteOutraChave(outraChave.porta);
    const std::string deOutraChave = Json(clienteOutraChave.Joga(Caverna, "abrir")).value("estado").toString().toStdString();

    const struct {
        const char* caso;
        std::function<httplib::Result()> pede;
        int status;
    } casos[] = {
        {"livro fora do catalogo", [&] { return cliente.http.Get("/ler/exemplos/caverna/outro"); }, 404},
        {"saida da pasta", [&] { return cliente.http.Get("/ler/exemplos/caverna/../../avents.txt"); }, 404},
        {"saida codificada", [&] { return cliente.http.Get("/ler/%2e%2e/vorpek/avents.txt"); }, 404},
        {"arquivo fora do livro", [&] { return cliente.http.Get(Caverna + "?arquivo=../../avents.txt"); }, 404},
        {"arquivo absoluto", [&] { return cliente.http.Get(Caverna + "?arquivo=/etc/passwd"); }, 404},
        {"arquivo nao listado", [&] { return cliente.http.Get(Caverna + "?arquivo=caverna.inf"); }, 404},
        {"tela de outra figura", [&] { return cliente.http.Get(Caverna + "?tela=1-2-640x425&estado=" + estado); }, 404},
        {"tela de estado forjado", [&] { return cliente.http.Get(Caverna + "?tela=1-2-640x425&estado=" + forjado); }, 404},
        {"fora de /ler/", [&] { return cliente.http.Get("/vorpek/avents.txt"); }, 404},
        {"estado forjado", [&] { return cliente.Joga(Caverna, "escolha:1", forjado); }, 400},
        {"estado de outra chave", [&] { return cliente.Joga(Caverna, "escolha:1", deOutraChave); }, 400},
        {"estado em outro livro", [&] { return cliente.Joga("/ler/livros/farol/farol", "escolha:1", estado); }, 400},
        {"estado de versao antiga",
         [&] {
             QByteArray antigo = AbreSelo(QString::fromStdString(estado), ChaveTeste).value_or(QByteArray(1, 0));
             antigo[0] = 1; // the version byte
             return cliente.Joga(Caverna, "escolha:1", Sela(antigo, ChaveTeste).toStdString());
         },
         400},
        {"sem estado", [&] { return cliente.Joga(Caverna, "escolha:1"); }, 400},
        {"escolha fora de 1 a 4", [&] { return cliente.Joga(Caverna, "escolha:9", estado); }, 400},
        {"acao desconhecida", [&] { return cliente.Joga(Caverna, "apaga", estado); }, 400},
        {"jogo salvo forjado",
         [&] {
             return cliente.http.Post(Caverna, httplib::MultipartFormDataItems{{"acao", "recupera", "", ""},
                                                                               {"estado", estado, "", ""},
                                                                               {"arquivo", "9\r\nx\r\n", "jogo.rec", ""}});
         },
         400},
        {"corpo grande demais", [&] { return cliente.http.Post(Caverna, std::string(MaximoCorpo + 1, 'a'), "text/plain"); }, 413},
        {"metodo", [&] { return cliente.http.Put(Caverna, "", "text/plain"); }, 405},
    };
    for (const auto& c : casos) {
        auto r = c.pede();
        ASSERT_TRUE(r) << c.caso;
        EXPECT_EQ(r->status, c.status) << c.caso;
        EXPECT_NE(r->body.find("<h1>Erro "), std::string::npos) << c.caso;
    }
    // The good state still plays.
    EXPECT_EQ(Json(cliente.Joga(Caverna, "escolha:1", estado)).value("pagina").toInt(), 1);
}

// A catalogue's names go into the index escaped.
TEST(LeitorWebHtml, CatalogoEscapado)
{
    QTemporaryDir pasta;
    QDir(pasta.path()).mkpath(QStringLiteral("vorpek"));
    QFile catalogo(pasta.filePath(QStringLiteral("vorpek/avents.txt")));
    ASSERT_TRUE(catalogo.open(QIODevice::WriteOnly));
    catalogo.write("<script>alert(1)</script>\n <b onclick='x'>&:a/b\n");
    catalogo.close();
    ServidorWebTeste servidor(pasta.path());
    ClienteWeb cliente(servidor.porta);
    auto r = cliente.http.Get("/ler/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body.find("<script>alert"), std::string::npos);
    EXPECT_NE(r->body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(r->body.find("&lt;b onclick=&#39;x&#39;&gt;&amp;"), std::string::npos);
}

namespace {

// A small library whose book sets a background, a band of colour, a portrait and a dice strip
// in page 1's body; pages 2 and 3 set none of them and show them still.
void LivroComFundo(const QString& raiz)
{
    const QString origem = BibliotecaExemplo + QStringLiteral("/vorpek/exemplos/caverna/");
    const QString pasta = raiz + QStringLiteral("/vorpek/fundo/");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const std::pair<const char*, const char*> arquivos[] = {
        {"../avents.txt", "Teste\r\n Fundo:fundo/fundo\r\n"},
        {"fundo.inf", "fundo.txt\r\nabertura.bmp\r\nvale.jpg\r\npers.bmp\r\ndadoa.bmp\r\n"},
        {"fundo.txt", "/@<abr=abertura.bmp>\r\n/*<aln=e><mgl=24><mgt=14><ink=FFFFFF>\r\n\r\n"
                      "@000\r\nInicio\r\n/Seguir :1\r\n\r\n"
                      "@001\r\n/*<fnd=vale.jpg><bkg=0000FF><cls_><prs=vale.jpg><fda=vale.jpg>\r\nUm\r\n/Seguir :2\r\n\r\n"
                      "@002\r\nDois\r\n/Seguir :3\r\n\r\n"
                      "@003\r\nTres\r\n/Voltar :0\r\n\r\n@FIM\r\n"}};
    for (const auto& [nome, texto] : arquivos) {
        QFile f(pasta + QLatin1String(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    for (const char* nome : {"abertura.bmp", "vale.jpg", "pers.bmp", "dadoa.bmp"})
        ASSERT_TRUE(QFile::copy(origem + QLatin1String(nome), pasta + QLatin1String(nome)));
}

} // namespace

// Pictures an earlier page's body set are drawn again when the game is rebuilt from its state:
// after a choice, after a reload on a restarted server, as the desktop shows them.
TEST(LeitorWebFiguras, FiguraDePaginaAnteriorRefeita)
{
    QTemporaryDir pasta;
    LivroComFundo(pasta.path());
    const QString png = pasta.filePath(QStringLiteral("tela.png"));
    const QJsonObject desktop = Roteiro(pasta.filePath(QStringLiteral("vorpek/fundo/fundo.txt")),
                                        {"rodar", "abrir", "escolha:1", "escolha:1", "escolha:1"}, png);
    ASSERT_EQ(desktop.value("Pagina").toInt(), 3);
    const QImage esperada = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(esperada.isNull());

    const std::string livro = "/ler/fundo/fundo";
    auto servidor = std::make_unique<ServidorWebTeste>(pasta.path());
    QJsonObject r = Json(ClienteWeb(servidor->porta).Joga(livro, "abrir"));
    QJsonValue figuras; // the portrait and dice strips as page 1's body left them
    for (int i = 0; i < 3; ++i) {
        r = Json(ClienteWeb(servidor->porta).Joga(livro, "escolha:1", r.value("estado").toString().toStdString()));
        figuras = i == 0 ? r.value("figuras") : figuras;
    }
    ClienteWeb cliente(servidor->porta);
    ASSERT_EQ(r.value("pagina").toInt(), 3);
    EXPECT_TRUE(Tela(cliente, r) == esperada);
    EXPECT_EQ(r.value("figuras"), figuras);

    servidor = std::make_unique<ServidorWebTeste>(pasta.path()); // restarted: it drew nothing yet
    ClienteWeb outro(servidor->porta);
    const QJsonObject recarregada = Json(outro.Joga(livro, "mostra", r.value("estado").toString().toStdString()));
    EXPECT_TRUE(Tela(outro, recarregada) == esperada);
    EXPECT_EQ(recarregada.value("figuras"), figuras);
    // Asked again, the page comes from the process's memory of rebuilt pages: the same answer.
    EXPECT_EQ(Json(outro.Joga(livro, "mostra", r.value("estado").toString().toStdString())), recarregada);
}

// A page's picture is named by what it shows, not by the state it was reached from: readers whose
// dice differ share the same page's picture, which any process draws from either's state; another
// page gets another name.
TEST(LeitorWebFiguras, MesmaPaginaMesmoNome)
{
    ServidorWebTeste a, b(BibliotecaExemplo, ChaveTeste, 99);
    ClienteWeb clienteA(a.porta), clienteB(b.porta);
    const auto segue = [](ClienteWeb& c, const std::vector<int>& escolhas) {
        QJsonObject r = Json(c.Joga(Caverna, "abrir"));
        for (int k : escolhas)
            r = Json(c.Joga(Caverna, "escolha:" + std::to_string(k), r.value("estado").toString().toStdString()));
        return r;
    };
    const QJsonObject deA = segue(clienteA, {2, 1}), deB = segue(clienteB, {2, 1});
    ASSERT_EQ(deA.value("pagina").toInt(), 1);
    ASSERT_EQ(deB.value("pagina").toInt(), 1);
    EXPECT_NE(deA.value("estado"), deB.value("estado"));
    EXPECT_EQ(deA.value("tela"), deB.value("tela"));
    const QImage tela = Tela(clienteB, deB);
    ASSERT_FALSE(tela.isNull());
    // Processes that drew neither picture paint it from either state.
    for (const QJsonObject* r : {&deA, &deB}) {
        ServidorWebTeste novo;
        ClienteWeb cliente(novo.porta);
        EXPECT_TRUE(Tela(cliente, *r) == tela);
    }
    EXPECT_NE(segue(clienteA, {2}).value("tela"), deA.value("tela"));
}

// A picture's name is what it shows: the colour table counts, the padding after each line does not.
TEST(LeitorWebFiguras, NomeDaFiguraPeloQueElaMostra)
{
    QImage indexada(5, 3, QImage::Format_Indexed8);
    indexada.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    indexada.fill(1);
    QImage outrasCores = indexada.copy();
    outrasCores.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0)});
    EXPECT_NE(ChaveDosPixels(indexada), ChaveDosPixels(outrasCores));

    // Five RGB pixels fill 15 bytes of a 16-byte line; the 16th differs between the copies.
    QImage a(5, 3, QImage::Format_RGB888), b(5, 3, QImage::Format_RGB888);
    ASSERT_EQ(a.bytesPerLine(), 16);
    for (int y = 0; y < 3; ++y) {
        std::memset(a.scanLine(y), 0x40, 16);
        std::memset(b.scanLine(y), 0x40, 15);
        b.scanLine(y)[15] = 0x7f;
    }
    EXPECT_EQ(ChaveDosPixels(a), ChaveDosPixels(b));
    EXPECT_NE(ChaveDosPixels(a), ChaveDosPixels(a.convertToFormat(QImage::Format_RGB32)));
}

// A named game from the web: the saved game's bytes, its page, character and picture, and the
// state once its place was noted; the same file uploaded comes back as the same game.
TEST_F(LeitorWeb, JogoComNomeEDeVolta)
{
    const QJsonObject r = Segue({2});
    const auto salva = [&](const std::string& nome) {
        return cliente.http.Post(
            Caverna, httplib::Params{{"acao", "salva"}, {"nome", nome}, {"estado", r.value("estado").toString().toStdString()}});
    };
    const QJsonObject salvo = Json(salva("  Antes da gruta ")).value("salvo").toObject();
    EXPECT_EQ(salvo.value("nome").toString(), QStringLiteral("Antes da gruta"));
    EXPECT_EQ(salvo.value("pagina").toInt(), 2);
    EXPECT_EQ(salvo.value("personagem").toString(), QStringLiteral("Tomé"));
    const QString miniatura = salvo.value("miniatura").toString();
    ASSERT_TRUE(miniatura.startsWith(QStringLiteral("data:image/jpeg;base64,")));
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(miniatura.section(u',', 1).toLatin1())).size(), QSize(160, 106));
    const QByteArray arquivo = QByteArray::fromBase64(salvo.value("arquivo").toString().toLatin1());
    const NumerosSalvos numeros = LeNumerosSalvos(arquivo);
    ASSERT_TRUE(numeros.Inteiros());
    EXPECT_EQ(numeros.fichas[1].PaginaSalva, 2);

    // Uploaded with no game under way: read by the saved game's reader and sealed again.
    auto importado = cliente.http.Post(Caverna, httplib::MultipartFormDataItems{{"acao", "importa", "", ""},
                                                                                {"nome", "Da outra máquina", "", ""},
                                                                                {"arquivo", arquivo.toStdString(), "x.rec", ""}});
    ASSERT_TRUE(importado);
    ASSERT_EQ(importado->status, 200) << importado->body;
    // Loaded as REC loads it: the saved page presented again, for the same character.
    const QJsonObject deVolta = Json(importado);
    EXPECT_EQ(deVolta.value("salvo").toObject().value("pagina").toInt(), 2);
    EXPECT_EQ(deVolta.value("salvo").toObject().value("personagem").toString(), QStringLiteral("Tomé"));
    const QJsonObject aberto = Json(cliente.Joga(Caverna, "mostra", deVolta.value("estado").toString().toStdString()));
    EXPECT_EQ(aberto.value("pagina").toInt(), 2);

    // Names the desktop refuses, and a file that is no saved game.
    for (const std::string& nome : std::vector<std::string>{"", "jogo", "a/b", ".oculto", std::string(61, 'x')}) {
        auto recusado = salva(nome);
        ASSERT_TRUE(recusado);
        EXPECT_EQ(recusado->status, 400) << nome;
        EXPECT_NE(recusado->body.find("jogo"), std::string::npos) << nome;
    }
    auto forjado = cliente.http.Post(Caverna, httplib::Params{{"acao", "importa"}, {"nome", "x"}, {"arquivo", "9\r\nx\r\n"}});
    ASSERT_TRUE(forjado);
    EXPECT_EQ(forjado->status, 400);
    auto nome = cliente.http.Post(Caverna, httplib::Params{{"acao", "nomeia"}, {"nome", " Novo "}});
    EXPECT_EQ(Json(nome).value("nome").toString(), QStringLiteral("Novo"));
}

// A game sealed against one version of a book, sent after the book was replaced: 409 with the
// page it stood on; carried on from that page with the same values, or, when the page is gone,
// only offered to start again.
TEST(LeitorWebPublicado, EstadoDeOutraVersaoDoLivro)
{
    const struct {
        const char* caso;
        QByteArray de, para;
        bool existe;
    } casos[] = {{"texto mudado", "A Gruta do Eco", "A Gruta do Eco, segunda edição", true},
                 {"pagina retirada", "\n@002", "\n@902", false}};
    for (const auto& c : casos) {
        QTemporaryDir pasta;
        const QString livro = pasta.filePath(QStringLiteral("vorpek/exemplos/caverna"));
        ASSERT_TRUE(QDir().mkpath(livro));
        CopiaCaverna(livro);
        ASSERT_TRUE(QFile::copy(BibliotecaExemplo + QStringLiteral("/vorpek/exemplos/caverna/caverna.inf"),
                                livro + QStringLiteral("/caverna.inf")));
        QFile catalogo(pasta.filePath(QStringLiteral("vorpek/avents.txt")));
        ASSERT_TRUE(catalogo.open(QIODevice::WriteOnly));
        catalogo.write("Biblioteca\r\n A Gruta do Eco:exemplos/caverna/caverna\r\n");
        catalogo.close();
        ServidorWebTeste servidor(pasta.path());
        ClienteWeb cliente(servidor.porta);
        QJsonObject r = Json(cliente.Joga(Caverna, "abrir"));
        r = Json(cliente.Joga(Caverna, "escolha:2", r.value("estado").toString().toStdString()));
        ASSERT_EQ(r.value("pagina").toInt(), 2) << c.caso;
        const std::string v1 = r.value("estado").toString().toStdString();

        QFile texto(livro + QStringLiteral("/caverna.txt"));
        ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
        QByteArray bytes = texto.readAll();
        texto.close();
        ASSERT_TRUE(bytes.contains(c.de)) << c.caso;
        bytes.replace(c.de, c.para);
        ASSERT_TRUE(texto.open(QIODevice::WriteOnly | QIODevice::Truncate));
        texto.write(bytes);
        texto.close();

        auto mostra = cliente.Joga(Caverna, "mostra", v1);
        ASSERT_TRUE(mostra);
        EXPECT_EQ(mostra->status, 409) << c.caso;
        const QJsonObject mudou = Json(mostra);
        EXPECT_EQ(mudou.value("livroMudou").toObject().value("pagina").toInt(), 2) << c.caso;
        EXPECT_EQ(mudou.value("livroMudou").toObject().value("existe").toBool(), c.existe) << c.caso;
        EXPECT_TRUE(mudou.value("erro").toString().startsWith(QStringLiteral("Este livro mudou"))) << c.caso;

        auto continua = cliente.Joga(Caverna, "continua", v1);
        ASSERT_TRUE(continua);
        if (!c.existe) {
            EXPECT_EQ(continua->status, 409) << c.caso;
            continue;
        }
        ASSERT_EQ(continua->status, 200) << c.caso;
        const QJsonObject seguiu = Json(continua);
        EXPECT_EQ(seguiu.value("pagina").toInt(), 2);
        for (const char* g : {"forca", "poder", "sorte"})
            EXPECT_EQ(seguiu.value("painel").toObject().value(g), r.value("painel").toObject().value(g)) << g;
        // Its new state belongs to the new version and plays on.
        auto segue = cliente.Joga(Caverna, "escolha:1", seguiu.value("estado").toString().toStdString());
        ASSERT_TRUE(segue);
        EXPECT_EQ(segue->status, 200);
    }
}

// A shared link's preview: the title, a line of the information and the opening picture, at
// absolute addresses built from a Host that reads as one, every value escaped.
TEST(LeitorWebHtml, PreviaDeLinkCompartilhado)
{
    ServidorWebTeste servidor;
    ClienteWeb cliente(servidor.porta);
    auto r = cliente.http.Get(Caverna, httplib::Headers{{"Host", "Exemplo.org:8080"}, {"X-Forwarded-Proto", "https"}});
    ASSERT_TRUE(r);
    for (const char* meta :
         {"<meta property=\"og:title\" content=\"A Gruta do Eco\">",
          "<meta property=\"og:description\" content=\"O sino de bronze de Pedra Branca sumiu",
          "<meta property=\"og:image\" content=\"https://exemplo.org:8080/ler/exemplos/caverna/caverna?abertura\">",
          "<meta name=\"twitter:card\" content=\"summary_large_image\">"})
        EXPECT_NE(r->body.find(meta), std::string::npos) << meta;
    auto abertura = cliente.http.Get(Caverna + "?abertura");
    ASSERT_TRUE(abertura);
    EXPECT_EQ(abertura->get_header_value("Content-Type"), "image/png");
    EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(abertura->body), "PNG").isNull());

    const struct {
        QByteArray host, protocolo;
        QString origem;
    } casos[] = {{"exemplo.org", "", "http://exemplo.org"},
                 {"127.0.0.1:8080", "https", "https://127.0.0.1:8080"},
                 {"[::1]:80", "gopher", "http://[::1]:80"},
                 {"a\"><script>", "https", ""},
                 {"exemplo.org/x", "", ""},
                 {"user@exemplo.org", "", ""},
                 {"", "", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(OrigemDoPedido(c.host, c.protocolo), c.origem) << c.host.constData();
}
