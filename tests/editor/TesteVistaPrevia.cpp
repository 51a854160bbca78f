// The page under the caret drawn beside the text on an engine of its own: the right page, its
// picture and its choices, following the caret and the typing; a click on a choice takes the
// caret to that page.
#include "AbaEditorSolta.h"
#include "controles/Controles.h"
#include "editor/VistaPrevia.h"
#include "editor/janelas/AbaEditor.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Page 0 is painted blue (the colour value's low byte is red), page 1 red; page 1's size tag
// stops the game before its choices.
const QStringList Livro{"/*<aln=e>",
                        "@000",
                        "/*<bkg=FF0000><cls=>",
                        "Azul.",
                        "/Ir :1",
                        "%Lutar :3,2,5",
                        "",
                        "@001",
                        "/*<bkg=0000FF><cls=>",
                        "Vermelho <sze=abc>.",
                        "/Voltar :0",
                        "",
                        "@003",
                        "Fim.",
                        "/De novo :0",
                        "",
                        "@FIM"};

} // namespace

TEST(VistaPrevia, DesenhaAPaginaDaLinhaComAsSuasEscolhas)
{
    QTextDocument documento;
    // The cases depend on each entry of Livro becoming one block, so that a case's line number is
    // the entry's index.
    PoeLinhas(documento, Livro);
    TextoLivro texto(&documento);
    const struct {
        int linha, pagina;
        QRgb cor;
        QStringList legendas;
        QList<int> destinos;
        bool erro;
    } casos[] = {
        {0, 0, qRgb(0, 0, 255), {"Ir", "Lutar"}, {1, 3}, false},
        {3, 0, qRgb(0, 0, 255), {"Ir", "Lutar"}, {1, 3}, false},
        {9, 1, qRgb(255, 0, 0), {}, {}, true}, // the game stops before the choices
        {16, -1, 0, {}, {}, false},
    };
    for (const auto& c : casos) {
        // The page is drawn on the fly from the document, with the temp folder passed as the
        // book's folder.
        const PaginaDesenhada d = DesenhaPaginaDaLinha(texto, QDir::tempPath() + u'/', c.linha);
        EXPECT_EQ(d.pagina, c.pagina) << c.linha;
        // An error comes back as text in d.erro, and an empty string means the page ran without
        // one. The text is printed on a mismatch.
        EXPECT_EQ(!d.erro.isEmpty(), c.erro) << c.linha << " " << d.erro.toStdString();
        QStringList legendas;
        QList<int> destinos;
        // Splits each choice into caption and target, so both lists are compared in order. "%Lutar
        // :3,2,5" is expected to give only its first number, 3, as the target.
        for (const auto& s : d.escolhas)
            legendas << s.legenda, destinos << s.destino;
        EXPECT_EQ(legendas, c.legendas) << c.linha;
        EXPECT_EQ(destinos, c.destinos) << c.linha;
        // Only a found page has a screen to check, so the -1 case skips the size and pixel tests.
        if (c.pagina >= 0) {
            ASSERT_EQ(d.tela.size(), QSize(640, 425));
            // Masking with 0xFFFFFF drops the alpha byte, so only the red, green and blue parts
            // are compared.
            EXPECT_EQ(d.tela.pixel(600, 300) & 0xFFFFFF, c.cor & 0xFFFFFF) << c.linha;
        }
    }
}

TEST(VistaPrevia, PainelSegueOCursorEUmCliqueNumaEscolhaLevaAPagina)
{
    // ed is the editor page under test and documento the document its text box edits. The cursors
    // built below come from that document.
    AbaEditorSolta pagina;
    AbaEditor& ed = pagina.ed;
    QTextDocument* documento = pagina.documento.get();
    ed.resize(780, 425);
    ed.RotuloPasta->setText(QDir::tempPath() + u'/');
    ed.Texto->setPlainText(Livro.join(u'\n'));
    ed.show();
    // The caret sits at the start of the text, so opening the panel shows page 000 at once, with
    // no wait.
    QTest::mouseClick(ed.btPagina, Qt::LeftButton);
    ASSERT_TRUE(ed.PainelPagina->isVisible());
    EXPECT_EQ(ed.Texto->width(), 400);
    EXPECT_EQ(ed.TituloPagina->text(), QStringLiteral("Página 000"));
    ASSERT_EQ(ed.EscolhasPagina->count(), 2);
    // An item reads the caption, an arrow and the target page as three digits.
    EXPECT_EQ(ed.EscolhasPagina->item(0)->text(), QStringLiteral("Ir → 001"));

    // After the caret moves, the panel is expected to redraw later rather than at once, hence the
    // waits of up to 20 seconds.
    ed.Texto->setTextCursor(QTextCursor(documento->findBlockByNumber(9)));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ed.TituloPagina->text().startsWith(QStringLiteral("Página 001: o jogo para com o erro")); }, 20000));
    // A page that stops with an error lists no choices.
    EXPECT_EQ(ed.EscolhasPagina->count(), 0);
    ed.Texto->setTextCursor(QTextCursor(documento->findBlockByNumber(13)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ed.TituloPagina->text() == QStringLiteral("Página 003"); }, 20000))
        << ed.TituloPagina->text().toStdString();
    ASSERT_EQ(ed.EscolhasPagina->count(), 1);
    EXPECT_EQ(ed.EscolhasPagina->item(0)->text(), QStringLiteral("De novo → 000"));

    const QRect item = ed.EscolhasPagina->visualItemRect(ed.EscolhasPagina->item(0));
    // The click goes to the list's viewport at the item's centre, because the viewport is the
    // widget that receives item clicks.
    QTest::mouseClick(ed.EscolhasPagina->viewport(), Qt::LeftButton, {}, item.center());
    // The choice targets page 0, so the caret jumps to block 1, "@000", and the panel then follows
    // it.
    EXPECT_EQ(ed.Texto->textCursor().blockNumber(), 1); // page 0's marker
    EXPECT_TRUE(QTest::qWaitFor([&] { return ed.TituloPagina->text() == QStringLiteral("Página 000"); }, 20000))
        << ed.TituloPagina->text().toStdString();

    // A second press hides the panel and gives the text box back its width.
    QTest::mouseClick(ed.btPagina, Qt::LeftButton);
    EXPECT_FALSE(ed.PainelPagina->isVisible());
    EXPECT_EQ(ed.Texto->width(), 640);
}
