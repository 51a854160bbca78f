// The library in the window: the Config panel and the club controls at their places, lights
// and gauges by their pixels, the catalogue outline, the info browser, and clicks that work
// while a download waits.
#include "biblioteca/ServidorTeste.h"
#include "chat/janelas/AbaChat.h"
#include "controles/Controles.h"
#include "controles/Navegador.h"
#include "editor/janelas/AbaEditor.h"
#include "fotos/janelas/AbaFotos.h"
#include "motor/Erro.h"
#include "motor/janelas/AbaJogo.h"
#include "principal/AbaPrincipal.h"
#include "principal/JanelaDeTeste.h"
#include "principal/JanelaPrincipal.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

struct JanelaBiblioteca : ::testing::Test {
    QTemporaryDir dir;
    ServidorTeste servidor;
    std::unique_ptr<JanelaPrincipal> form;
    AbaPrincipal* p = nullptr;
    QStringList erros, caixas;

    void SetUp() override { Abre(); }
    void Abre()
    {
        form = std::make_unique<JanelaPrincipal>(dir.path() + u'/');
        // Whatever the test typed is dropped when it loads another book.
        form->perguntaAlteracoes = [](const QString&) { return JanelaPrincipal::Alteracoes::Descartar; };
        form->relataErro = [this](const QString& t) { erros << t; };
        form->avisaFalha = [this](const QString& t) { caixas << t; };
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        p = form->Principal;
        p->Server->setText(servidor.endereco());
    }
    void Serve(const QByteArray& caminho, const QByteArray& corpo) { servidor.Responde("/" + caminho, ServidorTeste::Ok(corpo)); }
    static void Clica(QWidget* w, QPoint ponto = QPoint(2, 2))
    {
        QTest::mousePress(w, Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(w, Qt::LeftButton, {}, ponto);
    }
    // A click, then the downloads it started, and what follows them, to their end.
    void Pressiona(QWidget* w, QPoint ponto = QPoint(2, 2))
    {
        Clica(w, ponto);
        EXPECT_TRUE(AteOFim(*form));
    }
    // Runs `acao` as a click arriving once the light of the first channel turns lime while
    // the file whose address ends in `arquivo` arrives.
    void QuandoChegar(std::function<void()> acao, const QString& arquivo = {})
    {
        Biblioteca& b = *form->biblioteca;
        auto feito = std::make_shared<bool>(false);
        QObject::connect(&b.CanalLivros, &CanalHttp::mudou, [&b, acao, arquivo, feito] {
            if (b.CanalLivros.Luz == LuzDados && b.Baixas.back().url.endsWith(arquivo) && !std::exchange(*feito, true))
                QTimer::singleShot(0, acao);
        });
    }
    static QColor Cor(QWidget* w, QPoint ponto = {1, 1}) { return w->grab().toImage().pixelColor(ponto); }
    // How many pixels of the gauge's middle row are orange.
    static int Laranjas(QWidget* g)
    {
        const QImage img = g->grab().toImage();
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, 2) == QColor(255, 144, 0);
        return n;
    }
};

} // namespace

