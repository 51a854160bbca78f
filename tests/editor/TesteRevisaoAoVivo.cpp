// The editor page as the author types: problems and unknown words marked in the text with their
// messages, the spelling's menu, the counts below the text and the table of the pages.
#include "AbaEditorSolta.h"
#include "controles/Controles.h"
#include "editor/janelas/AbaEditor.h"
#include "editor/janelas/CaixaTexto.h"
#include "editor/janelas/JanelaTexto.h"
#include "editor/janelas/RevisaoAoVivo.h"
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Page 0 says a word no dictionary holds and chooses page 7, which does not exist.
const QString Livro = QStringLiteral("/*<aln=e>\n"
                                     "@000\n"
                                     "A porta xqzwv se abre.\n"
                                     "/Entrar :7\n"
                                     "/Sair :999\n"
                                     "\n"
                                     "@999\n"
                                     "Fim da linha.\n"
                                     "/De novo :0\n"
                                     "\n"
                                     "@FIM");

struct RevisaoAoVivoNoEditor : ::testing::Test, AbaEditorSolta {
    QTemporaryDir pasta;
    QString arquivo = pasta.filePath(QStringLiteral("porta.txt"));

    void SetUp() override
    {
        ed.resize(780, 425);
        ed.arquivoDoLivro = [this] { return arquivo; };
        ed.RotuloPasta->setText(pasta.path() + u'/');
        ed.Revisao->DefineEspera(0);
        ed.show();
        Poe(Livro);
    }
    // Puts a text in and waits until it has been looked at.
    void Poe(const QString& texto)
    {
        QSignalSpy revisado(ed.Revisao, &RevisaoAoVivo::revisado);
        ed.Texto->setPlainText(texto);
        ASSERT_TRUE(revisado.wait(20000));
    }
    int Posicao(int linha, int coluna) const { return documento->findBlockByNumber(linha).position() + coluna; }
};

} // namespace

TEST_F(RevisaoAoVivoNoEditor, ProblemasEPalavrasDesconhecidasMarcadosNoTexto)
{
    ASSERT_EQ(ed.Revisao->Erradas().size(), 1);
    EXPECT_EQ(ed.Revisao->Erradas()[0].palavra, QStringLiteral("xqzwv"));
    EXPECT_EQ(ed.Texto->extraSelections().size(), ed.Revisao->Marcas().size());
    EXPECT_EQ(ed.Revisao->DicaEm(Posicao(3, 2)), QStringLiteral("erro: a escolha leva à página 7, que não existe"));
    EXPECT_EQ(ed.Revisao->DicaEm(Posicao(2, 10)), QStringLiteral("ortografia: \"xqzwv\" não está no dicionário"));
    EXPECT_EQ(ed.Revisao->DicaEm(Posicao(2, 1)), QString());
    // And in the gutter, beside the line.
    const QRect linha = ed.Texto->cursorRect(QTextCursor(documento->findBlockByNumber(3)));
    EXPECT_EQ(ed.Texto->DicaDaMargem(QPoint(2, linha.center().y())),
              QStringLiteral("erro: a escolha leva à página 7, que não existe"));
    const QRect outra = ed.Texto->cursorRect(QTextCursor(documento->findBlockByNumber(2)));
    EXPECT_EQ(ed.Texto->DicaDaMargem(QPoint(2, outra.center().y())), QString());
    const QList<QTextEdit::ExtraSelection> marcas = ed.Revisao->Marcas();
    EXPECT_NE(marcas[0].format.underlineColor(), marcas[1].format.underlineColor()); // an error and a word told apart

    // Mended as the author types, the marks go with the problems.
    QSignalSpy revisado(ed.Revisao, &RevisaoAoVivo::revisado);
    QTextCursor c(documento->findBlockByNumber(3));
    c.movePosition(QTextCursor::EndOfBlock);
    c.deletePreviousChar();
    c.insertText(QStringLiteral("999"));
    ASSERT_TRUE(revisado.wait(20000));
    EXPECT_EQ(ed.Revisao->DicaEm(Posicao(3, 2)), QString());
    EXPECT_EQ(ed.Revisao->Marcas().size(), 1);
    EXPECT_EQ(ed.Texto->DicaDaMargem(QPoint(2, linha.center().y())), QString());
}

// A result made for a text that changed meanwhile is dropped: what is shown is the newest text's.
TEST_F(RevisaoAoVivoNoEditor, ResultadoDeUmTextoVelhoEDescartado)
{
    QSignalSpy revisado(ed.Revisao, &RevisaoAoVivo::revisado);
    ed.Revisao->Revisa(); // the worker starts on the text as it is
    QTextCursor c(documento->findBlockByNumber(7));
    c.insertText(QStringLiteral("Vvvqqzk. ")); // and the text changes before its result comes
    ASSERT_TRUE(revisado.wait(20000));
    QStringList palavras;
    for (const PalavraErrada& e : ed.Revisao->Erradas())
        palavras << e.palavra;
    EXPECT_EQ(palavras, (QStringList{"xqzwv", "Vvvqqzk"}));
}

