// The workbench on the editor page: the checker's list, the map and the play-tester's report,
// driven by clicks.
#include "AbaEditorSolta.h"
#include "arte/Pele.h"
#include "bancada/janelas/JanelaMapa.h"
#include "bancada/janelas/JanelaRelatorio.h"
#include "editor/janelas/AbaEditor.h"
#include "editor/janelas/RevisaoAoVivo.h"
#include <QBarSet>
#include <QChartView>
#include <QDir>
#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Page 0 (line 2) chooses page 1 (line 6) or fights towards 3; page 1 leads to 7, which does
// not exist; page 3 ends the book.
const QString Livro = QStringLiteral("/*<aln=e>\n"
                                     "@000\n"
                                     "Começo.\n"
                                     "/Ir :1\n"
                                     "%Lutar :3\n"
                                     "\n"
                                     "@001\n"
                                     "Meio.\n"
                                     "/Sumir :7\n"
                                     "\n"
                                     "@003\n"
                                     "Fim.\n"
                                     "/De novo :0\n"
                                     "\n"
                                     "@999\n"
                                     "Morte.\n"
                                     "/De novo :0\n"
                                     "\n"
                                     "@FIM");

// Each test gets a fresh editor page over its own document, since the fixture derives from both
// gtest's Test and AbaEditorSolta.
struct BancadaEditor : ::testing::Test, AbaEditorSolta {

    void SetUp() override
    {
        // The widths checked in the tests, 640 for the text alone and 400 with the problem list
        // beside it, hold for this window size.
        ed.resize(780, 425);
        ed.Revisao->DefineEspera(5);
        ed.RotuloPasta->setText(QDir::tempPath() + QDir::separator());
        ed.Texto->setPlainText(Livro);
        ed.show();
    }
    // Block numbers count from 0, so they are one less than the line numbers shown in the problem
    // list.
    int LinhaDoCursor() const { return ed.Texto->textCursor().blockNumber(); }
};

} // namespace

TEST_F(BancadaEditor, VerificarMostraAListaEUmCliqueLevaALinha)
{
    QTest::mouseClick(ed.btVerificar, Qt::LeftButton);
    ASSERT_TRUE(ed.PainelProblemas->isVisible());
    EXPECT_EQ(ed.Texto->width(), 400); // the text makes room for the list beside it
    ASSERT_EQ(ed.Problemas->count(), 1);
    EXPECT_EQ(ed.Problemas->item(0)->text(), QStringLiteral("9: erro: a escolha leva à página 7, que não existe"));

    // The cursor is moved away first, so landing on block 8 can only come from the click.
    ed.VaiParaLinha(0);
    const QRect item = ed.Problemas->visualItemRect(ed.Problemas->item(0));
    QTest::mouseClick(ed.Problemas->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(LinhaDoCursor(), 8);

    // The list follows the text: a line typed above moves the problem down one line.
    QTextCursor inicio(ed.Texto->document());
    // A cursor built on the document starts at position 0, so this newline pushes every line down
    // by one.
    inicio.insertText(QStringLiteral("\n"));
    // The list is refreshed after edits rather than at once, so the test polls for up to 20
    // seconds and prints the last text seen if it fails.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ed.Problemas->item(0)->text() == QStringLiteral("10: erro: a escolha leva à página 7, que não existe"); },
        20000))
        << ed.Problemas->item(0)->text().toStdString();

    // Pointing the bad choice at page 3 leaves every choice on an existing page; since the whole
    // text is replaced, the newline inserted earlier is gone too.
    ed.Texto->setPlainText(QString(Livro).replace(QStringLiteral(":7"), QStringLiteral(":3")));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ed.ResumoProblemas->text() == QStringLiteral("Nenhum problema encontrado."); }, 20000))
        << ed.ResumoProblemas->text().toStdString();
    // findChild returns the panel's first push button, which is the one that closes it.
    QTest::mouseClick(ed.PainelProblemas->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_FALSE(ed.PainelProblemas->isVisible());
    EXPECT_EQ(ed.Texto->width(), 640);
}