TEST_F(JanelaBiblioteca, ControlesNosSeusLugares)
{
    const struct {
        QWidget* w;
        QRect lugar;
    } casos[] = {
        {p->StatusLivros, {219, 23, 128, 12}},
        {p->BotaoInterrompe, {350, 25, 13, 7}},
        {p->LuzLivros, {367, 26, 15, 5}},
        {p->MedidorLivros, {385, 26, 60, 5}},
        {p->ItensCatalogo, {315, 145, 331, 226}},
        {p->btInfo, {670, 157, 32, 20}},
        {form->Fotos()->BotaoClube, {335, 146, 25, 11}},
        {form->Fotos()->LuzClube, {422, 150, 15, 5}},
        {form->Fotos()->MedidorClube, {440, 150, 40, 5}},
        {form->Fotos()->ListaFotos, {0, 0, 291, 221}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.w->geometry(), c.lugar) << c.w->metaObject()->className();
    EXPECT_EQ(form->Fotos()->StatusClube->pos(), QPoint(365, 160));
    EXPECT_EQ(form->Fotos()->RotuloClube->pos(), QPoint(365, 144));
    EXPECT_EQ(form->Fotos()->ListaFotos->parentWidget(), form->Fotos()->Default);
    EXPECT_EQ(p->StatusLivros->text(), QStringLiteral("Status download"));
    EXPECT_EQ(form->Fotos()->StatusClube->text(), QStringLiteral("Status..."));
    EXPECT_FALSE(p->btInfo->isVisible());
    EXPECT_EQ(Cor(p->LuzLivros), QColor(128, 0, 0)); // maroon at rest
    EXPECT_EQ(Cor(form->Fotos()->LuzClube), QColor(128, 0, 0));
    EXPECT_EQ(Cor(p->MedidorLivros, {30, 2}), QColor(128, 64, 0)); // an empty gauge shows its brown ground
}

TEST_F(JanelaBiblioteca, LuzEMedidorDuranteUmCorpoLento)
{
    servidor.Responde("/vorpek/avents.txt", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + QByteArray(25, 'x'), true});
    QColor luz, luzDepoisDeParar;
    int laranjas = -1;
    QString legenda;
    QuandoChegar([&] {
        luz = Cor(p->LuzLivros);
        laranjas = Laranjas(p->MedidorLivros);
        legenda = p->StatusLivros->text();
        Clica(p->BotaoInterrompe); // a click during the download is handled
        luzDepoisDeParar = Cor(p->LuzLivros);
    });
    Pressiona(p->btNorv);
    EXPECT_EQ(luz, QColor(0, 255, 0));
    EXPECT_EQ(laranjas, 15); // a quarter of 60 pixels
    EXPECT_EQ(legenda, QStringLiteral("Download iniciado..."));
    EXPECT_EQ(luzDepoisDeParar, QColor(128, 0, 0));
    EXPECT_EQ(p->StatusLivros->text(), QStringLiteral("Operação abortada!"));
    EXPECT_EQ(Laranjas(p->MedidorLivros), 0);
    EXPECT_EQ(p->ItensCatalogo->topLevelItemCount(), 0);
    EXPECT_EQ(form->jogo->vista().Titulo.texto, QStringLiteral("Click duplo para carregar um jogo! "));
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(JanelaBiblioteca, RodarDuranteODownloadRodaOTextoESegueComOLivro)
{
    Serve("vorpek/avents.txt", "Livros\r\n Um:a/um\r\n");
    Serve("vorpek/a/um.inf", "um.txt\r\nlento.wav\r\nfim.bmp\r\n");
    Serve("vorpek/a/um.txt", "@000\r\nDo servidor\r\n@FIM\r\n");
    servidor.Responde("/vorpek/a/lento.wav", {"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nRIFF", true});
    Serve("vorpek/a/fim.bmp", "BM");
    Pressiona(p->btNorv);
    ASSERT_EQ(p->ItensCatalogo->topLevelItemCount(), 1);
    QTreeWidgetItem* um = p->ItensCatalogo->topLevelItem(0)->child(0);
    EXPECT_EQ(um->text(0), QStringLiteral("Um")); // the title; where it lies is behind it
    EXPECT_EQ(um->toolTip(0), QStringLiteral("a/um"));
    EXPECT_TRUE(p->btInfo->isVisible());

    int paginaAoRodar = -1;
    bool baixandoAoRodar = false;
    QString tituloDuranteODownload;
    QuandoChegar(
        [&] {
            tituloDuranteODownload = p->RotuloTitulo->text();
            baixandoAoRodar = form->jogo->baixandoJogo();
            Clica(p->btRodar);
            paginaAoRodar = form->Caderno->currentIndex();
        },
        QStringLiteral("lento.wav"));
    p->ItensCatalogo->setCurrentItem(um);
    emit p->ItensCatalogo->itemDoubleClicked(um, 0);
    ASSERT_TRUE(AteOFim(*form));
    EXPECT_EQ(tituloDuranteODownload, QStringLiteral("Aguarde o final do download!!! "));
    EXPECT_TRUE(baixandoAoRodar);
    EXPECT_EQ(paginaAoRodar, 0); // the downloaded text ran at once
    EXPECT_EQ(form->biblioteca->Baixas[3].estado, StatusErro);
    EXPECT_EQ(form->biblioteca->Baixas[4].estado, StatusOk); // the list went on
    EXPECT_EQ(p->RotuloTitulo->text(), QStringLiteral("um "));
    EXPECT_EQ(p->StatusLivros->text(), QStringLiteral("Jogo carregado"));
    EXPECT_FALSE(form->jogo->baixandoJogo());
}

TEST_F(JanelaBiblioteca, UmCliqueDuranteUmDownloadEntraEOFimVemDepoisDoQueEsperava)
{
    servidor.Responde("/lento.txt", {"HTTP/1.1 200 OK\r\n\r\nabc", true});
    QTcpSocket* segurado = nullptr;
    servidor.aoSegurar = [&](QTcpSocket* s) { segurado = s; };
    bool dentroDaEspera = false, lutaDentroDoOutro = false;
    QStringList ordem;
    QuandoChegar([&] {
        form->Protege([&] {
            dentroDaEspera = true;
            // A handler that runs inside still keeps others out while it works: the one asked
            // for then waits for it, and runs after; so does the download's end, asked for later.
            form->Protege([&] { ordem << QStringLiteral("luta"); });
            lutaDentroDoOutro = !ordem.isEmpty();
            ServidorTeste::Fecha(segurado);
        });
    });
    QString estado;
    form->Protege([&] {
        form->biblioteca->BaixaArquivo(form->DirProg, servidor.endereco(), "lento.txt", [&](const QString& e) {
            estado = e;
            ordem << QStringLiteral("fim");
        });
    });
    EXPECT_TRUE(form->biblioteca->CanalLivros.Ocupado()); // the handler returned before the download ended
    ASSERT_TRUE(AteOFim(*form));
    EXPECT_EQ(estado, StatusOk);
    EXPECT_TRUE(dentroDaEspera);
    EXPECT_FALSE(lutaDentroDoOutro);
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("luta"), QStringLiteral("fim")}));
    bool depois = false;
    form->Protege([&] { depois = true; });
    EXPECT_TRUE(depois);
}

