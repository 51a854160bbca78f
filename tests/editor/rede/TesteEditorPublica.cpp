// "Publicar" and "Retirar" on the editor page against a loopback server: the link with its copy
// button, the gauge full once the server has the whole book, the server's reasons in the list
// with the lines they name, and a book with errors kept home.
#include "AbaEditorSolta.h"
#include "arquivos/Configuracao.h"
#include "biblioteca/EsperaRede.h"
#include "controles/Controles.h"
#include "editor/janelas/AbaEditor.h"
#include "editor/janelas/DialogoPublica.h"
#include "editor/janelas/RevisaoAoVivo.h"
#include "motor/ArquivoLivro.h"
#include "publicacao/EnvioLivro.h"
#include "publicacao/LeitorPacote.h"
#include "publicacao/ServidorPublicar.h"
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <random>

namespace {

// Each test gets a book "ilha" in a temp folder, with one large picture, and an editor wired to a
// loopback server. The test sets how the server answers through responde and reads the requests it
// got from pedidos.
struct EditorPublica : ::testing::Test, AbaEditorSolta {
    QTemporaryDir dir;
    QString arquivo;
    Configuracao campos;
    // envio is built from campos, and members are built in declaration order, so campos must stay
    // above it.
    EnvioLivro envio{campos};
    ServidorPublicar servidor;

    void SetUp() override
    {
        // The book lives in its own folder "ilha", beside a "fig" subfolder that is made first so
        // the picture can be saved there.
        arquivo = dir.filePath(QStringLiteral("ilha/ilha.txt"));
        QDir().mkpath(dir.filePath(QStringLiteral("ilha/fig")));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "/*<aln=e>\r\n@000\r\n/*<fnd=fig/mar.bmp>\r\nTexto.\r\n/Fim :999\r\n\r\n@999\r\nFim.\r\n/Voltar :0\r\n\r\n@FIM\r\n");
        f.close();
        // A large picture that hardly compresses, so the request takes many pieces.
        QImage mar(1024, 1024, QImage::Format_RGB888);
        // A fixed seed gives the same noise on every run.
        std::mt19937 ruido(22);
        for (int y = 0; y < mar.height(); ++y) {
            uchar* linha = mar.scanLine(y);
            // bytesPerLine counts the padding bytes too. At 1024 × 3 = 3072 there are none.
            for (int i = 0; i < mar.bytesPerLine(); ++i)
                linha[i] = uchar(ruido());
        }
        ASSERT_TRUE(mar.save(dir.filePath(QStringLiteral("ilha/fig/mar.bmp")), "BMP"));
        // The book is loaded into the page's own document, which is the one the editor shows and
        // publishes.
        ASSERT_TRUE(CarregaLivro(arquivo, *documento));
        // The publishing goes to the loopback server, with the login and password set in the
        // fields that envio was built from.
        campos.Server = servidor.endereco();
        campos.Login = QStringLiteral("ana");
        campos.Senha = QStringLiteral("segredo");
        ed.resize(780, 425);
        ed.RotuloPasta->setText(dir.filePath(QStringLiteral("ilha")) + QDir::separator());
        // The editor uses the fixture's envio, so AteOFim(envio) waits on the same transfer that
        // the buttons start.
        ed.envio = &envio;
        ed.arquivoDoLivro = [this] { return arquivo; };
        ed.show();
    }
    // Whether the gauge is drawn filled at its right end.
    bool MedidorCheio() const
    {
        const QImage img = ed.MedidorEnvio->grab().toImage();
        // The gauge is read from a grab of the widget, as one pixel in the last column at row 2
        // compared with a fixed colour.
        return img.pixelColor(img.width() - 1, 2) == QColor(255, 144, 0);
    }
};

} // namespace

