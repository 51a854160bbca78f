// The shipped sample library served by the real nginx through scripts/biblioteca.sh on a free
// loopback port: the catalogue, whole books (a subfolder file included), the info page and the
// club sheets with the demo login and with a wrong one.
#include "biblioteca/FixtureBiblioteca.h"
#include <QProcess>
#include <QSignalSpy>

namespace {

// The folder above the fixtures, which holds the script and the sample assets.
const QString Raiz = QStringLiteral(QUELAR_FIXTURES "/..");

// A missing file reads as "(nenhum)", as in the fixture's Arquivo.
QByteArray Bytes(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nenhum)");
}

// Runs the sample library under nginx beside FixtureBiblioteca's own loopback server, pointing the
// library's server setting at nginx instead.
struct Nginx : FixtureBiblioteca {
    QProcess servidorReal;
    // PortaFechada gives a loopback port its listener has just released; the script is given that
    // port to serve on.
    quint16 porta = PortaFechada();

    void SetUp() override
    {
        // The script's stderr goes straight to the test's output, so only stdout is read here for
        // the readiness line.
        servidorReal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        servidorReal.start(QStringLiteral("bash"), {Raiz + QStringLiteral("/scripts/biblioteca.sh"), QString::number(porta)});
        // The script says when nginx answers; the time limit is only a safety net.
        QByteArray saida;
        // Output accumulates across reads, so a readiness line split over two reads is still
        // found; twenty seconds without output fails the set-up.
        while (!saida.contains("Biblioteca pronta")) {
            QSignalSpy leu(&servidorReal, &QProcess::readyReadStandardOutput);
            ASSERT_TRUE(servidorReal.bytesAvailable() > 0 || leu.wait(20000)) << "nginx did not start";
            saida += servidorReal.readAllStandardOutput();
        }
        // The library adds the "/" to the field itself: the info address below is expected as
        // campos.Server + "vorpek/...".
        campos.Server = QStringLiteral("127.0.0.1:%1").arg(porta); // typed without its final "/"
    }
    void TearDown() override
    {
        // Ends the script and waits up to twenty seconds for it to exit.
        servidorReal.terminate();
        servidorReal.waitForFinished(20000);
    }
    // The catalogue item whose text ends in `local`.
    int Item(const QString& local) const
    {
        // Returns -1 when no item's text ends in ":" plus `local`.
        for (size_t i = 0; i < b.ItensCatalogo.size(); ++i)
            if (b.ItensCatalogo[i].texto.endsWith(u':' + local))
                return int(i);
        return -1;
    }
};

} // namespace

TEST_F(Nginx, CatalogoLivrosInformacoesEClub)
{
    // The sample catalogue has five items, the third at level 2, and afterwards the info button is
    // visible.
    Faz([&] { b.BaixaCatalogo(); });
    ASSERT_EQ(b.ItensCatalogo.size(), 5u);
    EXPECT_EQ(b.ItensCatalogo[2].nivel, 2);
    EXPECT_EQ(b.ItensCatalogo[1].texto, QStringLiteral("Aventuras para começar"));
    EXPECT_TRUE(b.btInfoVisivel);

    const QString livros = Raiz + QStringLiteral("/assets/biblioteca/vorpek/");
    // Downloading the book makes its folder the game folder and loads its text; a file listed
    // under a subfolder arrives there byte for byte, while "farol.inf" itself is not kept.
    BaixaItem(Item(QStringLiteral("livros/farol/farol")));
    EXPECT_EQ(jogo.vista().Titulo.texto, QStringLiteral("farol "));
    EXPECT_EQ(jogo.dirJogo(), dirProg + QStringLiteral("farol/"));
    EXPECT_EQ(texto.LeLinha(0), QStringLiteral("/@<bkg=000000><abr=fig/abertura.bmp><nrv=694,388>"));
    EXPECT_EQ(Arquivo(QStringLiteral("farol/fig/abertura.bmp")), Bytes(livros + QStringLiteral("livros/farol/fig/abertura.bmp")));
    EXPECT_FALSE(Existe(QStringLiteral("farol/farol.inf")));

    // Every file of the sample folder must arrive unchanged, and every download recorded so far
    // must have ended Ok.
    BaixaItem(Item(QStringLiteral("exemplos/caverna/caverna")));
    EXPECT_EQ(jogo.vista().Titulo.texto, QStringLiteral("caverna "));
    EXPECT_EQ(b.CanalLivros.Legenda, QStringLiteral("Jogo carregado"));
    const QString exemplo = Raiz + QStringLiteral("/assets/exemplos/caverna/");
    for (const QString& nome : QDir(exemplo).entryList(QDir::Files))
        EXPECT_EQ(Arquivo(QStringLiteral("caverna/") + nome), Bytes(exemplo + nome)) << nome.toStdString();
    for (const RegistroBaixa& r : b.Baixas)
        EXPECT_EQ(r.estado, StatusOk) << r.url.toStdString();

    // The info address is the selected item's target plus ".htm", below "vorpek/".
    b.ItemSelecionado = Item(QStringLiteral("livros/farol/farol"));
    b.AlternaInfo();
    EXPECT_EQ(b.EnderecoInfo, campos.Server + QStringLiteral("vorpek/livros/farol/farol.htm"));

    // The club list has five entries; the sheet is first asked for with a wrong password.
    Faz([&] { b.BaixaListaClube(); });
    ASSERT_EQ(b.ListaFotos.size(), 5);
    b.ListaFotosSel = b.ListaFotos.indexOf(QStringLiteral("Guerreiros:guerreiros.bmp"));
    campos.Login = QStringLiteral("leitor");
    campos.Senha = QStringLiteral("errada");
    Faz([&] { b.BaixaFolhaSelecionada(); });
    // A 401 refusal is reported in the club label and leaves guerreiros.bmp empty. With the demo
    // password, the label clears, the sheet shows at 296×138 and its bytes match the sample.
    EXPECT_EQ(b.CanalClube.Legenda, QStringLiteral("Arquivo não foi encontrado no club NORV! o servidor recusou o login "
                                                   "(401): confira o login e a senha do club."));
    EXPECT_EQ(Arquivo(QStringLiteral("guerreiros.bmp")), QByteArray()); // refused: an empty file stays
    campos.Senha = QStringLiteral("quelar");
    Faz([&] { b.BaixaFolhaSelecionada(); });
    EXPECT_EQ(b.CanalClube.Legenda, QString());
    EXPECT_EQ(jogo.folha().size(), QSize(296, 138));
    EXPECT_EQ(Arquivo(QStringLiteral("guerreiros.bmp")),
              Bytes(Raiz + QStringLiteral("/assets/biblioteca/club/editor/guerreiros.bmp")));
}
