// "Versões…" offscreen: the versions listed with their words, the one chosen beside today's
// text with the lines that differ coloured, a version that cannot be read said, and restoring.
#include "controles/Controles.h"
#include "editor/AbaEditorSolta.h"
#include "editor/Edicoes.h"
#include "editor/Versoes.h"
#include "editor/janelas/JanelaVersoes.h"
#include "motor/ArquivoLivro.h"
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Linha = JanelaVersoes::Linha;

// The background of each row of a pane, as its kind: alike rows have none.
QList<Linha> Cores(const QPlainTextEdit* painel)
{
    QList<Linha> cores;
    for (QTextBlock b = painel->document()->begin(); b.isValid(); b = b.next()) {
        Linha como = Linha::Igual;
        for (Linha l : {Linha::Mudada, Linha::Removida, Linha::Acrescentada, Linha::Vazia})
            if (b.blockFormat().background().color() == JanelaVersoes::CorDa(l) &&
                b.blockFormat().background().style() != Qt::NoBrush)
                como = l;
        cores << como;
    }
    return cores;
}

// A book saved twice, an hour apart, and the editor page holding today's text, not yet saved.
struct JanelaDeVersoes : ::testing::Test {
    QTemporaryDir dir;
    QDateTime agora = QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
    Versoes versoes{dir.filePath(QStringLiteral("versoes")), [this] { return agora; }};
    QString arquivo = dir.filePath(QStringLiteral("lobo.txt"));
    AbaEditorSolta pagina;
    AbaEditor& ed = pagina.ed;
    const QByteArray primeira = "@000\r\nO lobo uivou.\r\n/Fugir :0\r\n\r\n@FIM\r\n";
    const QByteArray segunda = "@000\r\nO lobo uivou alto.\r\nA lua subiu.\r\n/Fugir :0\r\n\r\n@FIM\r\n";
    const QByteArray terceira = "@000\r\nO c\xe3o uivou alto.\r\n/Fugir :0\r\n\r\n@FIM\r\n"; // Windows-1252

    void Salva(const QByteArray& bytes)
    {
        ASSERT_TRUE(versoes.GuardaAntesDeGravar(arquivo, bytes));
        GravaBytes(arquivo, bytes);
        agora = agora.addSecs(3600);
    }
    void SetUp() override
    {
        GravaBytes(arquivo, primeira);
        Salva(segunda);
        Salva(terceira);
        ed.arquivoDoLivro = [this] { return arquivo; };
        ed.versoes = &versoes;
        PoeLinhas(*ed.Texto->document(), {"@000", "O cão uivou alto.", "/Fugir :0", "/Ficar :0", "", "@FIM"});
        ed.resize(780, 425);
        ed.show();
        QTest::mouseClick(ed.btVersoes, Qt::LeftButton);
        ASSERT_NE(ed.JanelaDeVersoes, nullptr);
    }
};

} // namespace

TEST_F(JanelaDeVersoes, ListaAsVersoesComSuasPalavras)
{
    JanelaVersoes* j = ed.JanelaDeVersoes;
    EXPECT_TRUE(j->isVisible());
    ASSERT_EQ(j->Lista->topLevelItemCount(), 2);
    const auto linha = [j](int i) {
        QStringList celulas;
        for (int c = 1; c < 4; ++c)
            celulas << j->Lista->topLevelItem(i)->text(c);
        return celulas;
    };
    // The newest first: "lobo uivou alto. A lua subiu." then "lobo uivou.", each against the next.
    EXPECT_EQ(linha(0), (QStringList{"8", "+1", "−4"}));
    EXPECT_EQ(linha(1), (QStringList{"4", "+4", "−0"}));
    EXPECT_TRUE(j->Lista->topLevelItem(0)->text(0).startsWith(QStringLiteral("10/03/2026")))
        << j->Lista->topLevelItem(0)->text(0).toStdString();
    EXPECT_TRUE(j->Livro->text().contains(arquivo));
    EXPECT_FALSE(j->Aviso->isVisible());
}

