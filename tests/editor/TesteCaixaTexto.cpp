// The editor's text box: the gutter, the colouring's reading of each line, page links, the
// list of pages, Ctrl+G, the text's own window and windows kept inside the screen.
#include "AbaEditorSolta.h"
#include "bancada/janelas/JanelaMapa.h"
#include "bancada/janelas/JanelaRelatorio.h"
#include "controles/Controles.h"
#include "controles/Tela.h"
#include "editor/Realce.h"
#include "editor/janelas/AbaEditor.h"
#include "editor/janelas/CaixaTexto.h"
#include "editor/janelas/JanelaTexto.h"
#include "editor/janelas/JanelaVersoes.h"
#include "motor/TextoLivro.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// Page 0 (marker on line 2) leads to 1, fights towards 3 and tests to 0, 1 and 3; page 3
// jumps at random to 1.
const QString Livro = QStringLiteral("/@<bkg=000000>\n"
                                     "/*<aln=e>\n"
                                     "@000\n"
                                     "Começo <bld+>forte.\n"
                                     "/Ir :1\n"
                                     "%Lutar :3,2,5\n"
                                     "?Arriscar :0,1,3\n"
                                     "\n"
                                     "@001\n"
                                     "* nota\n"
                                     "Meio.\n"
                                     "/Voltar :0\n"
                                     "\n"
                                     "@003 rnd=3,0,1\n"
                                     "Fim.\n"
                                     "/De novo :0\n"
                                     "\n"
                                     "@FIM");

// Each test gets `ed` and `documento` from AbaEditorSolta, loaded with Livro, shown and exposed
// before the body runs, so clicks and cursor rectangles act on a laid-out widget.
struct CaixaEditor : ::testing::Test, AbaEditorSolta {
    // Each message passed to the text box's avisa callback, in arrival order, so a test can check
    // exactly what was said.
    QStringList avisos;

    void SetUp() override
    {
        ed.resize(780, 425);
        ed.esperaEdicao = 5;
        ed.RotuloPasta->setText(QDir::tempPath() + QDir::separator());
        ed.Texto->setPlainText(Livro);
        // Installed after setPlainText, so nothing said while Livro is loaded is collected.
        ed.Texto->avisa = [this](const QString& aviso) { avisos << aviso; };
        ed.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ed));
    }
    int Linha() const { return ed.Texto->textCursor().blockNumber(); }
    // The viewport point over column `coluna` of line `linha`.
    QPoint Ponto(int linha, int coluna) const
    {
        QTextCursor c(documento->findBlockByNumber(linha));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, coluna);
        // cursorRect is the thin caret box just before character `coluna`; moving its centre 2
        // pixels right puts the point inside that character, e.g. Ponto(4, 5) lies over the "1" of
        // "/Ir :1".
        return ed.Texto->cursorRect(c).center() + QPoint(2, 0);
    }
    void PoeCursor(int linha, int coluna)
    {
        QTextCursor c(documento->findBlockByNumber(linha));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, coluna);
        ed.Texto->setTextCursor(c);
    }
};

} // namespace

