// The Workshop page where its look is the behaviour: the pane's styles, the list's styles, the
// toggles' pictures, scroll lock, Enter, the list click, saving; and the page in the window.
#include "arquivos/Configuracao.h"
#include "arte/Pele.h"
#include "chat/Rede.h"
#include "chat/SalaChat.h"
#include "chat/janelas/AbaChat.h"
#include "controles/Controles.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include "principal/JanelaPrincipal.h"
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh room and page on a loopback server that accepts one client. The page's
// last argument runs every action it is handed at once, so work the page passes through it is done
// before the call that triggered it returns.
struct Pagina : ::testing::Test {
    QTemporaryDir dir;
    Configuracao campos;
    QTextDocument documento;
    TextoLivro livro{&documento};
    SalaChat sala{campos, livro, dir.path() + QLatin1Char('/')};
    ServidorDeUmCliente servidor;
    AbaChat pagina{nullptr, sala, QColor(148, 162, 181), [](const std::function<void()>& acao) { acao(); }};

    void SetUp() override
    {
        campos.Nick = QStringLiteral("ana");
        sala.Host = QStringLiteral("127.0.0.1");
        sala.Porta = servidor.Porta();
        // The positions checked in CadaControleNoSeuLugar are taken at this size. Showing the page
        // gives real geometry, scroll ranges and focus.
        pagina.resize(780, 425);
        pagina.show();
    }
    // One message by the road the socket takes: a read, then the quiet time.
    void Trata(const char* codigo, const QString& dados)
    {
        // ParaWindows1252 turns the text into bytes before MontaMensagem frames it under its code,
        // as a server would send it.
        sala.Recebe(MontaMensagem(codigo, ParaWindows1252(dados)));
        sala.EsvaziaLeitor();
    }
    // Both sides of a picture comparison are brought to RGB32, so pixels are compared whatever
    // format each pixmap was stored in.
    static QImage Figura(const QLabel* l) { return l->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
};

// A block's look: left margin and first-line indent in pixels, bold, underline, colour.
struct Aparencia {
    // Both values are in pane pixels, as Pt gives them.
    qreal margem, recuo;
    bool negrito, sublinhado;
    QColor cor;
    // The defaulted == compares every field, so EXPECT_EQ can check a whole look at once. The <<
    // operator below prints the look when they differ.
    bool operator==(const Aparencia&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Aparencia& a)
{
    return o << a.margem << " " << a.recuo << " " << a.negrito << a.sublinhado << " " << a.cor.name().toStdString();
}

Aparencia DoBloco(const QTextBlock& b)
{
    // An empty block has no fragment to read, so its look comes from the block's own character
    // format. Any other block is read from its first fragment.
    const QTextCharFormat f = b.begin() != b.end() ? b.begin().fragment().charFormat() : b.charFormat();
    return {b.blockFormat().leftMargin(), b.blockFormat().textIndent(), f.fontWeight() == QFont::Bold, f.fontUnderline(),
            f.foreground().color()};
}

// Points in the pane's pixels, worked out as the page does.
qreal Pt(int pontos)
{
    // At 96 pixels per inch and 72 points per inch: Pt(15) is 20, Pt(3) is 4, and Pt(20) is about
    // 26.67.
    return pontos * 96.0 / 72.0;
}

} // namespace

// Each received message opens with an empty block. A chat message then puts the nick in a
// hanging-indent block and its text in a block of its own.
TEST_F(Pagina, OsSeisEstilosDoPainel)
{
    Trata("msg", QStringLiteral("bia: oi"));
    Trata("rp1", QStringLiteral("cid: pergunta"));
    Trata("sys", QStringLiteral("sistema"));
    Trata("avs", QStringLiteral("aviso"));
    // With no nick, AlternaConexao does not connect. It writes the local note instead, which ends
    // with one more empty block.
    campos.Nick.clear();
    sala.AlternaConexao(); // a local note
    const QColor preto(0, 0, 0), marinho(0, 0, 128), marrom(128, 0, 0), verde(0, 128, 0);
    const std::pair<QString, Aparencia> esperado[] = {
        {"", {Pt(20), -Pt(17), true, false, preto}},
        {"bia:", {Pt(20), -Pt(17), true, false, preto}},
        {"oi", {Pt(15), 0, false, false, preto}},
        {"", {Pt(20), -Pt(17), true, true, marinho}},
        {"cid:", {Pt(20), -Pt(17), true, true, marinho}},
        {"pergunta", {Pt(15), 0, false, true, marinho}},
        {"", {Pt(3), 0, true, false, marrom}},
        {"sistema", {Pt(3), 0, true, false, marrom}},
        {"", {Pt(3), 0, true, true, verde}},
        {"aviso", {Pt(3), 0, true, true, verde}},
        {"", {Pt(3), -Pt(3), true, false, marrom}},
        {">>> Defina antes seu nick!", {Pt(3), -Pt(3), true, false, marrom}},
        {"", {Pt(3), -Pt(3), true, false, marrom}},
    };
    QTextBlock b = pagina.Chat->document()->firstBlock();
    for (const auto& [texto, aparencia] : esperado) {
        ASSERT_TRUE(b.isValid());
        EXPECT_EQ(b.text(), texto);
        EXPECT_EQ(DoBloco(b), aparencia) << texto.toStdString();
        // The right margin is the same 3 points in every block, whatever the style.
        EXPECT_EQ(b.blockFormat().rightMargin(), Pt(3));
        b = b.next();
    }
    // The 13 blocks listed above are the whole pane.
    EXPECT_FALSE(b.isValid());
}

TEST_F(Pagina, ListaComNegritoItalicoECor)
{
    // The three flag characters before each nick give bold ('*'), italic ('-') and colour. In this
    // list '2' gives black and '1' maroon, so "* 1bia" is bold, not italic and maroon.
    Trata("lst", QStringLiteral("*-2ana|* 1bia| -2cid|"));
    const std::tuple<const char*, bool, bool, QColor> esperado[] = {
        {"ana", true, true, QColor(0, 0, 0)}, {"bia", true, false, QColor(128, 0, 0)}, {"cid", false, true, QColor(0, 0, 0)}};
    QTextBlock b = pagina.LstPar->document()->firstBlock();
    for (const auto& [nick, negrito, italico, cor] : esperado) {
        ASSERT_TRUE(b.isValid());
        EXPECT_EQ(b.text(), QLatin1String(nick));
        const QTextCharFormat f = b.begin().fragment().charFormat();
        EXPECT_EQ(f.fontWeight() == QFont::Bold, negrito) << nick;
        EXPECT_EQ(f.fontItalic(), italico) << nick;
        EXPECT_EQ(f.foreground().color(), cor) << nick;
        b = b.next();
    }
    EXPECT_FALSE(b.isValid());
    // A click on the second line chooses bia and sends the focus to the typing box.
    QApplication::setActiveWindow(&pagina);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pagina));
    // The click lands at the centre of the cursor rectangle of block 1, which holds bia.
    const QRect linha = pagina.LstPar->cursorRect(QTextCursor(pagina.LstPar->document()->findBlockByNumber(1)));
    QTest::mouseClick(pagina.LstPar->viewport(), Qt::LeftButton, {}, linha.center());
    EXPECT_EQ(pagina.Amigo->text(), QStringLiteral("bia"));
    EXPECT_TRUE(pagina.Digita->hasFocus());
}