// The window handles another click (a page change) while a loopback server holds the catalogue's
// answer: the click that asked for it has returned, and its end comes after, as a handler of its
// own. No loop waits inside a handler: the order of what happened says so, no clock.
TEST_F(JanelaBiblioteca, JanelaRespondeDuranteUmDownload)
{
    servidor.Responde("/vorpek/avents.txt", {"HTTP/1.1 200 OK\r\n\r\nLivros\r\n Um:a/um\r\n", true});
    QTcpSocket* segurado = nullptr;
    servidor.aoSegurar = [&](QTcpSocket* s) { segurado = s; };
    QStringList ordem;
    QObject::connect(form->Caderno, &QStackedWidget::currentChanged, [&](int i) {
        if (i == int(Aba::Ebook) && !ordem.contains(QStringLiteral("pagina")))
            ordem << QStringLiteral("pagina");
    });
    QObject::connect(&form->biblioteca->CanalLivros, &CanalHttp::terminou, [&] { ordem << QStringLiteral("fim"); });
    Clica(p->btNorv);
    ordem << QStringLiteral("clique voltou");
    ASSERT_TRUE(AteQue([&] { return segurado != nullptr; })); // the server holds the answer
    Clica(form->btInstr);
    EXPECT_EQ(form->Caderno->currentIndex(), int(Aba::Ebook)); // handled at once
    ServidorTeste::Fecha(segurado);
    ASSERT_TRUE(AteOFim(*form));
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("clique voltou"), QStringLiteral("pagina"), QStringLiteral("fim")}));
    EXPECT_EQ(form->biblioteca->ItensCatalogo.size(), 2u);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(JanelaBiblioteca, CatalogoComSaltoMostraOErro)
{
    Serve("vorpek/avents.txt", "Livros\r\n Um:a/um\r\n   Fundo:a/b\r\n");
    Pressiona(p->btNorv);
    EXPECT_EQ(erros, QStringList{QStringLiteral("File load error")});
    ASSERT_EQ(p->ItensCatalogo->topLevelItemCount(), 1);
    EXPECT_EQ(p->ItensCatalogo->topLevelItem(0)->childCount(), 1);
    EXPECT_FALSE(p->btInfo->isVisible());
    Pressiona(p->ItensCatalogo->viewport(), p->ItensCatalogo->visualItemRect(p->ItensCatalogo->topLevelItem(0)).center());
    EXPECT_EQ(p->RotuloTitulo->text(), QStringLiteral("Click duplo para carregar um jogo! "));
}