TEST(Realce, CadaLinhaLidaComoOJogoALe)
{
    // Both must be known tags: a null here would make the null entries below, which stand for
    // unknown or unclosed tags, prove nothing.
    const DescricaoTag* bkg = DescricaoDe(u"bkg");
    const DescricaoTag* bld = DescricaoDe(u"bld");
    ASSERT_TRUE(bkg && bld);
    // Only a marker's last rnd number is a page (45 in "rnd=3,0,45"), a comment line yields
    // neither tags nor pages, a non-numeric target yields no page, and a test line lists all
    // three.
    const struct {
        QString linha;
        TipoLinha tipo;
        QList<const DescricaoTag*> tags; // null: unknown or never closed
        QList<int> paginas;
    } casos[] = {
        {"/@<bkg=000000><xyz=1>", TipoLinha::Abertura, {bkg, nullptr}, {}},
        {"/*<bld+>", TipoLinha::Cabecalho, {bld}, {}},
        {"@012", TipoLinha::Marcador, {}, {}},
        {"@012 rnd=3,0,45", TipoLinha::Marcador, {}, {45}},
        {"@FIM", TipoLinha::Fim, {}, {}},
        {"* <bkg=0> :3", TipoLinha::Comentario, {}, {}},
        {"/Ir :7", TipoLinha::Escolha, {}, {7}},
        {"/Ir :x", TipoLinha::Escolha, {}, {}},
        {"%Lutar :3,2,5", TipoLinha::Luta, {}, {3}}, // the opponent and its strength are no pages
        {"?Arriscar :1,2,3", TipoLinha::Teste, {}, {1, 2, 3}},
        {"Olá <bld+>mundo <qqq=1> e <bkg=", TipoLinha::Texto, {bld, nullptr, nullptr}, {}},
        {"", TipoLinha::Texto, {}, {}},
    };
    for (const auto& c : casos) {
        const LinhaColorida lida = LeLinhaColorida(c.linha);
        EXPECT_EQ(lida.tipo, c.tipo) << qPrintable(c.linha);
        ASSERT_EQ(lida.tags.size(), c.tags.size()) << qPrintable(c.linha);
        for (qsizetype i = 0; i < c.tags.size(); ++i)
            EXPECT_EQ(lida.tags[i].descricao, c.tags[i]) << qPrintable(c.linha) << " tag " << i;
        QList<int> paginas;
        // Each page also carries its stretch in the line: for "/Ir :7" the text at inicio with
        // length tamanho must trim to "7".
        for (const NumeroDePagina& n : lida.paginas) {
            paginas << n.pagina;
            EXPECT_EQ(c.linha.mid(n.inicio, n.tamanho).trimmed().toInt(), n.pagina) << qPrintable(c.linha);
        }
        EXPECT_EQ(paginas, c.paginas) << qPrintable(c.linha);
    }
    // A tag's stretch runs from "<" to ">".
    const LinhaColorida texto = LeLinhaColorida(QStringLiteral("ab<bld+>c"));
    ASSERT_EQ(texto.tags.size(), 1);
    // "<" sits at index 2 and "<bld+>" is six characters long.
    EXPECT_EQ(texto.tags[0].inicio, 2);
    EXPECT_EQ(texto.tags[0].tamanho, 6);
    // An open tag's stretch stops at the line's end.
    const LinhaColorida aberta = LeLinhaColorida(QStringLiteral("/@<bkg=0><xyz"));
    ASSERT_EQ(aberta.tags.size(), 2);
    // "/@<bkg=0>" takes indexes 0 to 8, so the open "<xyz" starts at 9 and, being four characters,
    // ends at the line's length, 13.
    EXPECT_EQ(aberta.tags[1].inicio + aberta.tags[1].tamanho, 13);
}

TEST_F(CaixaEditor, ColoracaoSublinhaTagDesconhecidaENumeroDePagina)
{
    ed.Texto->setPlainText(QStringLiteral("@000\nUm <qqq=1> e <bld+>x\n/Ir :1\n"));
    // Returns the format of the first range in the line's layout that covers `coluna`, or a
    // default format, which has no underline, when none does.
    const auto formatoEm = [this](int linha, int coluna) {
        for (const QTextLayout::FormatRange& f : documento->findBlockByNumber(linha).layout()->formats())
            if (coluna >= f.start && coluna < f.start + f.length)
                return f.format;
        return QTextCharFormat();
    };
    EXPECT_EQ(formatoEm(1, 4).underlineStyle(), QTextCharFormat::WaveUnderline);  // <qqq=1>
    EXPECT_NE(formatoEm(1, 14).underlineStyle(), QTextCharFormat::WaveUnderline); // <bld+>
    EXPECT_TRUE(formatoEm(1, 14).foreground().color().isValid());
    EXPECT_TRUE(formatoEm(2, 5).fontUnderline()); // the page 1 of the choice
    EXPECT_FALSE(formatoEm(2, 1).fontUnderline());
}