TEST_F(Pagina, AlternadoresMostramTc0ETc1)
{
    const QImage desligado = Tc0().convertToFormat(QImage::Format_RGB32);
    const QImage ligado = Tc1().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(desligado, ligado);
    // Each toggle starts off and turns on with one click, so after the loop all three room flags
    // are set.
    for (Alternador* t : {pagina.Tic1, pagina.Tic2, pagina.Tic3}) {
        EXPECT_EQ(Figura(t), desligado);
        QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(Figura(t), ligado);
    }
    EXPECT_TRUE(sala.TravaRolagem && sala.SemEspaco && sala.FiltroMsg);
    EXPECT_EQ(pagina.Tic1->toolTip(), QStringLiteral("Trava de rolagem"));
    EXPECT_EQ(pagina.Tic2->toolTip(), QStringLiteral("Sem espaço entre mensagens"));
    EXPECT_EQ(pagina.Tic3->toolTip(), QStringLiteral("Filtro de mensagems"));
    // A second click on the same toggle turns it off again.
    QTest::mouseClick(pagina.Tic2, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Figura(pagina.Tic2), desligado);
}

TEST_F(Pagina, TravaDeRolagem)
{
    // Two hundred lines give the scroll bar a real range. With the lock off, each new line keeps
    // the view at the bottom.
    for (int i = 0; i < 200; ++i)
        Trata("sys", QString::number(i));
    QScrollBar* barra = pagina.Chat->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 100);
    EXPECT_EQ(barra->value(), barra->maximum());
    QTest::mouseClick(pagina.Tic1, Qt::LeftButton, {}, QPoint(5, 5));
    // With the lock on, the bar stays where the user left it while 50 more lines arrive.
    barra->setValue(10);
    for (int i = 0; i < 50; ++i)
        Trata("sys", QString::number(i));
    EXPECT_EQ(barra->value(), 10);
    // Unlocking changes nothing by itself. The next line that arrives brings the view back to the
    // bottom.
    QTest::mouseClick(pagina.Tic1, Qt::LeftButton, {}, QPoint(5, 5));
    Trata("sys", QStringLiteral("fim"));
    EXPECT_EQ(barra->value(), barra->maximum());
}