TEST_F(JanelaDeVersoes, MarcaAsLinhasDiferentesLadoALado)
{
    JanelaVersoes* j = ed.JanelaDeVersoes;
    ASSERT_EQ(j->Lista->currentItem(), j->Lista->topLevelItem(0));
    // Version: @000 | lobo uivou alto | A lua subiu | Fugir | "" | @FIM
    // Today:   @000 | cão uivou alto  | Fugir | Ficar | "" | @FIM
    EXPECT_EQ(j->Versao->document()->blockCount(), j->Hoje->document()->blockCount());
    EXPECT_EQ(Cores(j->Versao), (QList<Linha>{Linha::Igual, Linha::Mudada, Linha::Removida, Linha::Igual, Linha::Vazia,
                                              Linha::Igual, Linha::Igual}));
    EXPECT_EQ(Cores(j->Hoje), (QList<Linha>{Linha::Igual, Linha::Mudada, Linha::Vazia, Linha::Igual, Linha::Acrescentada,
                                            Linha::Igual, Linha::Igual}));
    EXPECT_EQ(j->Versao->document()->findBlockByNumber(1).text(), QStringLiteral("O lobo uivou alto."));
    EXPECT_EQ(j->Hoje->document()->findBlockByNumber(1).text(), QStringLiteral("O cão uivou alto."));
    // The panes scroll together.
    j->Versao->verticalScrollBar()->setMaximum(100);
    j->Hoje->verticalScrollBar()->setMaximum(100);
    j->Versao->verticalScrollBar()->setValue(2);
    EXPECT_EQ(j->Hoje->verticalScrollBar()->value(), 2);

    j->Lista->setCurrentItem(j->Lista->topLevelItem(1));
    EXPECT_EQ(j->Versao->document()->findBlockByNumber(1).text(), QStringLiteral("O lobo uivou."));
    EXPECT_TRUE(j->TituloVersao->text().startsWith(QStringLiteral("A versão substituída em")));
}

// The version's text comes into the editor as one undo step, not saved, and the window shows it
// alike; a version gone from the folder is said, and cannot be restored.
TEST_F(JanelaDeVersoes, RestauraComoUmPassoEDizQuandoNaoLe)
{
    JanelaVersoes* j = ed.JanelaDeVersoes;
    QTextDocument* doc = ed.Texto->document();
    const QString hoje = doc->toPlainText();
    doc->setModified(false);
    j->Lista->setCurrentItem(j->Lista->topLevelItem(1));
    QTest::mouseClick(j->btRestaurar, Qt::LeftButton);
    EXPECT_EQ(LinhasDoDocumento(*doc), LinhasDosBytes(primeira));
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(j->Resumo->text(), QStringLiteral("Igual ao texto de hoje."));
    QFile salvo(arquivo);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(salvo.readAll(), terceira) << "nothing written";
    doc->undo();
    EXPECT_EQ(doc->toPlainText(), hoje);

    ASSERT_TRUE(QFile::remove(versoes.Lista(arquivo).versoes.at(0).arquivo));
    j->Lista->setCurrentItem(j->Lista->topLevelItem(0));
    EXPECT_TRUE(j->TituloVersao->text().startsWith(QStringLiteral("Não consegui ler esta versão")))
        << j->TituloVersao->text().toStdString();
    EXPECT_FALSE(j->btRestaurar->isEnabled());
}

// A book never saved has no versions, and the window says how they come.
TEST(JanelaVersoesSemArquivo, DizComoAsVersoesVem)
{
    AbaEditorSolta pagina;
    pagina.ed.arquivoDoLivro = [] { return QString(); };
    pagina.ed.AbreVersoes();
    JanelaVersoes* j = pagina.ed.JanelaDeVersoes;
    EXPECT_EQ(j->Lista->topLevelItemCount(), 0);
    EXPECT_TRUE(j->Aviso->text().startsWith(QStringLiteral("Este livro ainda não tem arquivo")))
        << j->Aviso->text().toStdString();
    EXPECT_FALSE(j->btRestaurar->isEnabled());
}
