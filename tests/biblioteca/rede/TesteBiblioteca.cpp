// The catalogue, the book download, the info page and the club sheets against a loopback
// library server.
#include "arquivos/PastaJogo.h"
#include "biblioteca/FixtureBiblioteca.h"
#include "motor/ArquivoLivro.h"
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTimer>

namespace {

const QByteArray Catalogo = "Aventuras\r\n"
                            " Iniciantes\r\n"
                            "  A Gruta do Eco:exemplos/caverna/caverna\r\n"
                            " Dragao:livros/dragao\r\n"
                            "Sem pasta:solto\r\n";

// Builds an in-memory BMP of the given size filled with one colour, so the club test can serve a
// real image and then check the loaded sheet's size, format and a pixel against what was sent.
QByteArray Bmp(int largura, int altura, QColor cor)
{
    // Format_RGB32 is chosen so the loaded sheet's format can be compared with
    // QImage::Format_RGB32 after the download.
    QImage img(largura, altura, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray bytes;
    // The buffer writes straight into bytes, so once save has run the returned array holds the
    // whole BMP file.
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return bytes;
}

} // namespace

// Parses the served catalogue into five items with their levels, restores the server's final
// slash, keeps no copy of the list on disk and checks that double-clicking a heading starts
// nothing.
TEST_F(FixtureBiblioteca, CatalogoComTitulosEEntradas)
{
    campos.Server.chop(1); // typed without its final "/"
    Serve("vorpek/avents.txt", Catalogo);
    Faz([&] { b.BaixaCatalogo(); });
    // servidor.endereco() ends in "/", so this equality proves BaixaCatalogo put back the slash
    // that was chopped above.
    EXPECT_EQ(campos.Server, servidor.endereco());
    // Pedidos lists every path asked of the loopback server; a single entry means the catalogue
    // came in one request.
    EXPECT_EQ(Pedidos(), QStringList{"vorpek/avents.txt"});
    ASSERT_EQ(b.ItensCatalogo.size(), 5u);
    // One leading space per level in Catalogo: "Aventuras" 0, " Iniciantes" 1, "  A Gruta do Eco"
    // 2, " Dragao" 1, "Sem pasta" 0.
    const int niveis[] = {0, 1, 2, 1, 0};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(b.ItensCatalogo[i].nivel, niveis[i]) << i;
    // The item keeps its whole line, title and path after the colon, but without the leading
    // spaces that gave its level.
    EXPECT_EQ(b.ItensCatalogo[2].texto, QStringLiteral("A Gruta do Eco:exemplos/caverna/caverna"));
    EXPECT_TRUE(b.btInfoVisivel);
    // The parsed catalogue is not kept as avents.txt in the program folder; compare the level-jump
    // case, where the file is left behind.
    EXPECT_FALSE(Existe(QStringLiteral("avents.txt")));
    EXPECT_EQ(jogo.vista().Titulo.texto, QStringLiteral("Click duplo para carregar um jogo! "));
    EXPECT_EQ(b.CanalLivros.Legenda, StatusOk);

    jogo.MostraNoTitulo(QStringLiteral("x"));
    // Item 0 is the heading "Aventuras", which has no path; double-clicking it brings the hint
    // back to the title line in place of "x".
    b.ItemSelecionado = 0;
    b.AvisaCliqueDuplo();
    EXPECT_EQ(jogo.vista().Titulo.texto, QStringLiteral("Click duplo para carregar um jogo! "));
    // Items 0 and 1 are headings, so neither asks anything: the only request left is the
    // catalogue's, and no game download begins.
    BaixaItem(0); // a heading
    BaixaItem(1);
    EXPECT_EQ(Pedidos().size(), 1);
    EXPECT_FALSE(jogo.baixandoJogo());
}

// A line two levels below the last heading stops the parse with a load error, and a 404 empties
// the list and explains itself on the title line instead.
TEST_F(FixtureBiblioteca, CatalogoComSaltoDeNivelOuAusente)
{
    // "  Fundo demais" has two spaces right after a level-0 heading, skipping level 1.
    Serve("vorpek/avents.txt", "Livros\r\n  Fundo demais:a/b\r\n");
    jogo.MostraNoTitulo(QStringLiteral("JOGO "));
    // Relato collects the error report raised while the lambda runs; the level jump raises "File
    // load error".
    EXPECT_EQ(fixture_livro::Livro::Relato([&] { Faz([&] { b.BaixaCatalogo(); }); }), QStringLiteral("File load error"));
    ASSERT_EQ(b.ItensCatalogo.size(), 1u); // what came before the jump stays
    // Unlike a clean parse, the failed catalogue stays on disk as avents.txt, and the Info button
    // stays hidden.
    EXPECT_TRUE(Existe(QStringLiteral("avents.txt")));
    EXPECT_FALSE(b.btInfoVisivel);
    EXPECT_EQ(jogo.vista().Titulo.texto, QStringLiteral("JOGO "));

    // A 404 raises no error report (nullopt); it clears the list and writes the reason on the
    // title line.
    servidor.Responde("/vorpek/avents.txt", {"HTTP/1.1 404 Not Found\r\n\r\n"});
    EXPECT_EQ(fixture_livro::Livro::Relato([&] { Faz([&] { b.BaixaCatalogo(); }); }), std::nullopt);
    EXPECT_TRUE(b.ItensCatalogo.empty());
    EXPECT_FALSE(b.btInfoVisivel);
    // An empty list says nothing: the title line says why and what to do.
    EXPECT_EQ(jogo.vista().Titulo.texto,
              QStringLiteral("Catálogo não baixado: o arquivo não está no servidor (404): confira o endereço em Servidor. "));
}

// A book's .inf list drives one request per usable name; its files land in a folder named after
// the last part of the book's path, while names that climb out, are empty or are absolute are
// never asked.
TEST_F(FixtureBiblioteca, LivroInteiroComSubpastas)
{
    Serve("vorpek/avents.txt", Catalogo);
    Serve("vorpek/exemplos/caverna/caverna.inf", "caverna.txt\r\nfig/gruta.bmp\r\n../fora.txt\r\n\r\nsom.wav\r\nC:\\win.ini\r\n");
    Serve("vorpek/exemplos/caverna/caverna.txt", "@000\r\nOi\r\n@FIM\r\n");
    Serve("vorpek/exemplos/caverna/fig/gruta.bmp", "BM fig");
    Serve("vorpek/exemplos/caverna/som.wav", "RIFF");
    Faz([&] { b.BaixaCatalogo(); });
    // Item 2's path exemplos/caverna/caverna gives the server folder vorpek/exemplos/caverna/ and
    // the list caverna.inf.
    BaixaItem(2);
    EXPECT_EQ(Pedidos(),
              (QStringList{"vorpek/avents.txt", "vorpek/exemplos/caverna/caverna.inf", "vorpek/exemplos/caverna/caverna.txt",
                           "vorpek/exemplos/caverna/fig/gruta.bmp", "vorpek/exemplos/caverna/som.wav"}));
    // Only the last part of the path, caverna, becomes the local folder; exemplos/ is not
    // recreated.
    EXPECT_EQ(jogo.dirJogo(), dirProg + QStringLiteral("caverna/"));
    EXPECT_EQ(texto.NumLinhas(), 3);
    EXPECT_EQ(texto.LeLinha(1), QStringLiteral("Oi"));
    EXPECT_EQ(Arquivo(QStringLiteral("caverna/fig/gruta.bmp")), QByteArray("BM fig"));
    EXPECT_EQ(Arquivo(QStringLiteral("caverna/som.wav")), QByteArray("RIFF"));
    // The .inf is read for its names and not kept; fora.txt never appears beside the program.
    EXPECT_FALSE(Existe(QStringLiteral("caverna/caverna.inf")));
    EXPECT_FALSE(Existe(QStringLiteral("fora.txt")));
    EXPECT_EQ(jogo.vista().Titulo.texto, QStringLiteral("caverna "));
    EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Jogo carregado"));
    EXPECT_EQ(b.CanalLivros.Medidor, (Progresso{0, 5, 5}));
    EXPECT_FALSE(jogo.baixandoJogo());
    EXPECT_FALSE(b.CanalLivros.Ocupado());
    EXPECT_EQ(mundo.sons.size(), 2u); // both players closed first
}

// Each way a book can fail puts the new-game template into the document, sets the legend "Erro ao
// carregar texto" and leaves dirJogo at the program folder; an empty text counts as a success.
TEST_F(FixtureBiblioteca, TextoQueFaltaPoeOModelo)
{
    // Five entries: no .inf on the server, an .inf naming an empty text, a path ending in "..", a
    // path ending in "/", and an .inf whose only name climbs out with "../".
    b.ItensCatalogo = {{QStringLiteral("Sem inf:a/b/livro"), 0},
                       {QStringLiteral("Vazio:a/vazio"), 0},
                       {QStringLiteral("Nome ruim:a/.."), 0},
                       {QStringLiteral("Sem nome:a/"), 0},
                       {QStringLiteral("Texto ruim:a/ruim"), 0}};
    Serve("vorpek/a/vazio.inf", "vazio.txt\r\n");
    // A 200 with Content-Length 0 serves vazio.txt as an empty body.
    servidor.Responde("/vorpek/a/vazio.txt", {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"});
    Serve("vorpek/a/ruim.inf", "../ruim.txt\r\n");
    // The title line says why the template came in place of the book.
    const QString nomeRuim = QStringLiteral("Livro não baixado: o nome do livro no catálogo não serve para uma pasta: "
                                            "avise quem cuida da biblioteca. ");
    // Each case gives the item, the exact requests expected, whether the template should appear
    // and the title line expected.
    const struct {
        int item;
        QStringList pedidos;
        bool modelo;
        QString titulo;
    } casos[] = {
        {0,
         {"vorpek/a/b/livro.inf"},
         true,
         QStringLiteral("Livro não baixado: o arquivo não está no servidor (404): confira o endereço em Servidor. ")},
        {1, {"vorpek/a/vazio.inf", "vorpek/a/vazio.txt"}, false, {}}, // an empty text is no failure
        {2, {}, true, nomeRuim},
        {3, {}, true, nomeRuim},
        {4,
         {"vorpek/a/ruim.inf"},
         true,
         QStringLiteral("Livro não baixado: a lista de arquivos do livro (ruim.inf) veio vazia ou com um nome que não "
                        "serve: avise quem cuida da biblioteca. ")},
    };
    for (const auto& c : casos) {
        servidor.pedidos.clear();
        // The document is filled with "antes" and the maximum set to 77, so any replacement by the
        // template and any change to the meter can be seen.
        PoeLinhas(documento, {QStringLiteral("antes")});
        b.CanalLivros.Medidor.maximo = 77;
        // Items 2 and 3 expect no request at all: the book name is refused before the network is
        // used.
        BaixaItem(c.item);
        EXPECT_EQ(Pedidos(), c.pedidos) << c.item;
        EXPECT_FALSE(jogo.baixandoJogo()) << c.item;
        EXPECT_FALSE(b.CanalLivros.Ocupado()) << c.item;
        if (c.modelo) {
            EXPECT_EQ(documento.toPlainText().split(u'\n'), ModeloNovoJogo()) << c.item;
            EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Erro ao carregar texto")) << c.item;
            EXPECT_EQ(jogo.vista().Titulo.texto, c.titulo) << c.item;
            EXPECT_EQ(jogo.dirJogo(), dirProg) << c.item;
            // Item 0's .inf never arrived, so no list size could reach the meter and the 77 set
            // above stays.
            if (c.item == 0) {
                EXPECT_EQ(b.CanalLivros.Medidor.maximo, 77) << "an empty list leaves the maximum";
            }
        } else {
            // The empty text loads as zero lines with the success legend, and the meter's maximum
            // goes to 0.
            EXPECT_EQ(texto.NumLinhas(), 0) << c.item;
            EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Jogo carregado")) << c.item;
            EXPECT_EQ(b.CanalLivros.Medidor.maximo, 0) << c.item;
        }
    }
    // Folders were made for the safe book names only.
    EXPECT_EQ(QDir(dirProg).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"livro", "ruim", "vazio"}));
}

// A file that cannot be written stops the book with "Cannot create file" and the full target path,
// and leaves the channel idle.
TEST_F(FixtureBiblioteca, RelatoDeErroNoMeioDoLivroDeixaTudoParado)
{
    b.ItensCatalogo = {{QStringLiteral("Livro:a/livro"), 0}};
    Serve("vorpek/a/livro.inf", "livro.txt\r\nlivro.txt/x.bmp\r\n");
    Serve("vorpek/a/livro.txt", "@000\r\n@FIM\r\n");
    // "livro.txt" is a file, so no folder can be made under it: the target cannot be created.
    const std::optional<QString> relato = fixture_livro::Livro::Relato([&] { BaixaItem(0); });
    EXPECT_EQ(relato, QStringLiteral("Cannot create file ") + dirProg + QStringLiteral("livro/livro.txt/x.bmp"));
    EXPECT_FALSE(jogo.baixandoJogo());
    EXPECT_FALSE(b.CanalLivros.Ocupado());
}

// Stopping while one file is arriving fails only that file; the rest of the list still downloads
// and the book still loads.
TEST_F(FixtureBiblioteca, PararDuranteUmArquivoSegueComOsOutros)
{
    b.ItensCatalogo = {{QStringLiteral("Livro:a/livro"), 0}};
    Serve("vorpek/a/livro.inf", "livro.txt\r\nlento.wav\r\nfim.bmp\r\n");
    Serve("vorpek/a/livro.txt", "@000\r\n@FIM\r\n");
    // The answer promises 1000 bytes but sends four, so the file is still arriving when the stop
    // comes.
    servidor.Responde("/vorpek/a/lento.wav", {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nRIFF", true});
    Serve("vorpek/a/fim.bmp", "BM");
    bool parado = false;
    // Runs on every change of the channel: once data flows for lento.wav, std::exchange lets this
    // fire only the first time, and singleShot(0) makes the stop happen on the next event-loop
    // turn rather than inside the signal.
    QObject::connect(&b.CanalLivros, &CanalHttp::mudou, [&] {
        if (b.CanalLivros.Luz == LuzDados && b.Baixas.back().url.endsWith(QStringLiteral("lento.wav")) &&
            !std::exchange(parado, true))
            QTimer::singleShot(0, [&] {
                EXPECT_TRUE(jogo.baixandoJogo());
                b.InterrompeDownload();
                EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Operação abortada!"));
            });
    });
    BaixaItem(0);
    ASSERT_TRUE(parado);
    // Baixas holds 0 livro.inf, 1 livro.txt, 2 lento.wav, 3 fim.bmp; the stopped file keeps the
    // four bytes that had arrived.
    EXPECT_EQ(b.Baixas[2].estado, StatusErro);
    EXPECT_EQ(Arquivo(QStringLiteral("livro/lento.wav")), QByteArray("RIFF"));
    EXPECT_EQ(b.Baixas[3].estado, StatusOk); // the list went on
    EXPECT_EQ(jogo.vista().Titulo.texto, QStringLiteral("livro "));
    EXPECT_FALSE(jogo.baixandoJogo());
}

// The catalogue asked for during a book stops the book's file under way and comes whole; the
// book's list waits for it, then goes on with its next file.
TEST_F(FixtureBiblioteca, CatalogoDuranteOLivroVemInteiroEOLivroSegue)
{
    // Same slow file as above, but the catalogue is asked for mid-download and avents.txt is also
    // served.
    b.ItensCatalogo = {{QStringLiteral("Livro:a/livro"), 0}};
    Serve("vorpek/a/livro.inf", "livro.txt\r\nlento.wav\r\nfim.bmp\r\n");
    Serve("vorpek/a/livro.txt", "@000\r\n@FIM\r\n");
    servidor.Responde("/vorpek/a/lento.wav", {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nRIFF", true});
    Serve("vorpek/avents.txt", "Livros\r\n Um:a/um\r\n");
    Serve("vorpek/a/fim.bmp", "BM");
    bool pedido = false;
    QObject::connect(&b.CanalLivros, &CanalHttp::mudou, [&] {
        if (b.CanalLivros.Luz == LuzDados && b.Baixas.back().url.endsWith(QStringLiteral("lento.wav")) &&
            !std::exchange(pedido, true))
            QTimer::singleShot(0, [&] { b.BaixaCatalogo(); });
    });
    BaixaItem(0);
    ASSERT_TRUE(pedido);
    // avents.txt comes between lento.wav and fim.bmp: the book's next file waited for the
    // catalogue to finish.
    EXPECT_EQ(Pedidos(), (QStringList{"vorpek/a/livro.inf", "vorpek/a/livro.txt", "vorpek/a/lento.wav", "vorpek/avents.txt",
                                      "vorpek/a/fim.bmp"}));
    EXPECT_EQ(b.Baixas[3].estado, StatusOk); // the catalogue, not stopped by the book's next file
    // "Livros" and " Um:a/um" give two items.
    EXPECT_EQ(b.ItensCatalogo.size(), 2u);
    EXPECT_EQ(b.Baixas[4].estado, StatusOk); // the list went on
    EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Jogo carregado"));
    EXPECT_FALSE(jogo.baixandoJogo());
}

// Starting a second book while the first is still downloading drops the first book's remaining
// files, and the second one loads.
TEST_F(FixtureBiblioteca, OutroLivroDuranteODownloadEncerraOPrimeiro)
{
    b.ItensCatalogo = {{QStringLiteral("Um:a/um"), 0}, {QStringLiteral("Dois:a/dois"), 0}};
    Serve("vorpek/a/um.inf", "um.txt\r\nlento.wav\r\nresto.bmp\r\n");
    Serve("vorpek/a/um.txt", "@000\r\n@FIM\r\n");
    // With no Content-Length the body has no known end, so lento.wav stays open until something
    // ends it.
    servidor.Responde("/vorpek/a/lento.wav", {"HTTP/1.1 200 OK\r\n\r\nRIFF", true});
    Serve("vorpek/a/dois.inf", "dois.txt\r\n");
    Serve("vorpek/a/dois.txt", "@000\r\nDois\r\n@FIM\r\n");
    bool lancado = false;
    QObject::connect(&b.CanalLivros, &CanalHttp::mudou, [&] {
        if (b.CanalLivros.Luz == LuzDados && b.Baixas.back().url.endsWith(QStringLiteral("lento.wav")) &&
            !std::exchange(lancado, true))
            QTimer::singleShot(0, [&] { BaixaItem(1); });
    });
    BaixaItem(0);
    // resto.bmp, next on the first book's list, is never asked.
    EXPECT_FALSE(Pedidos().contains(QStringLiteral("vorpek/a/resto.bmp")));
    EXPECT_EQ(jogo.vista().Titulo.texto, QStringLiteral("dois "));
    EXPECT_EQ(jogo.dirJogo(), dirProg + QStringLiteral("dois/"));
    EXPECT_EQ(texto.LeLinha(1), QStringLiteral("Dois"));
    EXPECT_FALSE(jogo.baixandoJogo());
}

// AlternaInfo opens the info page only for a selected book entry, building its address from the
// server field and the entry's path; when the page is already open it closes it whatever is
// selected.
TEST_F(FixtureBiblioteca, PaginaDeInformacoes)
{
    QSignalSpy navega(&b, &Biblioteca::navegaInfo), para(&b, &Biblioteca::paraInfo);
    b.ItensCatalogo = {{QStringLiteral("Livros"), 0}, {QStringLiteral("Dragao:livros/dragao"), 1}};
    // With nothing selected, TopoInfo keeps 1340 and nothing is emitted.
    b.AlternaInfo(); // nothing selected
    EXPECT_EQ(b.TopoInfo, 1340);
    b.ItemSelecionado = 0;
    // A heading has no path, so TopoInfo keeps 1340 and EnderecoInfo stays null.
    b.AlternaInfo(); // a heading
    EXPECT_EQ(b.TopoInfo, 1340);
    EXPECT_TRUE(b.EnderecoInfo.isNull());
    campos.Server = QStringLiteral("srv.exemplo");
    b.ItemSelecionado = 1;
    // The address is server field, a "/" added when missing, "vorpek/", the path after the colon
    // and ".htm"; navegaInfo carries that same string.
    b.AlternaInfo();
    EXPECT_EQ(b.TopoInfo, 134);
    EXPECT_EQ(campos.Server, QStringLiteral("srv.exemplo/"));
    EXPECT_EQ(b.EnderecoInfo, QStringLiteral("srv.exemplo/vorpek/livros/dragao.htm"));
    ASSERT_EQ(navega.size(), 1);
    EXPECT_EQ(navega[0][0].toString(), b.EnderecoInfo);
    b.ItemSelecionado = -1;
    // TopoInfo becomes 1000 and paraInfo fires once; navegaInfo is not emitted again.
    b.AlternaInfo(); // showing: hides whatever is selected
    EXPECT_EQ(b.TopoInfo, 1000);
    EXPECT_EQ(para.size(), 1);
    EXPECT_EQ(navega.size(), 1);
}

// With no download under way, stopping still zeroes the meter's position (40 to 0) and writes the
// abort legend.
TEST_F(FixtureBiblioteca, InterrompeDownloadSemNadaEmCurso)
{
    b.CanalLivros.Medidor.posicao = 40;
    b.InterrompeDownload();
    EXPECT_EQ(b.CanalLivros.Medidor.posicao, 0);
    EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Operação abortada!"));
}

// The club list downloads without a login and keeps fotos.txt on disk; each sheet needs login and
// password, refuses names that climb out, reports a 404 with its reason, and a good sheet is
// loaded and saved.
TEST_F(FixtureBiblioteca, ListaEFolhasDoClub)
{
    Serve("editor/fotos.txt", "Folhas do club\r\nGuerreiros:guerreiros.bmp\r\nFora:../fora.bmp\r\nFalta:falta.bmp\r\n");
    Faz([&] { b.BaixaListaClube(); }); // the list needs no login
    // Four entries: the heading "Folhas do club" plus three sheets, so the heading takes index 0.
    EXPECT_EQ(b.ListaFotos.size(), 4);
    EXPECT_EQ(b.CanalClube.Legenda, QString());
    EXPECT_EQ(b.CanalClube.Luz, LuzParada);
    EXPECT_TRUE(Existe(QStringLiteral("fotos.txt")));
    // CanalLivros still shows its starting legend, so the club's work never touched the book
    // channel.
    EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Status download")); // the other channel is untouched

    const QByteArray folha = Bmp(74, 46, Qt::red);
    servidor.Responde("/club/editor/guerreiros.bmp",
                      ServidorTeste::Ok(folha)); // this server does not check logins
    // Each case gives login, password, selected entry, expected club legend and number of
    // requests.
    const struct {
        const char* login;
        const char* senha;
        int entrada;
        const char* mensagem;
        int pedidos;
    } casos[] = {
        {"", "", 1, "Falta login do club NORV!", 0},
        {"ana", "", 1, "Falta senha do club NORV!", 0},
        {"ana", "s", 0, "inalterada", 0},
        {"ana", "s", 2, "Arquivo não foi encontrado no club NORV!", 0},
        {"ana", "s", 3,
         "Arquivo não foi encontrado no club NORV! o arquivo não está no servidor (404): confira o endereço em "
         "Servidor.",
         1},
        {"ana", "s", 1, "", 1},
    };
    for (const auto& c : casos) {
        servidor.pedidos.clear();
        campos.Login = QLatin1String(c.login);
        campos.Senha = QLatin1String(c.senha);
        // "inalterada" shows whether the call changed the legend; entry 0, the heading, leaves it
        // as it was.
        b.CanalClube.Legenda = QStringLiteral("inalterada");
        b.ListaFotosSel = c.entrada;
        Faz([&] { b.BaixaFolhaSelecionada(); });
        EXPECT_EQ(b.CanalClube.Legenda, QString::fromUtf8(c.mensagem)) << c.entrada;
        EXPECT_EQ(servidor.pedidos.size(), c.pedidos) << c.entrada;
    }
    EXPECT_EQ(jogo.folha().size(), QSize(74, 46));
    EXPECT_EQ(jogo.folha().format(), QImage::Format_RGB32);
    EXPECT_EQ(jogo.folha().pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(Arquivo(QStringLiteral("guerreiros.bmp")), folha);
    // The request list is cleared each turn, so pedidos[0] is the last case's request; it carries
    // HTTP Basic auth built from "ana:s".
    EXPECT_TRUE(servidor.pedidos[0].contains("Authorization: Basic " + QByteArray("ana:s").toBase64()));

    // The club takes the server text as it is: without its "/" no address can be made.
    campos.Server.chop(1);
    Faz([&] { b.BaixaListaClube(); });
    // Unlike the catalogue, the club does not put the slash back: the field still lacks it.
    EXPECT_EQ(campos.Server + u'/', servidor.endereco());
    EXPECT_TRUE(b.ListaFotos.isEmpty());
    EXPECT_EQ(b.CanalClube.Legenda,
              QStringLiteral("Erro no acesso ao site NORV! o endereço do servidor não é válido: confira o campo Servidor."));
}

// Closing the program while a file is arriving asks for none of the book's later files and writes
// none of them.
TEST_F(FixtureBiblioteca, FimDoProgramaNaoBuscaOutrosArquivos)
{
    b.ItensCatalogo = {{QStringLiteral("Livro:a/livro"), 0}};
    Serve("vorpek/a/livro.inf", "livro.txt\r\nlento.wav\r\nresto.bmp\r\n");
    Serve("vorpek/a/livro.txt", "@000\r\n@FIM\r\n");
    servidor.Responde("/vorpek/a/lento.wav", {"HTTP/1.1 200 OK\r\n\r\nRIFF", true});
    bool encerrado = false;
    QObject::connect(&b.CanalLivros, &CanalHttp::mudou, [&] {
        if (b.CanalLivros.Luz == LuzDados && b.Baixas.back().url.endsWith(QStringLiteral("lento.wav")) &&
            !std::exchange(encerrado, true))
            QTimer::singleShot(0, [&] { b.Encerra(); });
    });
    BaixaItem(0);
    EXPECT_TRUE(encerrado);
    EXPECT_FALSE(Pedidos().contains(QStringLiteral("vorpek/a/resto.bmp")));
    EXPECT_FALSE(Existe(QStringLiteral("livro/resto.bmp")));
    EXPECT_FALSE(jogo.baixandoJogo());
}

// Club sheets named like the program's own files or folders, nested ones too, are refused without
// any request, and the files already there keep their bytes.
TEST_F(FixtureBiblioteca, FolhaComNomeDoProgramaNaoEPedida)
{
    // Any recognisable bytes do here: each existing file must still hold exactly these afterwards.
    const QByteArray ini = "srv/\r\n\r\n80\r\nana\r\n\r\n\r\n";
    const QStringList nomes = {"vorpek.ini", "quelar",   "0000.htm", "indice.txt", "exemplos/caverna/caverna.txt",
                               "avents.txt", "pers.bmp", "exemplos", "figura.png", "sub/folha.bmp"};
    QByteArray lista = "Folhas\r\n";
    for (const QString& nome : nomes) {
        QFile f(dirProg + nome);
        QDir().mkpath(QFileInfo(f).path());
        // "exemplos" is only made as a folder; the other names are written as files.
        if (nome != QStringLiteral("exemplos")) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nome.toStdString();
            f.write(ini);
        }
        lista += "f:" + nome.toLatin1() + "\r\n";
        // The server would answer "trocado" to any of these, so a file holding it would show that
        // a request got through.
        servidor.Responde("/club/editor/" + nome.toLatin1(), ServidorTeste::Ok("trocado"));
    }
    Serve("editor/fotos.txt", lista);
    Faz([&] { b.BaixaListaClube(); });
    // One more than nomes for the heading "Folhas", which is why the selection below is i + 1.
    ASSERT_EQ(b.ListaFotos.size(), nomes.size() + 1);
    campos.Login = QStringLiteral("ana");
    campos.Senha = QStringLiteral("s");
    for (int i = 0; i < nomes.size(); ++i) {
        servidor.pedidos.clear();
        b.CanalClube.Legenda.clear();
        b.ListaFotosSel = i + 1;
        Faz([&] { b.BaixaFolhaSelecionada(); });
        EXPECT_EQ(b.CanalClube.Legenda, QStringLiteral("Arquivo não foi encontrado no club NORV!")) << i;
        EXPECT_TRUE(servidor.pedidos.isEmpty()) << i;
        if (nomes[i] != QStringLiteral("exemplos")) {
            EXPECT_EQ(Arquivo(nomes[i]), ini) << i;
        }
    }
    EXPECT_TRUE(QFileInfo(dirProg + QStringLiteral("exemplos")).isDir());
}

// Book names that match the program's own files or folders are refused before any request, and the
// refusal does not stop the catalogue or the club list from arriving later.
TEST_F(FixtureBiblioteca, LivroComNomeDoProgramaNaoEBaixado)
{
    const QStringList nomes = {"avents.txt", "fotos.txt", "exemplos", "recebidos", "VORPEK.INI", "quelar", "0001.htm"};
    for (const QString& nome : nomes) {
        b.ItensCatalogo = {{QStringLiteral("Livro:a/") + nome, 0}};
        Serve("vorpek/a/" + nome.toLatin1() + ".inf", nome.toLatin1() + ".txt\r\n");
        Serve("vorpek/a/" + nome.toLatin1() + ".txt", "@000\r\n@FIM\r\n");
        servidor.pedidos.clear();
        BaixaItem(0);
        // The upper-case "VORPEK.INI" is refused as well, with no request made.
        EXPECT_TRUE(servidor.pedidos.isEmpty()) << nome.toStdString();
        EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Erro ao carregar texto")) << nome.toStdString();
        EXPECT_EQ(jogo.dirJogo(), dirProg) << nome.toStdString();
        EXPECT_FALSE(jogo.baixandoJogo());
    }
    // No folder or file was made for any refused name.
    EXPECT_TRUE(QDir(dirProg).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // The catalogue and the club's list still arrive.
    Serve("vorpek/avents.txt", Catalogo);
    Faz([&] { b.BaixaCatalogo(); });
    EXPECT_EQ(b.ItensCatalogo.size(), 5u);
    Serve("editor/fotos.txt", "Folhas\r\n");
    Faz([&] { b.BaixaListaClube(); });
    // A list of only its heading gives one entry.
    EXPECT_EQ(b.ListaFotos, QStringList{"Folhas"});
}

// Lists past the byte or line limit count as broken downloads and are not kept, for the catalogue,
// the club list and a book's .inf.
TEST_F(FixtureBiblioteca, ListasAlemDoLimiteSaoDownloadsQuebrados)
{
    b.CanalLivros.limites.lista = 64;
    b.CanalClube.limites.lista = 64;
    const QByteArray longa = "Livros\r\n" + QByteArray(60, 'x') + "\r\n"; // 70 bytes
    Serve("vorpek/avents.txt", longa);
    Faz([&] { b.BaixaCatalogo(); });
    EXPECT_TRUE(b.ItensCatalogo.empty());
    EXPECT_FALSE(b.btInfoVisivel);
    EXPECT_EQ(b.CanalLivros.Legenda, StatusErro);
    EXPECT_FALSE(Existe(QStringLiteral("avents.txt")));

    // Past the line limit, as past the byte limit.
    Serve("vorpek/avents.txt", QByteArray("a\r\n").repeated(LimiteLinhasLista + 1));
    b.CanalLivros.limites.lista = LimiteLista;
    b.CanalLivros.Legenda.clear();
    Faz([&] { b.BaixaCatalogo(); });
    EXPECT_TRUE(b.ItensCatalogo.empty());
    EXPECT_EQ(b.CanalLivros.Legenda, StatusErro);
    EXPECT_EQ(b.Baixas.back().estado, StatusErro);
    EXPECT_FALSE(Existe(QStringLiteral("avents.txt")));
    b.CanalLivros.limites.lista = 64;

    Serve("editor/fotos.txt", longa);
    Faz([&] { b.BaixaListaClube(); });
    EXPECT_TRUE(b.ListaFotos.isEmpty());
    EXPECT_EQ(b.CanalClube.Legenda, QStringLiteral("Erro no acesso ao site NORV! a resposta do servidor passa de 64 bytes, o "
                                                   "máximo que o Quelar aceita aqui: avise quem cuida do servidor."));
    EXPECT_FALSE(Existe(QStringLiteral("fotos.txt")));

    b.ItensCatalogo = {{QStringLiteral("Livro:a/livro"), 0}};
    // The .inf is over the limit, so neither it nor livro.txt, which it names, is saved.
    Serve("vorpek/a/livro.inf", "livro.txt\r\n" + longa);
    Serve("vorpek/a/livro.txt", "@000\r\n@FIM\r\n");
    BaixaItem(0);
    EXPECT_EQ(b.Baixas.back().estado, StatusErro);
    EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Erro ao carregar texto"));
    EXPECT_FALSE(Existe(QStringLiteral("livro/livro.inf")));
    EXPECT_FALSE(Existe(QStringLiteral("livro/livro.txt")));

    // A book's own files have the file limit, not the list's.
    Serve("vorpek/a/livro.inf", "livro.txt\r\n");
    // 6 + 100 + 2 + 6 = 114 bytes, well past the 64 still set as the list limit.
    Serve("vorpek/a/livro.txt", "@000\r\n" + QByteArray(100, 't') + "\r\n@FIM\r\n");
    BaixaItem(0);
    EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Jogo carregado"));
}

// A file that stops sending is given up after semProgresso (20 ms), and the list goes on with the
// next file.
TEST_F(FixtureBiblioteca, ArquivoCaladoSegueComOProximo)
{
    b.CanalLivros.limites.semProgresso = std::chrono::milliseconds(20);
    b.ItensCatalogo = {{QStringLiteral("Livro:a/livro"), 0}};
    Serve("vorpek/a/livro.inf", "livro.txt\r\nmudo.wav\r\nfim.bmp\r\n");
    Serve("vorpek/a/livro.txt", "@000\r\n@FIM\r\n");
    // Fifty bytes promised and four sent; the empty aoSegurar handler keeps the connection open
    // without sending more.
    servidor.Responde("/vorpek/a/mudo.wav", {"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nRIFF", true});
    servidor.aoSegurar = [](QTcpSocket*) {};
    Serve("vorpek/a/fim.bmp", "BM");
    QTimer socorro; // only if the silent file waits for ever
    socorro.setSingleShot(true);
    QObject::connect(&socorro, &QTimer::timeout, [this] { b.InterrompeDownload(); });
    socorro.start(5000);
    BaixaItem(0);
    // Still active means the book finished by the 20 ms limit, well before the 5000 ms backup stop
    // would have fired.
    EXPECT_TRUE(socorro.isActive());
    // Four downloads: livro.inf, livro.txt, mudo.wav and fim.bmp.
    ASSERT_EQ(b.Baixas.size(), 4u);
    EXPECT_EQ(b.Baixas[2].estado, StatusErro);
    EXPECT_EQ(b.Baixas[3].estado, StatusOk);
    EXPECT_EQ(Arquivo(QStringLiteral("livro/fim.bmp")), QByteArray("BM"));
    EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Jogo carregado"));
    EXPECT_FALSE(jogo.baixandoJogo());
}

// An .inf naming a single file ends with the meter at {0, 0, 0}, where the five-request book above
// ended at {0, 5, 5}.
TEST_F(FixtureBiblioteca, InformacaoDeUmaLinhaDeixaOMaximoEmZero)
{
    b.ItensCatalogo = {{QStringLiteral("Livro:a/livro"), 0}};
    Serve("vorpek/a/livro.inf", "livro.txt\r\n");
    Serve("vorpek/a/livro.txt", "@000\r\nUm texto de algum tamanho\r\n@FIM\r\n");
    BaixaItem(0);
    EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Jogo carregado"));
    EXPECT_EQ(b.CanalLivros.Medidor, (Progresso{0, 0, 0}));
}
