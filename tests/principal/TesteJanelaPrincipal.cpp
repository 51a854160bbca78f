// The main window: outline, dragging, navigation, settings, book folders, the editor page
// and the e-book index, driven with simulated presses, moves, releases and keys.
#include "AcessoDeTeste.h"
#include "arte/Cores.h"
#include "arte/Padroes.h"
#include "arte/Pele.h"
#include "biblioteca/janelas/AbaEbook.h"
#include "chat/Rede.h"
#include "chat/SalaChat.h"
#include "chat/janelas/AbaChat.h"
#include "controles/Controles.h"
#include "controles/Navegador.h"
#include "controles/TextosCortados.h"
#include "editor/janelas/AbaEditor.h"
#include "editor/janelas/DialogoRenumera.h"
#include "editor/janelas/JanelaTexto.h"
#include "editor/janelas/JanelaVersoes.h"
#include "editor/janelas/PainelBusca.h"
#include "fotos/janelas/AbaFotos.h"
#include "motor/Erro.h"
#include "motor/janelas/AbaJogo.h"
#include "motor/janelas/JanelaSalvos.h"
#include "motor/janelas/JanelaVariaveis.h"
#include "principal/AbaPrincipal.h"
#include "principal/JanelaPrincipal.h"
#include "publicacao/ZipDeTeste.h"
#include <QApplication>
#include <QBitmap>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

struct Janela : ::testing::Test {
    QTemporaryDir dir;
    QString DirProg() const { return dir.path() + QLatin1Char('/'); }
    std::unique_ptr<JanelaPrincipal> form;
    QStringList erros;
    // The questions asked, and the answers the person gives.
    QStringList perguntas, sugestoes, avisos, caixas;
    JanelaPrincipal::Alteracoes resposta = JanelaPrincipal::Alteracoes::Cancelar;
    QString gravarComo;
    bool confirmado = false;

    // A new book run and its opening picture clicked: the game page on page 0.
    AbaJogo* ComecaLivroNovo()
    {
        Abre();
        Pressiona(form->Principal->btNovo);
        Pressiona(form->Principal->btRodar);
        Clica(form->Abertura()->Aber, QPoint(5, 5));
        return form->AbaDoJogo();
    }
    // "livros/dragao.txt" holding `bytes`, and the window open, choosing it when asked to load.
    void AbreComDragao(const QByteArray& bytes = "@000\r\nOi\r\n@FIM\r\n")
    {
        QDir(dir.path()).mkdir(QStringLiteral("livros"));
        Escreve(QStringLiteral("livros/dragao.txt"), bytes);
        Abre();
        form->escolheLivro = [this] { return dir.filePath(QStringLiteral("livros/dragao.txt")); };
    }

    void Abre()
    {
        form = std::make_unique<JanelaPrincipal>(DirProg());
        form->relataErro = [this](const QString& t) { erros << t; };
        form->perguntaAlteracoes = [this](const QString& livro) {
            perguntas << livro;
            return resposta;
        };
        form->escolheArquivoGravar = [this](const QString& sugestao) {
            sugestoes << sugestao;
            return gravarComo;
        };
        form->confirma = [this](const QString& pergunta) {
            perguntas << pergunta;
            return confirmado;
        };
        form->avisa = [this](const QString& aviso) { avisos << aviso; };
        form->avisaFalha = [this](const QString& t) { caixas << t; };
        form->copias = CopiaDeSeguranca(dir.filePath(QStringLiteral("dados/recuperacao")));
        form->versoes = Versoes(dir.filePath(QStringLiteral("dados/versoes")));
        // The Workshop page connects to the chat: never to the network from a test.
        form->chat->Host = QStringLiteral("127.0.0.1");
        form->chat->Porta = PortaFechada();
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void Escreve(const QString& nome, const QByteArray& bytes)
    {
        QFile f(dir.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    void PoeTexto(const QString& texto) { form->Editor()->Texto->setPlainText(texto); }
    int Pagina() const { return form->Caderno->currentIndex(); }
    QString Titulo() const { return form->Principal->RotuloTitulo->text(); }
    static void Pressiona(QWidget* w, QPoint p = QPoint(2, 2)) { QTest::mousePress(w, Qt::LeftButton, {}, p); }
    static void Clica(QWidget* w, QPoint p = QPoint(2, 2)) { QTest::mouseClick(w, Qt::LeftButton, {}, p); }
};

// A display without a window manager: the window is shown but never activated.
struct SemAtivacao : QObject {
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::WindowActivate; }
};

} // namespace

TEST_F(Janela, RegiaoDaPeleCortaOMagentaEMantemOResto)
{
    Abre();
    const QRegion contorno = form->mask();
    EXPECT_FALSE(contorno.contains(QPoint(789, 0))); // the corner beside the tab
    EXPECT_FALSE(contorno.contains(QPoint(0, 240))); // the one-pixel frame
    EXPECT_TRUE(contorno.contains(QPoint(400, 300)));
    // Every pixel but the magenta ones, no more and no less (the bitmap's set pixels are those of
    // the colour given).
    const QImage pele = PeleJanela();
    const QRegion magenta(QBitmap::fromImage(pele.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskOutColor)));
    EXPECT_TRUE((contorno ^ (QRegion(pele.rect()) - magenta)).isEmpty());
    EXPECT_EQ(form->size(), QSize(790, 483));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Editor de Quelar"));
    // The skin gives the page colour at its pixel (6, 5).
    EXPECT_EQ(form->jogo->corAba(), 0xB5A294u);
}