TEST_F(EditorPublica, PublicarMostraOLinkQueOBotaoCopiaEOMedidorSegueOEnvio)
{
    bool cheioNoServidor = false;
    // The reply handler runs once the server has read the whole request. Reading the gauge here
    // shows whether the gauge was full before any answer came back.
    servidor.responde = [this, &cheioNoServidor](const ServidorPublicar::Pedido&) {
        cheioNoServidor = MedidorCheio(); // the server has it all: so has the gauge
        return ServidorPublicar::Com("201 Created", "http://127.0.0.1/ler/livros/ilha/ilha");
    };
    // Counts publicacaoMudou: one for the publishing and one more for the withdrawal. The failing
    // book in the last test gives none.
    QSignalSpy mudou(&ed, &AbaEditor::publicacaoMudou);
    QTest::mouseClick(ed.btPublicar, Qt::LeftButton);
    // ASSERT_TRUE ends the test if AteOFim returns false, so later checks never run on a transfer
    // still in progress.
    ASSERT_TRUE(AteOFim(envio));
    ASSERT_EQ(servidor.pedidos.size(), 1);
    EXPECT_GT(servidor.pedidos[0].corpo.size(), 3000000);
    EXPECT_TRUE(cheioNoServidor);
    // Once the answer is in, the gauge is drawn at rest again.
    EXPECT_FALSE(MedidorCheio()); // back to rest
    EXPECT_TRUE(ed.PainelProblemas->isVisible());
    EXPECT_EQ(ed.ResumoProblemas->text(), QStringLiteral("Publicado: o link do leitor"));
    EXPECT_TRUE(ed.LinkPublicado->isVisible());
    EXPECT_EQ(ed.LinkPublicado->text(), QStringLiteral("http://127.0.0.1/ler/livros/ilha/ilha"));
    // The copy button puts exactly the link text on the system clipboard.
    QTest::mouseClick(ed.btCopiarLink, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("http://127.0.0.1/ler/livros/ilha/ilha"));
    EXPECT_EQ(mudou.count(), 1);
    EXPECT_TRUE(ed.btPublicar->isEnabled());

    // The withdrawal gets an empty 204 answer, which is enough for the editor to report success.
    servidor.responde = [](const ServidorPublicar::Pedido&) { return ServidorPublicar::Com("204 No Content", ""); };
    QTest::mouseClick(ed.btRetirar, Qt::LeftButton);
    ASSERT_TRUE(AteOFim(envio));
    // The withdrawal uses the same path as the publishing, "/ler/_publicar/ilha", with DELETE
    // instead of PUT.
    EXPECT_EQ(servidor.pedidos.last().Linha(), "DELETE /ler/_publicar/ilha HTTP/1.0");
    EXPECT_EQ(ed.ResumoProblemas->text(), QStringLiteral("Livro retirado do servidor."));
    // Withdrawing hides both the link and its copy button.
    EXPECT_FALSE(ed.LinkPublicado->isVisible());
    EXPECT_FALSE(ed.btCopiarLink->isVisible());
    EXPECT_EQ(mudou.count(), 2);
}

// The live check's result that comes in after a publishing leaves its report on show, until the
// author changes the text.
TEST_F(EditorPublica, RelatoDoEnvioFicaAteOTextoMudar)
{
    servidor.responde = [](const ServidorPublicar::Pedido&) {
        return ServidorPublicar::Com("201 Created", "http://127.0.0.1/ler/livros/ilha/ilha");
    };
    QTest::mouseClick(ed.btPublicar, Qt::LeftButton);
    ASSERT_TRUE(AteOFim(envio));
    ASSERT_EQ(ed.ResumoProblemas->text(), QStringLiteral("Publicado: o link do leitor"));
    // revisado fires once for each finished live check, and the waits below count on it.
    QSignalSpy revisado(ed.Revisao, &RevisaoAoVivo::revisado);
    // The check is started by hand, and its result arrives through the signal rather than at once.
    ed.Revisao->Revisa();
    ASSERT_TRUE(AteQue([&] { return revisado.count() == 1; }));
    // The text has not changed since the publishing, so the report survives the check's result.
    EXPECT_EQ(ed.ResumoProblemas->text(), QStringLiteral("Publicado: o link do leitor"));
    EXPECT_TRUE(ed.LinkPublicado->isVisible());

    ed.Texto->moveCursor(QTextCursor::End);
    // A newline at the end changes the text, so the next check's result replaces the publishing
    // report.
    ed.Texto->insertPlainText(QStringLiteral("\n"));
    ed.Revisao->Revisa();
    ASSERT_TRUE(AteQue([&] { return revisado.count() == 2; }));
    EXPECT_NE(ed.ResumoProblemas->text(), QStringLiteral("Publicado: o link do leitor"));
}

