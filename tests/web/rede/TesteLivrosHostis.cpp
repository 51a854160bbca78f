// Hostile books at the web reader: files named out of the library, through links, devices and
// FIFOs; a missing text; pictures, books and pages too big; an uploaded saved game out of range.
// Each is refused with its message, and the server goes on.
#include "ServidorWebTeste.h"
#include "motor/Figuras.h"
#include "web/MemoriaWeb.h"
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// A library in a folder of its own, beside a file outside it ("fora.bmp", "fora.txt").
struct BibliotecaHostil {
    BibliotecaHostil()
    {
        QImage figura(37, 46, QImage::Format_RGB32);
        figura.fill(Qt::red);
        EXPECT_TRUE(figura.save(dir.filePath(QStringLiteral("fora.bmp")), "BMP"));
        Escreve(dir.filePath(QStringLiteral("fora.txt")), "@000\r\nDe fora\r\n/Fim :0\r\n\r\n@FIM\r\n");
    }
    static void Escreve(const QString& caminho, const QByteArray& bytes)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The catalogue lists each book `nome` at "nome/nome".
    void Catalogo(const QStringList& nomes)
    {
        QByteArray texto = "Hostis\r\n";
        for (const QString& nome : nomes)
            texto += ' ' + nome.toLatin1() + ':' + nome.toLatin1() + '/' + nome.toLatin1() + "\r\n";
        QDir().mkpath(livros);
        Escreve(livros + QStringLiteral("avents.txt"), texto);
    }
    // Book `nome` listing "nome.txt" and `outros`; its text, when given, is written.
    void Livro(const QString& nome, const std::optional<QByteArray>& texto, const QStringList& outros = {})
    {
        QDir().mkpath(Pasta(nome));
        Escreve(Pasta(nome) + nome + QStringLiteral(".inf"),
                (QStringList{nome + QStringLiteral(".txt")} + outros).join("\r\n").toLatin1());
        if (texto)
            Escreve(Pasta(nome) + nome + QStringLiteral(".txt"), *texto);
    }
    QString Pasta(const QString& nome) const { return livros + nome + u'/'; }

    QTemporaryDir dir;
    QString raiz = dir.filePath(QStringLiteral("biblioteca"));
    QString livros = raiz + QStringLiteral("/vorpek/");
};

// A one-page book whose page shows the picture `nome` as the portrait.
QByteArray ComRetrato(const QString& nome)
{
    return "@000\r\n/*<prs=" + nome.toLatin1() + ">\r\nInicio\r\n/Fim :0\r\n\r\n@FIM\r\n";
}

std::string Endereco(const QString& nome)
{
    return "/ler/" + nome.toStdString() + '/' + nome.toStdString();
}

// An answer is the error page with `mensagem`, and status `status`.
void ConfereErro(const httplib::Result& r, int status, const QString& mensagem)
{
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, status);
    EXPECT_TRUE(QString::fromStdString(r->body).contains(QStringLiteral("<p>%1</p>").arg(mensagem))) << r->body.substr(0, 400);
}

} // namespace

// The portrait an answer carries.
QImage Retrato(const QJsonObject& r)
{
    return QImage::fromData(QByteArray::fromBase64(r.value("figuras").toObject().value("retrato").toString().toLatin1()), "PNG");
}

// Every picture a page names outside the library, through a link out, a FIFO or a device fails
// as a missing picture does, at once: the portrait stays as it was.
TEST(LivrosHostis, FiguraForaDaBibliotecaFalhaComoAusente)
{
    BibliotecaHostil b;
    const struct {
        const char* livro;
        QString figura;
    } casos[] = {
        {"ausente", QStringLiteral("ausente.bmp")}, // first: what the others must show
        {"subida", QStringLiteral("../../../fora.bmp")},
        {"ligacao", QStringLiteral("ligacao.bmp")},
        {"fila", QStringLiteral("fila.jpg")},
        {"zero", QStringLiteral("../../../../../../../../../../../../dev/zero")},
    };
    QStringList nomes;
    for (const auto& c : casos) {
        nomes << QString::fromLatin1(c.livro);
        b.Livro(nomes.last(), ComRetrato(c.figura));
    }
    b.Catalogo(nomes);
    ASSERT_TRUE(QFile::link(b.dir.filePath(QStringLiteral("fora.bmp")), b.Pasta("ligacao") + QStringLiteral("ligacao.bmp")));
    ASSERT_EQ(mkfifo(QFile::encodeName(b.Pasta("fila") + QStringLiteral("fila.jpg")).constData(), 0600), 0);

    ServidorWebTeste servidor(b.raiz);
    ClienteWeb cliente(servidor.porta);
    QImage semFigura;
    for (const auto& c : casos) {
        const QJsonObject r = Json(cliente.Joga(Endereco(QString::fromLatin1(c.livro)), "abrir"));
        EXPECT_EQ(r.value("pagina").toInt(-1), 0) << c.livro;
        EXPECT_TRUE(r.value("erro").isNull()) << c.livro;
        const QImage retrato = Retrato(r);
        semFigura = semFigura.isNull() ? retrato : semFigura;
        EXPECT_EQ(retrato.size(), QSize(37, 46)) << c.livro;
        EXPECT_NE(retrato.pixel(18, 23), qRgb(255, 0, 0)) << c.livro; // the red picture outside
        EXPECT_EQ(retrato, semFigura) << c.livro;
    }
}