TEST_F(Pagina, EnterMandaELimpaSemQuebrarLinha)
{
    // The workshop is opened before connecting. The connect button reacts to a full press and
    // release, and while connected the nick box is disabled.
    sala.AbreOficina();
    QTest::mousePress(pagina.btConec, Qt::LeftButton);
    QTest::mouseRelease(pagina.btConec, Qt::LeftButton);
    EXPECT_EQ(pagina.Conec->text(), QStringLiteral("Sair do chat"));
    EXPECT_FALSE(pagina.Nick->isEnabled());
    QTest::keyClicks(pagina.Digita, QStringLiteral("oi"));
    EXPECT_EQ(sala.Digita, QStringLiteral("oi"));
    // Shift+Return still sends and clears the box; no line break is left behind.
    QTest::keyClick(pagina.Digita, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(pagina.Digita->toPlainText(), QString());
    QTest::keyClicks(pagina.Digita, QStringLiteral("e?"));
    // The ask button sends on press alone.
    QTest::mousePress(pagina.btAsk, Qt::LeftButton);
    EXPECT_EQ(pagina.Digita->toPlainText(), QString());
    // The first three payloads come from connecting, so the message and the question are the
    // fourth and fifth.
    ASSERT_TRUE(Espera([&] { return servidor.Cargas().size() >= 5; }));
    const std::vector<QByteArray> c = servidor.Cargas();
    EXPECT_EQ(c[3], QByteArray("msg:oi"));
    EXPECT_EQ(c[4], QByteArray("pgt:e?"));
}

TEST_F(Pagina, GravarChatPeloDialogo)
{
    Trata("avs", QStringLiteral("aviso"));
    const QString arquivo = dir.filePath(QStringLiteral("conversa.txt"));
    // Gravar is replaced by a function that returns the path, so no dialog opens.
    pagina.Gravar = [&] { return arquivo; };
    QTest::mousePress(pagina.btGravar, Qt::LeftButton);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines are written with CRLF. The empty block before the notice becomes the file's first,
    // empty line.
    EXPECT_EQ(f.readAll(), QByteArray("\r\naviso\r\n"));
    // Clearing empties both the pane and the room's own list of lines.
    QTest::mousePress(pagina.btLimpar, Qt::LeftButton);
    EXPECT_TRUE(pagina.Chat->document()->isEmpty());
    EXPECT_TRUE(sala.Chat.empty());
}

TEST_F(Pagina, CadaControleNoSeuLugar)
{
    const std::pair<QWidget*, QRect> lugares[] = {
        {pagina.Chat, {230, 5, 550, 341}},   {pagina.Stk, {230, 356, 451, 15}}, {pagina.Digita, {230, 373, 550, 45}},
        {pagina.LstPar, {33, 70, 133, 181}}, {pagina.Nick, {60, 372, 101, 14}}, {pagina.Tic3, {205, 321, 10, 10}},
        {pagina.Tic1, {191, 335, 10, 10}},   {pagina.Tic2, {205, 335, 10, 10}},
    };
    for (const auto& [controle, lugar] : lugares)
        EXPECT_EQ(controle->geometry(), lugar) << controle->metaObject()->className();
    const std::pair<QWidget*, QPoint> botoes[] = {{pagina.btAsk, {690, 358}},
                                                  {pagina.btMandar, {15, 281}},
                                                  {pagina.btGravar, {15, 316}},
                                                  {pagina.btLimpar, {15, 331}},
                                                  {pagina.btConec, {60, 391}}};
    for (const auto& [botao, pos] : botoes)
        EXPECT_EQ(botao->pos(), pos);
    // QRect::right() is the last pixel inside the control, so adding 1 gives the edge at x = 166.
    EXPECT_EQ(pagina.Amigo->geometry().right() + 1, 166);
    QTest::keyClicks(pagina.Nick, QStringLiteral("umnickcomquatorze"));
    // The nick box keeps at most 12 characters: the 17 typed become "umnickcomqua".
    EXPECT_EQ(pagina.Nick->text(), QStringLiteral("umnickcomqua"));
    EXPECT_EQ(pagina.Stk->text(), QStringLiteral("> Status..."));
    EXPECT_EQ(pagina.Conec->text(), QStringLiteral("Entrar no chat"));
    EXPECT_EQ(pagina.Amigo->text(), QStringLiteral("..."));
}

TEST(JanelaChat, WorkshopConectaAvisaAtivacaoEFechaAoSair)
{
    QTemporaryDir dir;
    ServidorDeUmCliente servidor;
    {
        // The window lives in an inner scope, so its destructor runs before the settings file is
        // read.
        JanelaPrincipal form(dir.path() + QLatin1Char('/'));
        // Any error the window reports fails the test.
        form.relataErro = [](const QString& t) { ADD_FAILURE() << t.toStdString(); };
        form.chat->Host = QStringLiteral("127.0.0.1");
        form.chat->Porta = servidor.Porta();
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.Workshop()->Nick->setText(QStringLiteral("nina"));
        // Pressing the workshop button shows page 7, focuses the typing box and connects, which
        // Stk reports as "Conectado!".
        QTest::mousePress(form.btWork, Qt::LeftButton);
        EXPECT_EQ(form.Caderno->currentIndex(), 7);
        EXPECT_TRUE(form.Workshop()->Digita->hasFocus());
        EXPECT_EQ(form.chat->CodigoEstacao.size(), 8);
        ASSERT_TRUE(Espera([&] { return form.Workshop()->Stk->text() == QStringLiteral("Conectado!"); }));
        // Entering the chat sends three frames. The first has a head with the nick and the station
        // code, and type slc.
        QTest::mousePress(form.Workshop()->btConec, Qt::LeftButton);
        ASSERT_TRUE(Espera([&] { return servidor.Cargas().size() == 3; }));
        EXPECT_TRUE(servidor.Quadros()[0].startsWith("w2#nina|" + form.chat->CodigoEstacao.toLatin1() + "|slc:"));
        EXPECT_FALSE(form.Workshop()->Nick->isEnabled());
        // Switching to another program and back, while in the chat.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qApp->applicationStateChanged(Qt::ApplicationHidden);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        ASSERT_TRUE(Espera([&] { return servidor.Cargas().size() == 5; }));
        EXPECT_EQ(servidor.Cargas()[3], QByteArray("fc-:"));
        EXPECT_EQ(servidor.Cargas()[4], QByteArray("fc+:"));
    }
    // Ending the program closes the connection before the settings are written.
    ASSERT_TRUE(Espera([&] { return servidor.conexao->state() == QAbstractSocket::UnconnectedState; }));
    QFile ini(dir.filePath(NomeConfiguracao));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // value(3) is the fourth line. It holds the nick with the CR of its CRLF ending still
    // attached.
    EXPECT_EQ(ini.readAll().split('\n').value(3), QByteArray("nina\r"));
}