TEST_F(EditorPublica, RecusaDoServidorNaListaComAsLinhas)
{
    servidor.responde = [](const ServidorPublicar::Pedido&) {
        // A 422 body: its first line becomes the summary, and each later line becomes one item in
        // the list.
        return ServidorPublicar::Com("422 X", "O livro tem erros:\nilha.txt:5: erro: a escolha leva à página 7\nsem linha");
    };
    QTest::mouseClick(ed.btPublicar, Qt::LeftButton);
    ASSERT_TRUE(AteOFim(envio));
    EXPECT_EQ(ed.ResumoProblemas->text(), QStringLiteral("O livro tem erros:"));
    ASSERT_EQ(ed.Problemas->count(), 2);
    QListWidgetItem* linha5 = ed.Problemas->item(0);
    EXPECT_EQ(linha5->text(), QStringLiteral("ilha.txt:5: erro: a escolha leva à página 7"));
    EXPECT_EQ(ed.Problemas->item(1)->text(), QStringLiteral("sem linha"));
    EXPECT_FALSE(ed.LinkPublicado->isVisible());
    ed.VaiParaLinha(0);
    QTest::mouseClick(ed.Problemas->viewport(), Qt::LeftButton, {}, ed.Problemas->visualItemRect(linha5).center());
    // "ilha.txt:5" leads to block 4, because blocks are counted from 0.
    EXPECT_EQ(ed.Texto->textCursor().blockNumber(), 4);

    // A wrong login: the reason alone.
    servidor.responde = [](const ServidorPublicar::Pedido&) { return ServidorPublicar::Com("401 X", ""); };
    // A 401 with an empty body gives a fixed sentence as the summary, and the two items left from
    // the 422 are cleared.
    QTest::mouseClick(ed.btPublicar, Qt::LeftButton);
    ASSERT_TRUE(AteOFim(envio));
    EXPECT_EQ(ed.ResumoProblemas->text(),
              QStringLiteral("O servidor recusou o login e a senha: confira o login e a senha do club."));
    EXPECT_EQ(ed.Problemas->count(), 0);
}

TEST_F(EditorPublica, LivroComErroFicaEmCasaComOErroNaLinha)
{
    // With the picture gone, the local check fails before anything is sent. No request reaches the
    // server and publicacaoMudou does not fire.
    QFile::remove(dir.filePath(QStringLiteral("ilha/fig/mar.bmp")));
    QSignalSpy mudou(&ed, &AbaEditor::publicacaoMudou);
    QTest::mouseClick(ed.btPublicar, Qt::LeftButton);
    ASSERT_TRUE(AteOFim(envio));
    EXPECT_TRUE(servidor.pedidos.isEmpty());
    EXPECT_EQ(ed.ResumoProblemas->text(), QStringLiteral("O livro tem erros: nada foi enviado."));
    ASSERT_EQ(ed.Problemas->count(), 1);
    // The local error names only the line, 3, where the server's errors name the file too.
    EXPECT_EQ(ed.Problemas->item(0)->text(), QStringLiteral("3: erro: a figura \"fig/mar.bmp\" não está na pasta do livro"));
    EXPECT_EQ(mudou.count(), 0);
}