// A book's own files (sounds, in-page pages) and its text: only regular files inside the
// library and within their bound are sent or played; a missing text says so.
TEST(LivrosHostis, ArquivosETextoSoDeDentroDaBiblioteca)
{
    BibliotecaHostil b;
    const QByteArray texto = "@000\r\nInicio\r\n/Fim :0\r\n\r\n@FIM\r\n";
    b.Livro(QStringLiteral("sons"), texto, {"som.wav", "ligacao.wav", "fila.wav", "enorme.wav"});
    for (const char* livro : {"falta", "ligado", "fila"})
        b.Livro(QString::fromLatin1(livro), std::nullopt);
    b.Catalogo({"sons", "falta", "ligado", "fila"});
    const QString sons = b.Pasta(QStringLiteral("sons"));
    BibliotecaHostil::Escreve(sons + QStringLiteral("som.wav"), "RIFF som");
    ASSERT_TRUE(QFile::link(b.dir.filePath(QStringLiteral("fora.txt")), sons + QStringLiteral("ligacao.wav")));
    ASSERT_EQ(mkfifo(QFile::encodeName(sons + QStringLiteral("fila.wav")).constData(), 0600), 0);
    QFile enorme(sons + QStringLiteral("enorme.wav"));
    ASSERT_TRUE(enorme.open(QIODevice::WriteOnly) && enorme.resize(MaximoArquivoWeb + 1));
    enorme.close();
    ASSERT_TRUE(QFile::link(b.dir.filePath(QStringLiteral("fora.txt")), b.Pasta("ligado") + QStringLiteral("ligado.txt")));
    ASSERT_EQ(mkfifo(QFile::encodeName(b.Pasta("fila") + QStringLiteral("fila.txt")).constData(), 0600), 0);

    ServidorWebTeste servidor(b.raiz);
    ClienteWeb cliente(servidor.porta);
    auto som = cliente.http.Get(Endereco("sons") + "?arquivo=som.wav");
    ASSERT_TRUE(som);
    EXPECT_EQ(som->status, 200);
    EXPECT_EQ(som->body, "RIFF som");
    for (const char* arquivo : {"ligacao.wav", "fila.wav", "enorme.wav"})
        ConfereErro(cliente.http.Get(Endereco("sons") + "?arquivo=" + arquivo), 404, ErroNaoEncontrado);
    // No new-book template in place of a text missing, linked out or a FIFO.
    const QString semTexto = QStringLiteral("O texto deste livro não está na biblioteca.");
    for (const char* livro : {"falta", "ligado", "fila"}) {
        SCOPED_TRACE(livro);
        ConfereErro(cliente.http.Get(Endereco(livro)), 500, semTexto);
        ConfereErro(cliente.Joga(Endereco(livro), "abrir"), 500, semTexto);
    }
}

// A picture the desktop shows but with more pixels than four screens is not decoded on the web.
TEST(LivrosHostis, FiguraComPixelsDemaisParaAWeb)
{
    BibliotecaHostil b;
    b.Livro(QStringLiteral("grande"), ComRetrato(QStringLiteral("grande.jpg")));
    b.Catalogo({"grande"});
    const QString figura = b.Pasta(QStringLiteral("grande")) + QStringLiteral("grande.jpg");
    QImage grande(1400, 900, QImage::Format_RGB32);
    grande.fill(Qt::darkGreen);
    ASSERT_TRUE(grande.save(figura, "JPG"));
    ASSERT_EQ(CarregaFigura(figura).size(), QSize(1400, 900));

    ServidorWebTeste servidor(b.raiz);
    ClienteWeb cliente(servidor.porta);
    // The page plays on without the picture, and says why it is missing.
    const QJsonObject r = Json(cliente.Joga(Endereco("grande"), "abrir"));
    EXPECT_EQ(r.value("pagina").toInt(-1), 0);
    EXPECT_EQ(r.value("erro").toString(),
              QStringLiteral("A figura \"%1\" tem 1400 x 900 pixels, mais que os 1088000 que este leitor abre.").arg(figura));
}