TEST_F(BancadaEditor, CliqueNumaPaginaDoMapaLevaAoSeuMarcadorEOMapaSegueOTexto)
{
    QTest::mouseClick(ed.btMapa, Qt::LeftButton);
    ASSERT_TRUE(ed.Mapa && ed.Mapa->isVisible());
    EXPECT_EQ(ed.Mapa->NumNos(), 5); // four pages and the missing 7
    // Resetting the view's transform removes any zoom or rotation before node positions are turned
    // into click points.
    ed.Mapa->Vista->resetTransform();
    // Clicks are only delivered reliably once the map window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ed.Mapa));

    // Each pair is a page and the block of its marker: "@003" is block 10 and "@001" is block 6 of
    // the book.
    for (const auto& [pagina, marcador] : {std::pair{3, 10}, std::pair{1, 6}}) {
        // The view is first centred on the scene origin and then scrolled just enough to show the
        // node, so each pass starts from the same place.
        ed.Mapa->Vista->centerOn(0, 0);
        ed.Mapa->Vista->ensureVisible(QRectF(ed.Mapa->Vista->mapToScene(*ed.Mapa->CentroDoNo(pagina)), QSizeF(1, 1)));
        // The centre is read again because scrolling has moved the node in viewport coordinates.
        const std::optional<QPoint> centro = ed.Mapa->CentroDoNo(pagina);
        ASSERT_TRUE(centro);
        // PaginaEm confirms that this point hits the intended node before the click.
        ASSERT_EQ(ed.Mapa->PaginaEm(*centro), pagina);
        QTest::mouseClick(ed.Mapa->Vista->viewport(), Qt::LeftButton, {}, *centro);
        EXPECT_EQ(LinhaDoCursor(), marcador) << pagina;
    }
    // A click beside every node goes nowhere.
    ed.VaiParaLinha(0);
    QTest::mouseClick(ed.Mapa->Vista->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(LinhaDoCursor(), 0);

    QTextCursor fim(ed.Texto->document());
    // Block 9 is the empty line after page 1's choice, so page 7 is inserted right after page 1.
    fim.setPosition(ed.Texto->document()->findBlockByNumber(9).position());
    fim.insertText(QStringLiteral("@007\nAchada.\n/Volta :0\n\n"));
    // The node count stays at 5 because page 7 was already a node while missing; the page now
    // having a centre shows that the map reread the text.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ed.Mapa->NumNos() == 5 && ed.Mapa->CentroDoNo(7); }, 20000));
}

TEST_F(BancadaEditor, JogarNVezesMostraORelatorioComOGraficoDasLutas)
{
    // The button's label follows the spin box's value.
    ed.Vezes->setValue(30);
    EXPECT_EQ(ed.btJogar->text(), QStringLiteral("Jogar 30 vezes"));
    QTest::mouseClick(ed.btJogar, Qt::LeftButton);
    ASSERT_TRUE(ed.Relatorio && ed.Relatorio->isVisible());
    EXPECT_TRUE(ed.Relatorio->Texto->toPlainText().startsWith(QStringLiteral("30 jogos ao acaso")));

    // The chart holds one stacked bar series whose two sets are the won and lost counts, one bar
    // per fight page.
    const auto series = ed.Relatorio->Grafico->chart()->series();
    ASSERT_EQ(series.size(), 1);
    const auto* barras = qobject_cast<QStackedBarSeries*>(series[0]);
    ASSERT_TRUE(barras);
    ASSERT_EQ(barras->barSets().size(), 2);
    const QBarSet* vencidas = barras->barSets()[0];
    const QBarSet* perdidas = barras->barSets()[1];
    ASSERT_EQ(vencidas->count(), 1); // page 0 is the only fight page
    EXPECT_EQ(vencidas->label(), QStringLiteral("vencidas"));
    // Together the two counts are positive, so at least one of the 30 games reached the fight.
    EXPECT_GT(vencidas->at(0) + perdidas->at(0), 0);
}

// The workbench's controls are drawn as the window's own buttons, not by the platform.
TEST_F(BancadaEditor, ControlesDesenhadosNoEstiloDaJanela)
{
    // Grabs are converted to one fixed format, so equality compares pixels and not storage.
    const auto foto = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    ed.Vezes->setValue(30);
    for (QPushButton* b : {ed.btVerificar, ed.btJogar, ed.btMapa}) {
        // The last argument of BotaoTexto selects the pressed look; it is compared before the
        // press and again while the button is held.
        EXPECT_EQ(foto(b), BotaoTexto(b->size(), b->text(), false)) << qPrintable(b->text());
        QTest::mousePress(b, Qt::LeftButton);
        EXPECT_EQ(foto(b), BotaoTexto(b->size(), b->text(), true)) << qPrintable(b->text());
        QTest::mouseRelease(b, Qt::LeftButton);
    }
    // Pressing and releasing the play button leaves its count label intact.
    EXPECT_EQ(ed.btJogar->text(), QStringLiteral("Jogar 30 vezes"));
    // The number box: an ivory field inside the page colour's corners.
    const QImage caixa = foto(ed.Vezes);
    // Pixel (0, 0) lies in a corner, outside the field, and (4, 1) lies just inside the field's
    // top edge.
    EXPECT_EQ(caixa.pixelColor(0, 0), QColor(148, 162, 181));
    EXPECT_EQ(caixa.pixelColor(4, 1), QColor(252, 250, 244));
}