// "Publicar…" asks the title, description, group and cover, filled from the last publishing of the
// book (kept beside it): a field past its bound keeps "Publicar" off and says why, "Cancelar"
// sends nothing, and the fields travel in the package and the group in the address.
TEST_F(EditorPublica, PublicarPerguntaOsDadosELembraDeles)
{
    servidor.responde = [](const ServidorPublicar::Pedido&) {
        return ServidorPublicar::Com("201 Created", "http://127.0.0.1/ler/livros/ilha/ilha");
    };
    std::vector<DadosPublicacao> lembrados;
    bool publica = false;
    // perguntaPublicacao takes the place of the dialog. It receives the data remembered from the
    // last publishing and the book's pictures, and a nullopt return cancels the publishing.
    ed.perguntaPublicacao = [&](const DadosPublicacao& antes, const QStringList& figuras) -> std::optional<DadosPublicacao> {
        lembrados.push_back(antes);
        EXPECT_EQ(figuras, QStringList{QStringLiteral("fig/mar.bmp")});
        DialogoPublica dialogo(antes, figuras, &ed);
        EXPECT_EQ(dialogo.Capa->count(), 2); // the opening picture first
        // 101 characters is one past the 100-character bound, so "Publicar" turns off and Situacao
        // says why.
        dialogo.Titulo->setText(QString(101, u'a'));
        EXPECT_FALSE(dialogo.Publicar->isEnabled());
        EXPECT_EQ(dialogo.Situacao->text(), QStringLiteral("O título do livro passa de 100 caracteres: encurte-o."));
        // On the first click publica is false, so the publishing is cancelled and no request is
        // sent.
        if (!publica)
            return std::nullopt;
        dialogo.Titulo->setText(QStringLiteral("A Ilha"));
        dialogo.Descricao->setPlainText(QStringLiteral("Uma ilha <b>pequena</b>."));
        dialogo.Grupo->setText(QStringLiteral("Contos"));
        // Index 1 must give "fig/mar.bmp", the cover that esperados holds.
        dialogo.Capa->setCurrentIndex(1);
        EXPECT_TRUE(dialogo.Publicar->isEnabled());
        EXPECT_TRUE(dialogo.Situacao->text().isEmpty());
        return dialogo.Dados();
    };
    QTest::mouseClick(ed.btPublicar, Qt::LeftButton);
    ASSERT_TRUE(AteOFim(envio));
    EXPECT_TRUE(servidor.pedidos.isEmpty());

    publica = true;
    QTest::mouseClick(ed.btPublicar, Qt::LeftButton);
    ASSERT_TRUE(AteOFim(envio));
    EXPECT_EQ(ed.ResumoProblemas->text(), QStringLiteral("Publicado: o link do leitor"));
    ASSERT_EQ(servidor.pedidos.size(), 1);
    // The group travels in the query string of the PUT. The other fields travel in the package.
    EXPECT_EQ(servidor.pedidos[0].Linha(), "PUT /ler/_publicar/ilha?grupo=Contos HTTP/1.0");
    const DadosPublicacao esperados{QStringLiteral("A Ilha"), QStringLiteral("Uma ilha <b>pequena</b>."),
                                    QStringLiteral("Contos"), QStringLiteral("fig/mar.bmp")};
    // The package is read back to find "ilha.pub", which holds the data as sent.
    const PacoteLido pacote = LePacote(servidor.pedidos[0].corpo);
    const auto pub = std::find_if(pacote.arquivos.begin(), pacote.arquivos.end(),
                                  [](const ArquivoDoPacote& a) { return a.nome == QStringLiteral("ilha.pub"); });
    ASSERT_NE(pub, pacote.arquivos.end());
    EXPECT_EQ(LeDadosPublicacao(pub->bytes).dados, esperados);

    // The next publishing of the book starts from what went last.
    QTest::mouseClick(ed.btPublicar, Qt::LeftButton);
    ASSERT_TRUE(AteOFim(envio));
    // Three questions were asked: the cancelled one, the publishing, and this one.
    ASSERT_EQ(lembrados.size(), 3u);
    // Nothing had been published before the first question, so it started from empty data.
    EXPECT_EQ(lembrados[0], DadosPublicacao{});
    EXPECT_EQ(lembrados[2], esperados);
    // The data is also read back from its file beside the book, so it would survive a restart.
    EXPECT_EQ(DadosLembrados(arquivo), esperados);
}