// A book past the bound is not opened, so no game of it goes on with a state whose fingerprint
// cannot tell the book changed (over 8 MB the fingerprint was once empty).
TEST(LivrosHostis, LivroGrandeDemaisNaoAbreNemSegue)
{
    BibliotecaHostil b;
    b.Catalogo({"grande"});
    const QString mensagem = QStringLiteral("Este livro tem mais de 2 MB: é grande demais para o leitor na web.");
    ServidorWebTeste servidor(b.raiz);
    ClienteWeb cliente(servidor.porta);
    for (const qint64 tamanho : {MaximoLivroWeb + 1, qint64(9) << 20}) {
        SCOPED_TRACE(tamanho);
        // Page 1, never shown, carries the bulk.
        const auto livro = [tamanho](const char* inicio) {
            QByteArray t = "@000\r\n" + QByteArray(inicio) + "\r\n/Seguir :0\r\n\r\n@001\r\n";
            const QByteArray fim = "\r\n\r\n@FIM\r\n";
            return t + QByteArray(tamanho - t.size() - fim.size(), 'x') + fim;
        };
        b.Livro(QStringLiteral("grande"), livro("Antes"));
        auto aberto = cliente.Joga(Endereco("grande"), "abrir");
        ConfereErro(aberto, 500, mensagem);
        b.Livro(QStringLiteral("grande"), livro("Depois"));
        ConfereErro(cliente.Joga(Endereco("grande"), "escolha:1", Json(aberto).value("estado").toString().toStdString()), 500,
                    mensagem);
    }
}

// A page whose answer would pass a megabyte is refused with its message.
TEST(LivrosHostis, PaginaGrandeDemaisRecusada)
{
    BibliotecaHostil b;
    QByteArray texto = "@000\r\n";
    for (int i = 0; i < 20000; ++i)
        texto += QByteArray(60, 'p') + "\r\n";
    b.Livro(QStringLiteral("longa"), texto + "/Fim :0\r\n\r\n@FIM\r\n");
    b.Catalogo({"longa"});
    ServidorWebTeste servidor(b.raiz);
    ClienteWeb cliente(servidor.porta);
    ConfereErro(cliente.Joga(Endereco("longa"), "abrir"), 500,
                QStringLiteral("Esta página tem mais de 1 MB: é grande demais para o leitor na web."));
}

// The picture memory holds bytes, not a count: past its bytes it starts over, and a picture
// bigger than all of it is not kept.
TEST(LivrosHostis, MemoriaDeFigurasContaBytes)
{
    MemoriaWeb memoria(100'000);
    int lidas = 0;
    const auto lembra = [&](const char* nome, int lado) {
        memoria.Lembra(QStringLiteral("regra:/nada/") + QLatin1String(nome), [&] {
            ++lidas;
            return QImage(lado, lado, QImage::Format_RGB32); // 4 bytes a pixel
        });
        return lidas;
    };
    EXPECT_EQ(lembra("a", 100), 1);
    EXPECT_EQ(lembra("b", 100), 2);
    EXPECT_EQ(lembra("a", 100), 2); // 80,000 bytes held
    EXPECT_EQ(lembra("c", 100), 3); // 120,000: starts over with c alone
    EXPECT_EQ(lembra("c", 100), 3);
    EXPECT_EQ(lembra("a", 100), 4);
    EXPECT_EQ(lembra("enorme", 200), 5); // 160,000 bytes: never kept
    EXPECT_EQ(lembra("enorme", 200), 6);
    EXPECT_EQ(lembra("a", 100), 6);
}

// A saved game uploaded with gauges of two thousand million points, or a character past the
// eight, is read as the panel can show it, or refused.
TEST(LivrosHostis, JogoSalvoEnviadoDentroDoQueOPainelMostra)
{
    ServidorWebTeste servidor;
    ClienteWeb cliente(servidor.porta);
    const std::string estado = Json(cliente.Joga(Caverna, "abrir")).value("estado").toString().toStdString();
    const auto envia = [&](const QByteArray& pers) {
        QByteArray salvo = pers + "\r\n";
        for (int i = 0; i < 64; ++i)
            salvo += (i % 8 == 7 ? QByteArray("1") : QByteArray("2000000000")) + "\r\n";
        return cliente.http.Post(Caverna, httplib::MultipartFormDataItems{{"acao", "recupera", "", ""},
                                                                          {"estado", estado, "", ""},
                                                                          {"arquivo", salvo.toStdString(), "jogo.rec", ""}});
    };
    auto lido = envia("1");
    ASSERT_TRUE(lido);
    ASSERT_EQ(lido->status, 200) << lido->body;
    const QJsonObject painel = Json(lido).value("painel").toObject();
    EXPECT_EQ(painel.value("forcaMax").toInt(), 999);
    EXPECT_EQ(painel.value("forca").toInt(), 999);
    EXPECT_EQ(painel.value("forcaLargura").toInt(), 7 * 999);
    EXPECT_EQ(painel.value("persAtual").toInt(), 1);
    ConfereErro(envia("264"), 400, QStringLiteral("Este arquivo não é um jogo salvo do Quelar."));
}