TEST_F(CaixaEditor, MargemCresceComONumeroDeLinhas)
{
    const auto largura = [this](int linhas) {
        ed.Texto->setPlainText(QString(QStringLiteral("x\n")).repeated(linhas - 1) + QStringLiteral("x"));
        EXPECT_EQ(ed.Texto->blockCount(), linhas);
        return ed.Texto->LarguraMargem();
    };
    EXPECT_EQ(largura(5), largura(999)); // room for three digits at least
    // Each width is read before the next setPlainText, so the three calls measure 4, 5 and 6
    // digits in turn; the gutter must widen at each step.
    const int mil = largura(1000), dezMil = largura(10000), cemMil = largura(100000);
    EXPECT_GT(dezMil, mil);
    EXPECT_GT(cemMil, dezMil);
    // The text starts after the gutter.
    EXPECT_EQ(ed.Texto->viewport()->geometry().left(), ed.Texto->contentsRect().left() + cemMil);
}

TEST_F(CaixaEditor, CtrlCliqueNumNumeroDePaginaVaiAoMarcadorEAltEsquerdaVolta)
{
    PoeCursor(10, 2);
    const int antes = ed.Texto->textCursor().position();
    // "/Ir :1" on line 4 leads to page 1, on line 8.
    QTest::mouseClick(ed.Texto->viewport(), Qt::LeftButton, Qt::ControlModifier, Ponto(4, 5));
    EXPECT_EQ(Linha(), 8);
    // A fight's opponent is no page: the click only moves the caret there.
    QTest::mouseClick(ed.Texto->viewport(), Qt::LeftButton, Qt::ControlModifier, Ponto(5, 10));
    EXPECT_EQ(Linha(), 5);
    // The fight's page won, 3, on line 13.
    QTest::mouseClick(ed.Texto->viewport(), Qt::LeftButton, Qt::ControlModifier, Ponto(5, 8));
    EXPECT_EQ(Linha(), 13);
    // The jump's page in a marker line is a link too.
    QTest::mouseClick(ed.Texto->viewport(), Qt::LeftButton, Qt::ControlModifier, Ponto(13, 13));
    EXPECT_EQ(Linha(), 8);

    QTest::keyClick(ed.Texto, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Linha(), 13);
    QTest::keyClick(ed.Texto, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Linha(), 5);
    QTest::keyClick(ed.Texto, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(ed.Texto->textCursor().position(), antes);
    EXPECT_FALSE(ed.Texto->Volta()); // nothing further back
    // A plain click only moves the caret.
    QTest::mouseClick(ed.Texto->viewport(), Qt::LeftButton, {}, Ponto(4, 5));
    EXPECT_EQ(Linha(), 4);
    EXPECT_TRUE(avisos.isEmpty());
}

TEST_F(CaixaEditor, CtrlGPedeONumeroEVaiAPagina)
{
    std::optional<int> resposta = 3;
    // perguntaPagina supplies Ctrl+G's answer; an empty optional is a cancel.
    ed.Texto->perguntaPagina = [&] { return resposta; };
    QTest::keyClick(ed.Texto, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Linha(), 13);
    resposta = 42;
    QTest::keyClick(ed.Texto, Qt::Key_G, Qt::ControlModifier);
    // Livro has no page 42: the caret stays put and exactly one warning, with this text, is given.
    EXPECT_EQ(Linha(), 13);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Este livro não tem a página 42.")});
    resposta.reset(); // cancelled
    QTest::keyClick(ed.Texto, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Linha(), 13);
    EXPECT_EQ(avisos.size(), 1);
}

TEST_F(CaixaEditor, ListaDePaginasSegueOTextoEVaiAMarca)
{
    // The list is filled some time after the text changes, so the test polls for up to 20000 ms;
    // "@FIM" is not listed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ed.Paginas->count() == 3; }, 20000)) << ed.Paginas->count();
    QStringList nomes;
    for (int i = 0; i < ed.Paginas->count(); ++i)
        nomes << ed.Paginas->itemText(i);
    EXPECT_EQ(nomes, (QStringList{"000", "001", "003"}));
    QTextCursor c(documento->findBlockByNumber(12));
    c.insertText(QStringLiteral("@002\nNova.\n/Ir :3\n\n"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ed.Paginas->count() == 4; }, 20000)) << ed.Paginas->count();
    EXPECT_EQ(ed.Paginas->itemText(2), QStringLiteral("002"));
    // Emitting activated directly does what picking the entry does: the caret goes to the marker,
    // and the jump is recorded, which Volta confirms.
    ed.Paginas->activated(2);
    EXPECT_EQ(Linha(), 12);
    EXPECT_TRUE(ed.Texto->Volta());
}