TEST_F(JanelaBiblioteca, BotaoDeInformacoesMostraEEscondeWeb3)
{
    Serve("vorpek/avents.txt", "Livros\r\n Um:a/um\r\n");
    Serve("vorpek/a/um.htm", "<html><body>Um livro</body></html>");
    p->Server->setText(servidor.endereco().chopped(1));
    Pressiona(p->btNorv);
    EXPECT_EQ(p->Server->text(), servidor.endereco()); // the box shows the corrected address
    EXPECT_EQ(p->NavegadorInfo, nullptr);
    p->ItensCatalogo->setCurrentItem(p->ItensCatalogo->topLevelItem(0)->child(0));
    emit p->ItensCatalogo->itemClicked(p->ItensCatalogo->currentItem(), 0);
    Pressiona(p->btInfo);
    ASSERT_NE(p->NavegadorInfo, nullptr);
    EXPECT_EQ(p->NavegadorInfo->geometry(), QRect(312, 134, 344, 246));
    QSignalSpy carregou(p->NavegadorInfo, &Navegador::terminou);
    ASSERT_TRUE(carregou.wait(20000)); // a safety net: the page comes from the loopback server
    EXPECT_EQ(p->NavegadorInfo->Endereco(),
              QUrl(QStringLiteral("http://") + servidor.endereco() + QStringLiteral("vorpek/a/um.htm")));
    EXPECT_TRUE(servidor.pedidos.last().startsWith("GET /vorpek/a/um.htm"));
    Pressiona(p->btInfo);
    EXPECT_EQ(p->NavegadorInfo->y(), 1000);
}