TEST_F(Janela, ArrastarPeloLogoMoveAJanelaAteSoltar)
{
    Abre();
    const QPoint antes = form->pos();
    QTest::mousePress(form->LogoDaBarra, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(form->LogoDaBarra, QPoint(15, 12));
    EXPECT_EQ(form->pos(), antes + QPoint(10, 7));
    QTest::mouseRelease(form->LogoDaBarra, Qt::LeftButton, {}, QPoint(15, 12));
    const QPoint depois = form->pos();
    QTest::mouseMove(form->LogoDaBarra, QPoint(30, 30));
    EXPECT_EQ(form->pos(), depois);
}

TEST_F(Janela, NavegacaoPelosBotoesDaBarra)
{
    Abre();
    EXPECT_EQ(Pagina(), 4);
    // Only the main page is made with the window; every other keeps its place with an empty page.
    for (int i = 0; i < form->Caderno->count(); ++i) {
        const QWidget* pagina = form->Caderno->widget(i);
        EXPECT_EQ(i == 4, typeid(*pagina) != typeid(QWidget)) << i;
    }
    Pressiona(form->btGraf);
    EXPECT_EQ(Pagina(), 4);
    EXPECT_EQ(Titulo(), QStringLiteral("Não há jogo em edição!!! "));
    PoeTexto(QStringLiteral("qualquer coisa"));
    Pressiona(form->btGraf);
    EXPECT_EQ(Pagina(), 6);
    EXPECT_EQ(form->Caderno->currentWidget(), form->Fotos());
    EXPECT_EQ(form->Caderno->count(), 8);

    AcessoDeTeste::corCaderno(*form->jogo) = 0x0000FF; // a book painted the notebook red
    Pressiona(form->btWork);
    EXPECT_EQ(Pagina(), 7);
    EXPECT_EQ(form->jogo->corCaderno(), 0x0000FFu);
    Pressiona(form->btPrinc);
    EXPECT_EQ(Pagina(), 4);
    EXPECT_EQ(form->jogo->corCaderno(), form->jogo->corAba());
    Pressiona(form->btInstr);
    EXPECT_EQ(Pagina(), 3);
    // Each page made on its first use takes its own place.
    const std::pair<Aba, QWidget*> paginas[] = {{Aba::Abertura, form->Abertura()}, {Aba::Jogo, form->AbaDoJogo()},
                                                {Aba::Ebook, form->Ebook()},       {Aba::Edicao, form->Editor()},
                                                {Aba::Fotos, form->Fotos()},       {Aba::Workshop, form->Workshop()}};
    for (const auto& [aba, pagina] : paginas)
        EXPECT_EQ(form->Caderno->indexOf(pagina), int(aba));
    EXPECT_EQ(form->Caderno->count(), 8);
}

// The editor's font size is kept in the settings file as the author sets it, and the next
// window starts with it.
TEST_F(Janela, CtrlMaisNoEditorGravaOTamanhoDaFonte)
{
    Abre();
    AbaEditor* ed = form->Editor();
    EXPECT_EQ(ed->Texto->TamanhoFonte(), FonteEditorPadrao);
    QTest::keyClick(ed->Texto, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(ed->Texto, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(ed->Texto->TamanhoFonte(), FonteEditorPadrao + 2);
    Configuracao gravada;
    CarregaConfiguracao(DirProg() + NomeConfiguracao, gravada);
    EXPECT_EQ(gravada.FonteEditor, FonteEditorPadrao + 2);

    form.reset();
    Abre();
    EXPECT_EQ(form->Editor()->Texto->TamanhoFonte(), FonteEditorPadrao + 2);
    QTest::keyClick(form->Editor()->Texto, Qt::Key_0, Qt::ControlModifier);
    Configuracao depois;
    CarregaConfiguracao(DirProg() + NomeConfiguracao, depois);
    EXPECT_EQ(depois.FonteEditor, FonteEditorPadrao);
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(Janela, EditorRecusaTextoVazioOuForaDoPadrao)
{
    Abre();
    const struct {
        const char* texto;
        int pagina;
        const char* titulo;
    } casos[] = {
        {"", 4, "Não há texto para edição!!! "},
        {"@000\n@FIM\nx\ny\nz", 4, "Texto não é padrão VORPEK!!! "},
        {"@000\n@fim", 4, "Texto não é padrão VORPEK!!! "},
        {"@000\n@FIM\n", 5, "JOGO "},
    };
    for (const auto& c : casos) {
        form->jogo->MostraNoTitulo(QStringLiteral("JOGO "));
        form->Redesenha();
        PoeTexto(QString::fromUtf8(c.texto));
        Pressiona(form->btEdic);
        EXPECT_EQ(Pagina(), c.pagina) << c.texto;
        EXPECT_EQ(Titulo(), QString::fromUtf8(c.titulo)) << c.texto;
    }
}

TEST_F(Janela, ConfiguracaoLidaNaCriacaoEGravadaAoFechar)
{
    Escreve(QStringLiteral("vorpek.ini"), "srv.exemplo/\r\nproxy\r\n3128\r\nNina\r\n");
    Abre();
    EXPECT_EQ(form->Principal->Server->text(), QStringLiteral("srv.exemplo/"));
    EXPECT_EQ(form->Principal->PrPort->text(), QStringLiteral("3128"));
    EXPECT_EQ(form->Workshop()->Nick->text(), QStringLiteral("Nina"));
    EXPECT_EQ(form->Principal->Login->text(), QString());
    QTest::keyClicks(form->Principal->Senha, QStringLiteral("segredo"));
    EXPECT_EQ(form->Campos.Senha, QStringLiteral("segredo")); // what is typed is the value
    form->Campos.Proxy = QStringLiteral("outro");             // and what operations set is shown
    form->Redesenha();
    EXPECT_EQ(form->Principal->Proxy->text(), QStringLiteral("outro"));
    form->Campos.Proxy = QStringLiteral("proxy");
    form.reset();
    QFile f(dir.filePath(QStringLiteral("vorpek.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("srv.exemplo/\r\nproxy\r\n3128\r\nNina\r\n\r\nsegredo\r\n"));
}

TEST_F(Janela, CarregarPastaComESemFiguras)
{
    QDir(dir.path()).mkdir(QStringLiteral("livros"));
    Escreve(QStringLiteral("livros/dragao.txt"), "@000\r\nOi\r\n@FIM\r\n");
    QImage album(296, 46, QImage::Format_RGB32);
    album.fill(Qt::green);
    album.save(dir.filePath(QStringLiteral("livros/pers.bmp")), "BMP");
    Abre();
    QString escolhido = dir.filePath(QStringLiteral("livros/dragao.txt"));
    form->escolheLivro = [&] { return escolhido; };
    Pressiona(form->Principal->btLoad);
    EXPECT_EQ(Titulo(), QStringLiteral("dragao "));
    EXPECT_EQ(form->jogo->dirJogo(), QDir::toNativeSeparators(dir.filePath(QStringLiteral("livros")) + QLatin1Char('/')));
    EXPECT_EQ(form->Editor()->RotuloPasta->text(), form->jogo->dirJogo());
    EXPECT_EQ(form->jogo->galeria().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(form->jogo->matDadDf(), FaixaDadoPadrao());

    escolhido.clear(); // a cancelled dialog changes nothing
    Pressiona(form->Principal->btLoad);
    EXPECT_EQ(Titulo(), QStringLiteral("dragao "));

    Pressiona(form->Principal->btNovo);
    EXPECT_EQ(Titulo(), QStringLiteral("Jogo "));
    EXPECT_EQ(form->jogo->dirJogo(), DirProg());
    EXPECT_EQ(form->jogo->galeria(), AlbumPadrao());
    EXPECT_EQ(form->livro->NumLinhas(), 14);
}

TEST_F(Janela, CarregarPacoteDesempacotaNumaPastaPropria)
{
    QImage album(296, 46, QImage::Format_RGB32);
    album.fill(Qt::green);
    QBuffer bmp;
    bmp.open(QIODevice::WriteOnly);
    album.save(&bmp, "BMP");
    QDir(dir.path()).mkdir(QStringLiteral("baixados"));
    Escreve(QStringLiteral("baixados/dragao.zip"),
            zip_de_teste::Monta({zip_de_teste::Texto("dragao.txt"), {"pers.bmp", bmp.data(), {}, ZIP_CM_DEFLATE}}));
    Escreve(QStringLiteral("baixados/ruim.ZIP"),
            zip_de_teste::Monta({zip_de_teste::Texto("dragao.txt"), {"../fora.jpg", "x", {}, ZIP_CM_DEFLATE}}));
    Abre();
    QString escolhido = dir.filePath(QStringLiteral("baixados/dragao.zip"));
    form->escolheLivro = [&] { return escolhido; };
    Pressiona(form->Principal->btLoad);
    EXPECT_EQ(Titulo(), QStringLiteral("dragao "));
    EXPECT_EQ(form->jogo->dirJogo(), QDir::toNativeSeparators(DirProg() + QStringLiteral("dragao/")));
    EXPECT_EQ(form->Editor()->RotuloPasta->text(), form->jogo->dirJogo());
    EXPECT_EQ(form->jogo->galeria().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(form->livro->NumLinhas(), 3);

    Pressiona(form->Principal->btLoad); // the same package again: a folder of its own
    EXPECT_EQ(form->jogo->dirJogo(), QDir::toNativeSeparators(DirProg() + QStringLiteral("dragao2/")));

    escolhido = dir.filePath(QStringLiteral("baixados/ruim.ZIP"));
    Pressiona(form->Principal->btLoad);
    EXPECT_EQ(Titulo(), QStringLiteral("Pacote recusado: o nome \"../fora.jpg\" sai da pasta do livro (\"..\") "));
    EXPECT_EQ(form->jogo->dirJogo(), QDir::toNativeSeparators(DirProg() + QStringLiteral("dragao2/")));
    EXPECT_EQ(form->livro->NumLinhas(), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"baixados", "dragao", "dragao2"}));
    EXPECT_TRUE(erros.isEmpty());
}

// "Gravar" writes to the book's own file, whatever the title line says; a folder that cannot
// be written is reported and the text stays.
TEST_F(Janela, GravarEscreveNoArquivoDoLivroNuncaNoTitulo)
{
    AbreComDragao();
    Pressiona(form->Principal->btLoad);
    Pressiona(form->btEdic);
    AbaEditor* ed = form->Editor();
    ASSERT_EQ(form->Caderno->currentWidget(), ed);
    EXPECT_EQ(ed->EstadoGravacao->text(), QStringLiteral("dragao.txt"));
    form->jogo->MostraNoTitulo(QStringLiteral("Click duplo para carregar um jogo!"));
    ed->Texto->moveCursor(QTextCursor::End);
    QTest::keyClick(ed->Texto, Qt::Key_Return);
    QTest::keyClicks(ed->Texto, QStringLiteral("mais"));
    EXPECT_EQ(ed->EstadoGravacao->text(), QStringLiteral("● dragao.txt: não gravado"));
    QTest::keyClick(ed->Texto, Qt::Key_S, Qt::ControlModifier);
    QFile f(dir.filePath(QStringLiteral("livros/dragao.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "@000\r\nOi\r\n@FIM\r\nmais\r\n");
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("livros"))).entryList(QDir::Files), QStringList{"dragao.txt"});
    EXPECT_EQ(ed->EstadoGravacao->text(), QStringLiteral("dragao.txt"));
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_TRUE(sugestoes.isEmpty());

    form->jogo->MudaDirJogo(QStringLiteral("/nao/existe/"));
    QTest::keyClicks(ed->Texto, QStringLiteral("!"));
    Pressiona(ed->btSave);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("Cannot create file /nao/existe/dragao.txt")));
    EXPECT_TRUE(form->documento->isModified());
}

// A new book asks for its folder and name at its first save, says when the name cannot be
// published, and never writes over another file without asking; the program's folder gets
// no "Jogo.txt".
TEST_F(Janela, LivroNovoPedeONomeENaoSobrescreveSemPerguntar)
{
    Abre();
    Pressiona(form->Principal->btNovo);
    AbaEditor* ed = form->Editor();
    EXPECT_EQ(ed->EstadoGravacao->text(), QStringLiteral("livro novo, sem arquivo"));
    EXPECT_EQ(form->ArquivoDoLivro(), QString());
    Pressiona(ed->btSave); // cancelled
    EXPECT_EQ(sugestoes.size(), 1);
    EXPECT_TRUE(sugestoes[0].endsWith(QStringLiteral("/livro.txt"))) << sugestoes[0].toStdString();
    EXPECT_EQ(form->ArquivoDoLivro(), QString());

    QDir(dir.path()).mkdir(QStringLiteral("obra"));
    gravarComo = dir.filePath(QStringLiteral("obra/Meu Livro"));
    Pressiona(ed->btSave);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("obra/Meu Livro.txt"))));
    EXPECT_EQ(form->ArquivoDoLivro(), dir.filePath(QStringLiteral("obra/Meu Livro.txt")));
    EXPECT_EQ(Titulo(), QStringLiteral("Meu Livro "));
    EXPECT_EQ(form->jogo->dirJogo(), QDir::toNativeSeparators(dir.filePath(QStringLiteral("obra")) + u'/'));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("não pode ser publicado"))) << avisos[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(DirProg() + QStringLiteral("Jogo.txt")));

    // "Gravar como…" onto another book's file: asked, and a "no" writes nothing.
    Escreve(QStringLiteral("obra/outro.txt"), "de outro autor");
    gravarComo = dir.filePath(QStringLiteral("obra/outro.txt"));
    QTest::mouseClick(ed->btGravarComo, Qt::LeftButton);
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas[0].contains(QStringLiteral("já existe"))) << perguntas[0].toStdString();
    QFile outro(dir.filePath(QStringLiteral("obra/outro.txt")));
    ASSERT_TRUE(outro.open(QIODevice::ReadOnly));
    EXPECT_EQ(outro.readAll(), "de outro autor");
    EXPECT_EQ(form->ArquivoDoLivro(), dir.filePath(QStringLiteral("obra/Meu Livro.txt")));
    confirmado = true;
    QTest::mouseClick(ed->btGravarComo, Qt::LeftButton);
    EXPECT_EQ(form->ArquivoDoLivro(), dir.filePath(QStringLiteral("obra/outro.txt")));
    outro.close(); // replaced by a new file: read it anew
    ASSERT_TRUE(outro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(outro.readAll().startsWith("/@<bkg=000000>"));
    EXPECT_TRUE(erros.isEmpty());
}