TEST_F(CaixaEditor, JanelaPropriaMostraOMesmoDocumentoEFechadaDevolveOTexto)
{
    PoeCursor(10, 0);
    QTest::mouseClick(ed.btJanelaPropria, Qt::LeftButton);
    ASSERT_TRUE(ed.JanelaPropria && ed.JanelaPropria->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ed.JanelaPropria));
    // Both boxes edit one QTextDocument: the pointer compared below is the tab's own documento.
    CaixaTexto* propria = ed.JanelaPropria->Texto;
    EXPECT_EQ(propria->document(), documento.get());
    EXPECT_EQ(propria->textCursor().blockNumber(), 10);
    EXPECT_TRUE(ed.JanelaPropria->isWindow());
    ed.JanelaPropria->showMaximized();

    // Typed there, read by the game from the editor's document.
    TextoLivro livro(documento.get());
    propria->setFocus();
    QTest::keyClicks(propria, QStringLiteral("Grande "));
    EXPECT_EQ(livro.LeLinha(10), QStringLiteral("Grande Meio."));
    EXPECT_EQ(ed.Texto->document()->findBlockByNumber(10).text(), QStringLiteral("Grande Meio."));
    // Its links follow the same pages.
    QTest::keyClick(propria, Qt::Key_Down);
    QTest::keyClick(propria, Qt::Key_End);
    propria->perguntaPagina = [] { return std::optional<int>(3); };
    QTest::keyClick(propria, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(propria->textCursor().blockNumber(), 13);

    int gravacoes = 0;
    QObject::connect(&ed, &AbaEditor::salvar, [&] { ++gravacoes; });
    // The own window is made active before Ctrl+S, and the key pressed there must emit the tab's
    // salvar exactly once.
    QApplication::setActiveWindow(ed.JanelaPropria);
    ASSERT_TRUE(QTest::qWaitForWindowActive(ed.JanelaPropria));
    QTest::keyClick(propria, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(gravacoes, 1);

    ed.JanelaPropria->close();
    EXPECT_FALSE(ed.JanelaPropria->isVisible());
    EXPECT_EQ(Linha(), 13); // the page's box takes the caret back
    EXPECT_TRUE(ed.Texto->isVisible());
    EXPECT_EQ(ed.Texto->parentWidget(), &ed);

    // F11 on the page opens it again.
    QApplication::setActiveWindow(&ed);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ed));
    ed.Texto->setFocus();
    QTest::keyClick(ed.Texto, Qt::Key_F11);
    EXPECT_TRUE(ed.JanelaPropria->isVisible());
}