TEST_F(JanelaBiblioteca, ClubNaPaginaDeFotos)
{
    QImage folha(74, 46, QImage::Format_RGB32);
    folha.fill(Qt::blue);
    ASSERT_TRUE(folha.save(dir.filePath(QStringLiteral("modelo.bmp")), "BMP"));
    QFile f(dir.filePath(QStringLiteral("modelo.bmp")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Serve("editor/fotos.txt", "Folhas\r\nAzul:azul.bmp\r\n");
    Serve("club/editor/azul.bmp", f.readAll());
    form->Editor()->Texto->setPlainText(QStringLiteral("@000\n@FIM"));
    Pressiona(form->btGraf);
    AbaFotos* fotos = form->Fotos();
    Pressiona(fotos->BotaoClube);
    ASSERT_EQ(fotos->ListaFotos->count(), 2);
    EXPECT_EQ(fotos->StatusClube->text(), QString());
    QListWidgetItem* azul = fotos->ListaFotos->item(1);
    fotos->ListaFotos->setCurrentItem(azul);
    emit fotos->ListaFotos->itemDoubleClicked(azul);
    EXPECT_EQ(fotos->StatusClube->text(), QStringLiteral("Falta login do club NORV!"));
    p->Login->setText(QStringLiteral("ana"));
    p->Senha->setText(QStringLiteral("abc"));
    emit fotos->ListaFotos->itemDoubleClicked(azul);
    ASSERT_TRUE(AteOFim(*form));
    EXPECT_EQ(fotos->StatusClube->text(), QString());
    EXPECT_EQ(fotos->FolhaFotos->size(), QSize(74, 46));
    EXPECT_EQ(fotos->FolhaFotos->grab().toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(p->StatusLivros->text(), QStringLiteral("Status download")); // the first channel's label is its own
}

TEST_F(JanelaBiblioteca, TituloSenhaNickEEndereco)
{
    // The title line: white italic text on slate.
    form->jogo->MostraNoTitulo(QStringLiteral("x "));
    form->Redesenha();
    EXPECT_EQ(Cor(p->RotuloTitulo, {5, 8}), QColor(82, 97, 114));
    EXPECT_TRUE(p->RotuloTitulo->font().italic());
    // The password box shows "*"; Enter in the login goes on to it.
    p->Senha->setText(QStringLiteral("abc"));
    EXPECT_EQ(p->Senha->displayText(), QStringLiteral("***"));
    p->Login->setFocus();
    QTest::keyClick(p->Login, Qt::Key_Return);
    EXPECT_TRUE(p->Senha->hasFocus());
    // The maker's address is no drag surface.
    QLabel* label15 = nullptr;
    for (QLabel* l : form->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("www.quelar.com.br"))
            label15 = l;
    ASSERT_NE(label15, nullptr);
    const QPoint antes = form->pos();
    QTest::mousePress(label15, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(label15, QPoint(25, 15));
    QTest::mouseRelease(label15, Qt::LeftButton, {}, QPoint(25, 15));
    EXPECT_EQ(form->pos(), antes);
    // The application's name where the desktop shows it.
    JanelaPrincipal::TituloDaAplicacao();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Quelar"));
    EXPECT_EQ(form->windowIconText(), QStringLiteral("Quelar"));
}

TEST_F(JanelaBiblioteca, NickLongoDoArquivoFicaInteiro)
{
    form.reset();
    QFile ini(dir.filePath(QStringLiteral("vorpek.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("srv/\r\n\r\n80\r\nNomeComQuatorze\r\n\r\n\r\n");
    ini.close();
    Abre();
    QLineEdit* nick = form->Workshop()->Nick;
    EXPECT_EQ(nick->text(), QStringLiteral("NomeComQuatorze"));
    EXPECT_EQ(form->Campos.Nick, QStringLiteral("NomeComQuatorze"));
    nick->setFocus();
    QTest::keyClick(nick, Qt::Key_End);
    QTest::keyClicks(nick, QStringLiteral("x")); // typing cannot make it longer
    EXPECT_EQ(nick->text(), QStringLiteral("NomeComQuatorze"));
    QTest::keyClick(nick, Qt::Key_Backspace); // but it can be shortened
    EXPECT_EQ(nick->text(), QStringLiteral("NomeComQuatorz"));
    nick->clear();
    QTest::keyClicks(nick, QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(nick->text(), QStringLiteral("abcdefghijkl"));
}

TEST_F(JanelaBiblioteca, SelecaoPeloTecladoValeComoPeloClique)
{
    Serve("vorpek/avents.txt", "Livros\r\n Um:a/um\r\n Dois:a/dois\r\n");
    Pressiona(p->btNorv);
    QTreeWidgetItem* um = p->ItensCatalogo->topLevelItem(0)->child(0);
    Pressiona(p->ItensCatalogo->viewport(), p->ItensCatalogo->visualItemRect(um).center());
    ASSERT_EQ(p->ItensCatalogo->currentItem(), um);
    p->ItensCatalogo->setFocus();
    QTest::keyClick(p->ItensCatalogo, Qt::Key_Down);
    ASSERT_EQ(p->ItensCatalogo->currentItem()->text(0), QStringLiteral("Dois"));
    Pressiona(p->btInfo);
    EXPECT_EQ(form->biblioteca->EnderecoInfo, servidor.endereco() + QStringLiteral("vorpek/a/dois.htm"));
}