// Leaving a text with changes not saved asks first: "Cancelar" stays, "Descartar" goes on,
// "Gravar" saves and goes on; a text without changes is left without a question.
TEST_F(Janela, AlteracoesNaoGravadasPerguntamAntes)
{
    AbreComDragao();
    form->setAttribute(Qt::WA_QuitOnClose, false); // closed and shown again here
    const std::vector<std::pair<const char*, std::function<void()>>> saidas = {
        {"Novo jogo", [this] { Pressiona(form->Principal->btNovo); }},
        {"Carregar", [this] { Pressiona(form->Principal->btLoad); }},
        {"fechar a janela", [this] { form->close(); }},
    };
    for (const auto& [nome, sai] : saidas) {
        Pressiona(form->Principal->btLoad);
        perguntas.clear();
        sai(); // no changes: no question
        EXPECT_TRUE(perguntas.isEmpty()) << nome;
        form->show();
        Pressiona(form->Principal->btLoad);
        form->Editor()->Texto->moveCursor(QTextCursor::End);
        QTest::keyClicks(form->Editor()->Texto, QStringLiteral("x"));
        resposta = JanelaPrincipal::Alteracoes::Cancelar;
        sai();
        EXPECT_EQ(perguntas, QStringList{"dragao.txt"}) << nome;
        EXPECT_TRUE(form->documento->isModified()) << nome;
        EXPECT_TRUE(form->livro->LeLinha(2).endsWith(u'x')) << nome;
        EXPECT_TRUE(form->isVisible()) << nome;
        resposta = JanelaPrincipal::Alteracoes::Descartar;
        sai();
        EXPECT_FALSE(form->documento->isModified()) << nome;
        form->show();
    }
    Pressiona(form->Principal->btLoad);
    form->Editor()->Texto->moveCursor(QTextCursor::Start);
    QTest::keyClicks(form->Editor()->Texto, QStringLiteral("y"));
    resposta = JanelaPrincipal::Alteracoes::Gravar;
    Pressiona(form->Principal->btNovo);
    QFile f(dir.filePath(QStringLiteral("livros/dragao.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("y@000")) << "saved before the new book";
    EXPECT_EQ(Titulo(), QStringLiteral("Jogo "));
}

// A character the book's file cannot keep is never saved as something else: the save says
// where it is and writes nothing.
TEST_F(Janela, CaractereQueOArquivoNaoGuardaNaoEGravado)
{
    AbreComDragao();
    Pressiona(form->Principal->btLoad);
    AbaEditor* ed = form->Editor();
    QTextCursor c(form->documento->findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText(QStringLiteral(" → adiante, à porta"));
    Pressiona(ed->btSave);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0], QStringLiteral("O livro não foi gravado: o caractere \"→\" da linha 2 não cabe no arquivo do livro "
                                       "(Windows-1252). Troque-o por outro e grave de novo."));
    QFile f(dir.filePath(QStringLiteral("livros/dragao.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "@000\r\nOi\r\n@FIM\r\n");
    EXPECT_TRUE(form->documento->isModified());
}

// The unsaved text is kept in the user's data folder; after a kill, the next start offers it
// back with what differs, and it comes back as the same book's text, not yet saved.
TEST_F(Janela, TextoNaoGravadoVoltaDepoisDeUmaQueda)
{
    AbreComDragao();
    Pressiona(form->Principal->btLoad);
    QTextCursor c(form->documento->findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText(QStringLiteral(", viajante"));
    form->GuardaCopia();
    form.reset(); // killed: nothing saved, nothing asked

    QStringList oferecidas;
    Abre();
    form->ofereceCopia = [&](const QString& livro, const QString& diferencas) {
        oferecidas << livro << diferencas;
        return true;
    };
    form->OfereceCopias();
    ASSERT_EQ(oferecidas.size(), 2);
    EXPECT_EQ(oferecidas[0], dir.filePath(QStringLiteral("livros/dragao.txt")));
    EXPECT_EQ(oferecidas[1], QStringLiteral("- 2: Oi\n+ 2: Oi, viajante"));
    EXPECT_EQ(form->livro->LeLinha(1), QStringLiteral("Oi, viajante"));
    EXPECT_TRUE(form->documento->isModified());
    EXPECT_EQ(form->ArquivoDoLivro(), dir.filePath(QStringLiteral("livros/dragao.txt")));

    // Saved now: nothing is offered at the next start.
    Pressiona(form->Editor()->btSave);
    oferecidas.clear();
    Abre();
    form->ofereceCopia = [&](const QString& livro, const QString&) {
        oferecidas << livro;
        return true;
    };
    form->OfereceCopias();
    EXPECT_TRUE(oferecidas.isEmpty());
}

// Each save keeps the bytes it replaced exactly (line ends and code page as the file had them);
// "Versões…" lists the version and restores it into the editor, not saved, one Ctrl+Z away.
TEST_F(Janela, GravarGuardaAVersaoSubstituidaEVersoesARestaura)
{
    const QByteArray original = QByteArrayLiteral("@000\nOl\xe1, \x93"
                                                  "amigo\x94\n@FIM");
    AbreComDragao(original);
    Pressiona(form->Principal->btLoad);
    Pressiona(form->btEdic);
    AbaEditor* ed = form->Editor();
    ASSERT_EQ(form->Caderno->currentWidget(), ed);
    ed->Texto->moveCursor(QTextCursor::End);
    QTest::keyClicks(ed->Texto, QStringLiteral("!"));
    QTest::keyClick(ed->Texto, Qt::Key_S, Qt::ControlModifier);
    const QString arquivo = dir.filePath(QStringLiteral("livros/dragao.txt"));
    const ListaDeVersoes lista = form->versoes.Lista(arquivo);
    ASSERT_EQ(lista.versoes.size(), 1u);
    EXPECT_EQ(Versoes::Le(lista.versoes[0]), original);
    EXPECT_TRUE(lista.versoes[0].arquivo.startsWith(dir.filePath(QStringLiteral("dados/versoes/"))));
    EXPECT_TRUE(avisos.isEmpty());

    Clica(ed->btVersoes);
    ASSERT_NE(ed->JanelaDeVersoes, nullptr);
    ASSERT_EQ(ed->JanelaDeVersoes->Lista->topLevelItemCount(), 1);
    QTest::mouseClick(ed->JanelaDeVersoes->btRestaurar, Qt::LeftButton);
    EXPECT_EQ(form->livro->LeLinha(2), QStringLiteral("@FIM"));
    EXPECT_TRUE(form->documento->isModified());
    EXPECT_EQ(ed->EstadoGravacao->text(), QStringLiteral("● dragao.txt: não gravado"));
    form->documento->undo();
    EXPECT_EQ(form->livro->LeLinha(2), QStringLiteral("@FIM!"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArrayLiteral("@000\r\nOl\xe1, \x93"
                                             "amigo\x94\r\n@FIM!\r\n"));
}

TEST_F(Janela, MenuInserirCoresEProcurar)
{
    Abre();
    AbaEditor* ed = form->Editor();
    PoeTexto(QStringLiteral("Fim fim Fim"));
    ed->MenuModelos->setCurrentRow(16);
    emit ed->MenuModelos->itemClicked(ed->MenuModelos->item(16));
    EXPECT_EQ(ed->CampoTag->text(), QStringLiteral("<frc+1>"));
    QTextCursor c = ed->Texto->textCursor();
    c.setPosition(3);
    ed->Texto->setTextCursor(c);
    Pressiona(ed->btIns);
    EXPECT_EQ(ed->Texto->toPlainText(), QStringLiteral("Fim<frc+1> fim Fim"));

    // The swatches: a white strip on top, then pure red as the first swatch.
    Pressiona(ed->Amostras, QPoint(1, 1));
    EXPECT_EQ(ed->CampoTag->text(), QStringLiteral("FFFFFF"));
    Pressiona(ed->Amostras, QPoint(1, 3));
    EXPECT_EQ(ed->CampoTag->text(), QStringLiteral("0000FF"));
    EXPECT_EQ(ed->AmostraCor->palette().color(QPalette::Window), QColor(Qt::red));

    // Find, case exact: from the caret, then round from the start of the book.
    Pressiona(ed->btPesq);
    ASSERT_FALSE(ed->Procura->isHidden());
    ed->Procura->Procurado->setText(QStringLiteral("Fim"));
    ed->Procura->Maiusculas->setChecked(true);
    c.setPosition(1);
    ed->Texto->setTextCursor(c);
    const int esperados[] = {15, 0, 15};
    for (int inicio : esperados) {
        ed->Procura->AchaProxima();
        EXPECT_EQ(ed->Texto->textCursor().selectionStart(), inicio);
        EXPECT_EQ(ed->Texto->textCursor().selectedText(), QStringLiteral("Fim"));
    }
}

TEST_F(Janela, IndiceDoEbookCarregadoNaAtivacao)
{
    Escreve(QStringLiteral("indice.txt"), "Comece aqui:0000.htm\r\nTags\r\n Cores:0003.htm\r\n   Fundo\r\n");
    Abre();
    QTreeWidget* indice = form->Ebook()->Indice;
    ASSERT_EQ(indice->topLevelItemCount(), 2);
    EXPECT_EQ(indice->topLevelItem(1)->child(0)->text(0), QStringLiteral("Cores")); // the page stays behind
    EXPECT_EQ(indice->topLevelItem(1)->child(0)->toolTip(0), QStringLiteral("0003.htm"));
    EXPECT_EQ(erros, QStringList{QStringLiteral("File load error")});
    EXPECT_EQ(form->Ebook()->Endereco(), QUrl::fromLocalFile(DirProg() + QStringLiteral("0000.htm")));
}

TEST_F(Janela, RodarOModeloEClicarAteOFim)
{
    Abre();
    Pressiona(form->Principal->btNovo);
    Pressiona(form->Principal->btRodar);
    EXPECT_EQ(Pagina(), 0);
    Clica(form->Abertura()->Aber, QPoint(5, 5));
    EXPECT_EQ(Pagina(), 1);
    EXPECT_EQ(form->AbaDoJogo()->LegendasEscolha[1]->text(), QStringLiteral("Fim "));
    EXPECT_TRUE(form->AbaDoJogo()->BotoesEscolha[1]->isVisibleTo(form->AbaDoJogo()));
    Clica(form->AbaDoJogo()->BotoesEscolha[1]);
    EXPECT_EQ(form->AbaDoJogo()->LegendasEscolha[1]->text(), QStringLiteral("Voltar ao início ")); // the blank before ":" stays
    EXPECT_EQ(form->AbaDoJogo()->Telao->pixmap().toImage().pixelColor(300, 200), QColor(192, 192, 192));
}

TEST_F(Janela, ErroDeUmaTagApareceNoRelatorioEOProgramaSegue)
{
    Abre();
    PoeTexto(QStringLiteral("/*<sze=abc>\n@000\nOi\n@FIM"));
    Pressiona(form->Principal->btRodar);
    Clica(form->Abertura()->Aber, QPoint(5, 5));
    EXPECT_EQ(erros, QStringList{QStringLiteral("'abc' is not a valid integer value")});
    EXPECT_EQ(Pagina(), 0); // the click ended before the game page was shown
}

TEST_F(Janela, CliqueDuranteOutroTratamentoCorreDepoisDele)
{
    Abre();
    bool dentro = false, depois = false;
    form->Protege([&] { form->Protege([&] { dentro = true; }); });
    form->Protege([&] { depois = true; });
    EXPECT_FALSE(dentro);
    EXPECT_TRUE(depois);
    // A reported failure frees the window for the next click as well.
    form->Protege([] { throw ErroRelatado(QStringLiteral("x")); });
    form->Protege([&] { dentro = true; });
    EXPECT_TRUE(dentro);
    // The handler asked for inside another runs on a later turn of the event loop, once, in order.
    std::vector<int> ordem;
    form->Protege([&] {
        form->Protege([&] { ordem.push_back(1); });
        form->Protege([&] { ordem.push_back(2); });
        ordem.push_back(0);
    });
    EXPECT_EQ(ordem, std::vector<int>{0});
    EXPECT_TRUE(QTest::qWaitFor([&] { return ordem.size() == 3; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(ordem, (std::vector<int>{0, 1, 2}));
}

TEST_F(Janela, BotaoDeVariaveisAlternaAJanela)
{
    Abre();
    const QWidgetList janelas = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(janelas.begin(), janelas.end(), [](QWidget* w) { return dynamic_cast<JanelaVariaveis*>(w); }))
        << "made on first use";
    EXPECT_FALSE(form->JanelaDeVariaveis()->isVisible());
    Clica(form->Editor()->BotaoVariaveis);
    EXPECT_TRUE(form->JanelaDeVariaveis()->isVisible());
    Clica(form->Editor()->BotaoVariaveis);
    EXPECT_FALSE(form->JanelaDeVariaveis()->isVisible());
}

TEST_F(Janela, BotaoVoltaASoltoQuemQuerQueRecebaOSoltar)
{
    Abre();
    const QImage solto = QPixmap::fromImage(BtUp()).toImage();
    const auto pressiona = [this](QWidget* botao) {
        QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, botao->mapTo(form.get(), QPoint(2, 2)));
    };

    // "Carregar": the file dialog opens under the pointer and takes the release.
    QTimer::singleShot(0, [] {
        QWidget* dialogo = QApplication::activeModalWidget();
        ASSERT_NE(dialogo, nullptr);
        QTest::mouseRelease(dialogo->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        dialogo->close();
    });
    pressiona(form->Principal->btLoad);
    EXPECT_EQ(form->Principal->btLoad->pixmap().toImage(), solto);

    // "Instruções" on its first use: the browser created meanwhile takes the release.
    pressiona(form->btInstr);
    ASSERT_NE(form->Ebook()->NavegadorEbook, nullptr);
    QTest::mouseRelease(form->Ebook()->NavegadorEbook->Vista(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->btInstr->pixmap().toImage(), solto);
    QTest::mouseRelease(form->windowHandle(), Qt::LeftButton); // the pointer's button is up again for what follows
}

TEST_F(Janela, SemAtivacaoOsPassosDaAtivacaoCorremAoMostrarUmaVez)
{
    Escreve(QStringLiteral("indice.txt"), "Comece aqui:0000.htm\r\n");
    SemAtivacao semAtivacao;
    form = std::make_unique<JanelaPrincipal>(DirProg());
    form->installEventFilter(&semAtivacao);
    form->show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return form->Ebook()->Indice->topLevelItemCount() == 1; }));
    EXPECT_EQ(form->Ebook()->Endereco(), QUrl::fromLocalFile(DirProg() + QStringLiteral("0000.htm")));

    // An activation that comes later runs them no more: a loaded book's album stays.
    form->removeEventFilter(&semAtivacao);
    AcessoDeTeste::galeria(*form->jogo).fill(Qt::green);
    QEvent ativa(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &ativa);
    EXPECT_EQ(form->jogo->galeria().pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(Janela, VoltarEAvancarPeloTecladoEPelosBotoes)
{
    AbaJogo* p = ComecaLivroNovo();
    const Jogo& j = *form->jogo;
    EXPECT_FALSE(p->btVolta->isEnabled());
    EXPECT_FALSE(p->btAvanca->isEnabled());
    Clica(p->BotoesEscolha[1]);
    ASSERT_EQ(j.estado().Pagina, 999);
    EXPECT_TRUE(p->btVolta->isEnabled());

    const struct {
        const char* nome;
        std::function<void()> faz;
        int pagina;
    } passos[] = {
        {"Backspace", [this] { QTest::keyClick(form.get(), Qt::Key_Backspace); }, 0},
        {"CtrlShiftZ", [this] { QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }, 999},
        {"CtrlZ", [this] { QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier); }, 0},
        {"BotaoAvanca", [p] { Clica(p->btAvanca); }, 999},
        {"BotaoVolta", [p] { Clica(p->btVolta); }, 0},
    };
    for (const auto& passo : passos) {
        SCOPED_TRACE(passo.nome);
        passo.faz();
        EXPECT_EQ(j.estado().Pagina, passo.pagina);
        EXPECT_EQ(p->LegendasEscolha[1]->text(),
                  passo.pagina == 0 ? QStringLiteral("Fim ") : QStringLiteral("Voltar ao início "));
        EXPECT_EQ(p->btVolta->isEnabled(), passo.pagina == 999);
        EXPECT_EQ(p->btAvanca->isEnabled(), passo.pagina == 0);
    }
    // Off the game page the keys take no step.
    form->VaiAoPrincipal();
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(j.estado().Pagina, 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(Janela, JogosSalvosPelaJanela)
{
    AbaJogo* p = ComecaLivroNovo();
    const Jogo& j = *form->jogo;
    QStringList perguntas;
    bool responde = false;
    Clica(p->btSalvos);
    JanelaSalvos* js = form->JanelaDeSalvos();
    js->confirma = [&](const QString& pergunta) {
        perguntas << pergunta;
        return responde;
    };
    EXPECT_TRUE(js->isVisible());
    EXPECT_EQ(js->Lista->count(), 0);
    EXPECT_FALSE(js->btSalvar->isEnabled());
    js->Nome->setText(QStringLiteral("Começo"));
    js->btSalvar->click();
    ASSERT_EQ(js->Lista->count(), 1);
    EXPECT_TRUE(js->Lista->item(0)->text().startsWith(QStringLiteral("Começo\nPágina 0 · O Executivo\n")));
    EXPECT_FALSE(js->Lista->item(0)->icon().isNull());

    Clica(p->BotoesEscolha[1]); // page 999; saving over "Começo" is asked first, and refused
    js->btSalvar->click();
    EXPECT_EQ(js->Lista->item(0)->text().section(u'\n', 1, 1), QStringLiteral("Página 0 · O Executivo"));

    js->Lista->setCurrentRow(0);
    EXPECT_EQ(js->Nome->text(), QStringLiteral("Começo"));
    js->btAbrir->click();
    EXPECT_EQ(j.estado().Pagina, 0);
    EXPECT_FALSE(js->isVisible());
    EXPECT_FALSE(p->btVolta->isEnabled());

    Clica(p->btSalvos);
    js->Lista->setCurrentRow(0);
    js->Nome->setText(QStringLiteral("Início"));
    js->btRenomear->click();
    ASSERT_EQ(js->Lista->count(), 1);
    EXPECT_TRUE(js->Lista->item(0)->text().startsWith(QStringLiteral("Início\n")));
    js->Nome->setText(QStringLiteral("a/b"));
    js->btSalvar->click();
    EXPECT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.value(0).startsWith(QStringLiteral("Nome inválido para um jogo salvo")));
    responde = true;
    js->Lista->setCurrentRow(0);
    js->btApagar->click();
    EXPECT_EQ(js->Lista->count(), 0);
    EXPECT_EQ(perguntas, (QStringList{QStringLiteral("Já há um jogo salvo com o nome \"Começo\". Substituir?"),
                                      QStringLiteral("Apagar o jogo salvo \"Início\"?")}));
}

namespace {

// The caption beside `botao`: the label whose text is `texto`.
QLabel* Legenda(QWidget* pai, const QString& texto)
{
    for (QLabel* l : pai->findChildren<QLabel*>())
        if (l->text() == texto)
            return l;
    return nullptr;
}

} // namespace

// A click on a caption's words, or Enter on it, does what its button does, and the pointer says
// it can be clicked: the main page's captions, the top bar's words and a choice's text.
TEST_F(Janela, LegendasClicamComoOsSeusBotoes)
{
    Abre();
    PoeTexto(QStringLiteral("qualquer coisa"));
    for (const char* texto : {"Novo jogo:", "Rodar jogo:", "Carregar:", "Biblioteca:", "Editar jogo", "Principal", "Workshop"})
        ASSERT_TRUE(Legenda(form.get(), QString::fromUtf8(texto))) << texto;
    QLabel* novo = Legenda(form->Principal, QStringLiteral("Novo jogo:"));
    EXPECT_EQ(novo->cursor().shape(), Qt::PointingHandCursor);
    resposta = JanelaPrincipal::Alteracoes::Descartar;
    Pressiona(novo, QPoint(20, 5));
    EXPECT_EQ(Titulo(), QStringLiteral("Jogo "));
    EXPECT_EQ(form->livro->NumLinhas(), 14);

    int pedidos = 0;
    form->escolheLivro = [&] {
        ++pedidos;
        return QString();
    };
    QLabel* carregar = Legenda(form->Principal, QStringLiteral("Carregar:"));
    carregar->setFocus();
    QTest::keyClick(carregar, Qt::Key_Return);
    EXPECT_EQ(pedidos, 1);

    Pressiona(Legenda(form.get(), QStringLiteral("Editar jogo")), QPoint(10, 5));
    EXPECT_EQ(form->Caderno->currentWidget(), form->Editor());
    Pressiona(Legenda(form.get(), QStringLiteral("Principal")), QPoint(10, 5));
    EXPECT_EQ(Pagina(), 4);

    // On the game page, a choice's words follow it.
    AbaJogo* jogo = ComecaLivroNovo();
    const int antes = form->jogo->estado().Pagina;
    int k = 1;
    while (k <= 4 && !jogo->BotoesEscolha[k]->isVisible())
        ++k;
    ASSERT_LE(k, 4);
    const int destino = form->jogo->estado().DestAcao[k];
    Clica(jogo->LegendasEscolha[k], QPoint(5, 5));
    EXPECT_EQ(form->jogo->estado().Pagina, destino) << "from page " << antes;
}

namespace {

// The texts cut in `janela`, one a line, for a readable failure.
std::string Cortes(QWidget* janela)
{
    return TextosCortados(janela).join(QLatin1Char('\n')).toStdString();
}

} // namespace

// Every caption, title, column and list entry of every page of the window, and of the editor's
// windows and dialogs, has the room its words need: none is cut.
TEST_F(Janela, NenhumTextoCortadoEmPaginaOuJanela)
{
    // The e-book's own index, for its titles in the outline.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QUELAR_FIXTURES "/../assets/ebook/indice.txt"), dir.filePath(QStringLiteral("indice.txt"))));
    Abre();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->Ebook()->Indice->topLevelItemCount() > 0; }));
    form->Ebook()->Indice->expandAll();
    Pressiona(form->Principal->btNovo); // a book, for the editor and the game pages
    const std::tuple<const char*, std::function<void()>, std::function<QWidget*()>> paginas[] = {
        {"Principal", [this] { form->VaiAoPrincipal(); }, [this] { return form->Principal; }},
        {"Editar jogo", [this] { form->VaiAoEditor(); }, [this] { return form->Editor(); }},
        {"Gráficos", [this] { form->VaiAsFotos(); }, [this] { return form->Fotos(); }},
        {"Instruções", [this] { form->VaiAsInstrucoes(); }, [this] { return form->Ebook(); }},
        {"Workshop", [this] { form->VaiAoWorkshop(); }, [this] { return form->Workshop(); }},
        {"jogo",
         [this] {
             Pressiona(form->Principal->btRodar);
             Clica(form->Abertura()->Aber, QPoint(5, 5));
         },
         [this] { return form->AbaDoJogo(); }},
    };
    for (const auto& [nome, vai, pagina] : paginas) {
        vai();
        ASSERT_EQ(form->Caderno->currentWidget(), pagina()) << nome;
        EXPECT_EQ(Cortes(form.get()), "") << nome;
    }

    // The editor's own windows and dialogs, each as the author opens it.
    form->VaiAoEditor();
    AbaEditor* ed = form->Editor();
    ed->AbreJanelaPropria();
    ASSERT_TRUE(ed->JanelaPropria);
    EXPECT_EQ(Cortes(ed->JanelaPropria), "") << "JanelaTexto";
    ed->JanelaPropria->close();
    int dialogos = 0;
    ed->abreDialogo = [&](QDialog& janela) {
        janela.show();
        EXPECT_EQ(Cortes(&janela), "") << janela.windowTitle().toStdString();
        ++dialogos;
    };
    ed->MostraEstatisticas();
    ed->Procura->mostraRenumeracao = [&](DialogoRenumera& janela) {
        janela.show();
        EXPECT_EQ(Cortes(&janela), "") << "DialogoRenumera";
        ++dialogos;
        return false;
    };
    ed->btRenumerar->click();
    EXPECT_EQ(dialogos, 2);
    for (QWidget* janela : std::initializer_list<QWidget*>{form->JanelaDeVariaveis(), form->JanelaDeSalvos()}) {
        janela->show();
        EXPECT_EQ(Cortes(janela), "") << typeid(*janela).name();
        janela->hide();
    }
}

// The e-book's first opening shows the page's colour where the browser will be until its first
// page has loaded, never the engine's black first paint; then the page itself.
TEST_F(Janela, InstrucoesCobertasAteACargaDaPrimeiraPagina)
{
    Escreve(QStringLiteral("indice.txt"), "Comece aqui:0000.htm\r\n");
    Escreve(QStringLiteral("0000.htm"), "<html><body style=\"background: #ffffff\">Bem-vindo</body></html>");
    Abre();
    form->VaiAsInstrucoes();
    Navegador* navegador = form->Ebook()->NavegadorEbook;
    ASSERT_NE(navegador, nullptr);
    QSignalSpy carregou(navegador, &Navegador::terminou);
    const QPoint meio = navegador->rect().center();
    const auto mostraAVista = [&] {
        const QWidget* topo = navegador->childAt(meio);
        return topo && (topo == navegador->Vista() || navegador->Vista()->isAncestorOf(topo));
    };
    EXPECT_FALSE(mostraAVista());
    EXPECT_EQ(navegador->grab().toImage().pixelColor(meio), ParaQColor(form->jogo->corAba()));
    EXPECT_TRUE(QTest::qWaitFor(mostraAVista, 60000));
    EXPECT_GE(carregou.count(), 1);
}

// On every page, the words beside an image button (on its row, just right of it, or just left
// of it and right-aligned to it) click as it does, and Tab reaches them.
TEST_F(Janela, CadaLegendaAoLadoDeUmBotaoClica)
{
    Abre();
    Pressiona(form->Principal->btNovo);
    int legendas = 0;
    for (const auto& vai :
         std::initializer_list<std::function<void()>>{[this] { form->VaiAoPrincipal(); }, [this] { form->VaiAoEditor(); },
                                                      [this] { form->VaiAsFotos(); }, [this] { form->VaiAoWorkshop(); }}) {
        vai();
        for (const BotaoImagem* botao : form->findChildren<BotaoImagem*>()) {
            if (!botao->isVisible())
                continue;
            const QRect b = botao->geometry();
            for (const QLabel* rotulo : botao->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                const QRect r = rotulo->geometry();
                const bool aoLado = std::abs(r.top() - b.top()) <= 3 && !rotulo->text().isEmpty() &&
                                    ((r.left() >= b.right() && r.left() <= b.right() + 12) ||
                                     (r.right() <= b.left() && r.right() >= b.left() - 12 &&
                                      rotulo->alignment() & Qt::AlignRight));
                if (!aoLado || qobject_cast<const BotaoFigura*>(rotulo))
                    continue;
                ++legendas;
                EXPECT_EQ(rotulo->cursor().shape(), Qt::PointingHandCursor)
                    << rotulo->text().toStdString() << " beside " << typeid(*rotulo->parentWidget()).name() << " " << b.x() << ","
                    << b.y();
                EXPECT_TRUE(rotulo->focusPolicy() & Qt::TabFocus) << rotulo->text().toStdString();
            }
        }
    }
    EXPECT_GE(legendas, 15);
}

namespace {

// A fight whose every end (won, lost) comes back to a page with the same fight, so any number of
// rounds can be played; the seam's waits go to a clock the test drives, and the rounds counted.
struct LutaNaJanela : Janela {
    int rodadas = 0; // exchanges begun: each hides the pointer once
    int pausas = 0;  // waits asked for through the seam
    std::function<void(int pausa)> aCadaPausa = [](int) {};

    void Comeca()
    {
        Abre();
        PoeTexto(QStringLiteral("/*<std2>\n@000\nLute!\n%Lutar :0\n\n@999\nDe novo.\n%Lutar :0\n\n@FIM"));
        Pressiona(form->Principal->btRodar);
        Clica(form->Abertura()->Aber, QPoint(5, 5));
        form->mundo.relogio = [this](int) { aCadaPausa(++pausas); };
        form->mundo.mostraCursor = [this, mostra = form->mundo.mostraCursor](bool visivel) {
            rodadas += visivel ? 0 : 1;
            mostra(visivel);
        };
    }
    void Luta() { Clica(form->AbaDoJogo()->BotoesEscolha[1]); }
};

} // namespace

TEST_F(LutaNaJanela, CliqueDuranteARodadaNuncaSePerde)
{
    // Those that cannot disturb the round act at once, in the middle of it; a click that would
    // enter the game again waits for the round to end and then runs.
    const struct {
        const char* nome;
        std::function<void(LutaNaJanela&)> clica;
        std::function<bool(LutaNaJanela&)> feito;
        bool naHora;
    } casos[] = {
        {"Principal", [](LutaNaJanela& t) { Pressiona(t.form->btPrinc); },
         [](LutaNaJanela& t) { return t.Pagina() == int(Aba::Principal); }, true},
        {"Variáveis", [](LutaNaJanela& t) { Clica(t.form->Editor()->BotaoVariaveis); },
         [](LutaNaJanela& t) { return t.form->JanelaDeVariaveis()->isVisible(); }, true},
        {"outra rodada", [](LutaNaJanela& t) { t.Luta(); }, [](LutaNaJanela& t) { return t.rodadas == 2; }, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Comeca();
        bool feitoNaHora = false;
        int pausasDepois = 0;
        aCadaPausa = [&](int pausa) {
            if (pausa == 2) {
                caso.clica(*this);
                feitoNaHora = caso.feito(*this);
            } else if (pausa > 2) {
                ++pausasDepois;
            }
        };
        Luta();
        EXPECT_EQ(rodadas, 1);
        EXPECT_EQ(feitoNaHora, caso.naHora);
        EXPECT_GT(pausasDepois, 0) << "the round went on after the click";
        EXPECT_TRUE(QTest::qWaitFor([&] { return caso.feito(*this); }, 5000));
        EXPECT_EQ(rodadas, caso.naHora ? 1 : 2);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        form->JanelaDeVariaveis()->hide();
        form.reset();
        rodadas = pausas = 0;
    }
}

TEST_F(LutaNaJanela, FecharDuranteARodadaAbandonaARodada)
{
    Comeca();
    resposta = JanelaPrincipal::Alteracoes::Descartar; // the unsaved text is let go, so the window may close
    int pausasAoFechar = 0;
    bool depoisDoFim = false;
    aCadaPausa = [&](int pausa) {
        if (pausa == 3) {
            Luta(); // waits for the round, and goes with it
            form->Protege([&] { depoisDoFim = true; });
            form->close();
            pausasAoFechar = pausa;
        }
    };
    Luta();
    EXPECT_EQ(pausasAoFechar, 3);
    EXPECT_EQ(pausas, 3) << "no wait, nor any step of the round, after the window closed";
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer is back";
    QCoreApplication::processEvents();
    EXPECT_EQ(rodadas, 1);
    EXPECT_FALSE(depoisDoFim);
    // The window answers a handler at once again, then goes without calling the game.
    bool livre = false;
    form->Protege([&] { livre = true; });
    EXPECT_TRUE(livre);
    form.reset();
    QCoreApplication::processEvents();
}

TEST_F(LutaNaJanela, RitmoDosDadosEscolhidoNoJogoEGuardado)
{
    Comeca();
    QComboBox* dados = form->AbaDoJogo()->Dados;
    QStringList nomes;
    for (int i = 0; i < dados->count(); ++i)
        nomes << dados->itemText(i);
    EXPECT_EQ(nomes, (QStringList{"animados", QStringLiteral("rápidos"), QStringLiteral("sem animação")}));
    EXPECT_EQ(dados->currentText(), QStringLiteral("animados"));
    dados->setFocus();
    QTest::keyClick(dados, Qt::Key_End);
    EXPECT_EQ(form->jogo->RitmoDosDados(), RitmoDados::SemAnimacao);
    Luta();
    EXPECT_EQ(rodadas, 1);
    EXPECT_EQ(pausas, 0) << "without animation nothing waits";
    // Kept in the settings file at once, and read back by the next window.
    form.reset();
    Abre();
    EXPECT_EQ(form->Campos.Dados, RitmoDados::SemAnimacao);
    EXPECT_EQ(form->jogo->RitmoDosDados(), RitmoDados::SemAnimacao);
    EXPECT_EQ(form->AbaDoJogo()->Dados->currentText(), QStringLiteral("sem animação"));
}