TEST_F(CaixaEditor, CtrlMaisEMenosMudamAFonteDasDuasCaixas)
{
    QList<int> avisados;
    QObject::connect(&ed, &AbaEditor::tamanhoFonteMudou, [&](int p) { avisados << p; });
    // Each step below is one unit: 11 after one step and 12 after two put FonteEditorPadrao at 10.
    EXPECT_EQ(ed.Texto->TamanhoFonte(), FonteEditorPadrao);
    QTest::keyClick(ed.Texto, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(ed.Texto, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(ed.Texto->TamanhoFonte(), 12);
    ed.AbreJanelaPropria();
    EXPECT_EQ(ed.JanelaPropria->Texto->TamanhoFonte(), 12);
    // A change in either box reaches both: shrinking in the own window leaves the page's box at
    // 11, and Ctrl+0 in the page's box resets the own window.
    QTest::keyClick(ed.JanelaPropria->Texto, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(ed.Texto->TamanhoFonte(), 11);
    QTest::keyClick(ed.Texto, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(ed.JanelaPropria->Texto->TamanhoFonte(), FonteEditorPadrao);
    // Sixty steps down from 10 would reach -50; the size stops at FonteEditorMinima instead.
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(ed.Texto, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(ed.Texto->TamanhoFonte(), FonteEditorMinima);
    // The first five signals follow the presses in order, whichever box took them: +, =, -, 0 and
    // the first - of the loop.
    EXPECT_EQ(avisados.mid(0, 5), (QList<int>{11, 12, 11, FonteEditorPadrao, 9}));
    EXPECT_EQ(avisados.last(), FonteEditorMinima);
}

TEST(Tela, JanelaCabeNaAreaDisponivel)
{
    const QRect tela(0, 0, 1280, 994); // 1280 x 1024 less a 30-pixel panel
    // The frame is 4 pixels left, right and bottom and 28 on top; the frame, not just the client
    // area, must fit.
    const QMargins moldura(4, 28, 4, 4);
    // Centring uses QRect's centre, left+(width-1)/2: 231+(820-1)/2 = 640. From (1200, 950) the
    // window is pushed back until its frame fits: 1280-4-820 = 456 and 994-4-600 = 390. Too big,
    // it shrinks to 1272 by 962 at (4, 28).
    const struct {
        QRect janela;
        QPoint centro;
        QRect esperada;
    } casos[] = {
        {QRect(0, 0, 820, 600), QPoint(640, 497), QRect(231, 198, 820, 600)},  // centred
        {QRect(0, 0, 820, 600), QPoint(1200, 950), QRect(456, 390, 820, 600)}, // moved in from the corner
        {QRect(0, 0, 2000, 1200), QPoint(640, 497), QRect(4, 28, 1272, 962)},  // shrunk
        {QRect(0, 0, 900, 460), QPoint(10, 10), QRect(4, 28, 900, 460)},
    };
    for (const auto& c : casos) {
        const QRect r = DentroDaTela(c.janela, c.centro, tela, moldura);
        EXPECT_EQ(r, c.esperada);
        EXPECT_TRUE(tela.contains(r.marginsAdded(moldura)));
    }
}

TEST_F(CaixaEditor, JanelasAbertasPeloEditorFicamDentroDaTela)
{
    const QRect disponivel = ed.screen()->availableGeometry();
    // With the editor 100 pixels from the bottom-right corner, each window it opens must still end
    // up fully inside the area.
    ed.move(disponivel.bottomRight() - QPoint(100, 100)); // the editor near the screen's corner
    ed.AbreJanelaPropria();
    QTest::mouseClick(ed.btMapa, Qt::LeftButton);
    ed.Vezes->setValue(5);
    QTest::mouseClick(ed.btJogar, Qt::LeftButton);
    QTest::mouseClick(ed.btVersoes, Qt::LeftButton);
    ASSERT_TRUE(ed.Mapa && ed.Relatorio && ed.JanelaDeVersoes);
    for (QWidget* janela : {static_cast<QWidget*>(ed.JanelaPropria), static_cast<QWidget*>(ed.Mapa),
                            static_cast<QWidget*>(ed.Relatorio), static_cast<QWidget*>(ed.JanelaDeVersoes)}) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
        EXPECT_TRUE(disponivel.contains(janela->frameGeometry())) << janela->metaObject()->className();
    }
}