// The right-click menu offers the spelling's entries for an unknown word: "Ignorar" for the
// session, "Adicionar ao dicionário" into the list beside the book.
TEST_F(RevisaoAoVivoNoEditor, MenuDaOrtografiaIgnoraEAdiciona)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Copiar"));
    EXPECT_FALSE(ed.Revisao->PoeSugestoes(&menu, Posicao(2, 3)));
    ASSERT_TRUE(ed.Revisao->PoeSugestoes(&menu, Posicao(2, 10)));
    QStringList textos;
    for (QAction* a : menu.actions())
        textos << a->text();
    ASSERT_GE(textos.size(), 4);
    EXPECT_EQ(textos.mid(textos.size() - 4), (QStringList{"Adicionar ao dicionário", "Ignorar", "", "Copiar"}));

    QSignalSpy revisado(ed.Revisao, &RevisaoAoVivo::revisado);
    menu.actions()[textos.indexOf(QStringLiteral("Adicionar ao dicionário"))]->trigger();
    ASSERT_TRUE(revisado.wait(20000));
    EXPECT_TRUE(ed.Revisao->Erradas().isEmpty());
    QFile lista(pasta.filePath(QStringLiteral("porta.palavras")));
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
    EXPECT_EQ(lista.readAll().trimmed(), "xqzwv");

    Poe(QString(Livro).replace(QStringLiteral("xqzwv"), QStringLiteral("zzkqj")));
    QMenu outro;
    ASSERT_TRUE(ed.Revisao->PoeSugestoes(&outro, Posicao(2, 10)));
    for (QAction* a : outro.actions())
        if (a->text() == QStringLiteral("Ignorar"))
            a->trigger();
    ASSERT_TRUE(revisado.wait(20000));
    EXPECT_TRUE(ed.Revisao->Erradas().isEmpty());
}

// Below the text: the book's words, its pages and the words of the page under the caret; and the
// table of every page.
TEST_F(RevisaoAoVivoNoEditor, ContagemEEstatisticas)
{
    ed.Texto->setTextCursor(QTextCursor(documento->findBlockByNumber(2)));
    EXPECT_TRUE(ed.Contagem->text().startsWith(QStringLiteral("12 palavras · 2 páginas · página 000: 7 palavras")))
        << ed.Contagem->text().toStdString();
    ed.Texto->setTextCursor(QTextCursor(documento->findBlockByNumber(7)));
    EXPECT_TRUE(ed.Contagem->text().startsWith(QStringLiteral("12 palavras · 2 páginas · página 999: 5 palavras")))
        << ed.Contagem->text().toStdString();

    QStringList linhas;
    ed.abreDialogo = [&](QDialog& janela) {
        const auto* tabela = janela.findChild<QTableWidget*>();
        ASSERT_TRUE(tabela);
        for (int i = 0; i < tabela->rowCount(); ++i) {
            QStringList celulas;
            for (int c = 0; c < tabela->columnCount(); ++c)
                celulas << tabela->item(i, c)->text();
            linhas << celulas.join(u'|');
        }
    };
    QTest::mouseClick(ed.btEstatisticas, Qt::LeftButton);
    EXPECT_EQ(linhas, (QStringList{"000|7|2||0|0|0", "999|5|1|sim|0|0|0", "Total|12|3|1|0|0|0"}));
}

// The text's own window shows the same marks, messages and gutter as the page.
TEST_F(RevisaoAoVivoNoEditor, JanelaPropriaTemAsMesmasMarcas)
{
    ed.AbreJanelaPropria();
    ASSERT_TRUE(ed.JanelaPropria);
    CaixaTexto* outra = ed.JanelaPropria->Texto;
    EXPECT_EQ(outra->extraSelections().size(), 2);
    const QRect linha = outra->cursorRect(QTextCursor(documento->findBlockByNumber(3)));
    EXPECT_EQ(outra->DicaDaMargem(QPoint(2, linha.center().y())),
              QStringLiteral("erro: a escolha leva à página 7, que não existe"));
    QMenu menu;
    EXPECT_TRUE(ed.Revisao->PoeSugestoes(&menu, Posicao(2, 10)));

    QSignalSpy revisado(ed.Revisao, &RevisaoAoVivo::revisado);
    QTextCursor c(outra->document()->findBlockByNumber(2));
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText(QStringLiteral(" Qqzzvw."));
    ASSERT_TRUE(revisado.wait(20000));
    EXPECT_EQ(outra->extraSelections().size(), 3);
    EXPECT_EQ(ed.Texto->extraSelections().size(), 3);
}
