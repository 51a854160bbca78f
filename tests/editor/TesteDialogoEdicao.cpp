// The editor's "Edição…": the book as an EPUB or a PDF from the text the editor holds, a file
// already there replaced only on a second click, a book with an error left without an edition,
// and a book never saved asked to be saved first.
#include "controles/Controles.h"
#include "edicao/Edicao.h"
#include "editor/AbaEditorSolta.h"
#include "editor/janelas/DialogoEdicao.h"
#include "motor/ArquivoLivro.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QStringList Livro{QStringLiteral("@000"), QStringLiteral("Uma porta."), QStringLiteral("/Abrir a porta :1"), QString(),
                        QStringLiteral("@001"), QStringLiteral("Uma sala."),  QStringLiteral("/Voltar :0"),        QString(),
                        QStringLiteral("@FIM")};

class DialogoEdicaoNoEditor : public testing::Test, protected AbaEditorSolta {
protected:
    void SetUp() override
    {
        PoeLinhas(*documento, Livro);
        // The book's path sits in the temporary folder and is never written here; the dialog names
        // its outputs after it, as porta.epub and porta.numeracao.
        ed.arquivoDoLivro = [this] { return livro_; };
    }

    // Opens "Edição…" and lets `faz` work the dialog.
    void Abre(const std::function<void(DialogoEdicao&)>& faz)
    {
        bool aberto = false;
        // abreDialogo receives the dialog instead of showing it, so `faz` runs inside the click;
        // an ASSERT failing in this lambda returns only from it, leaving aberto false for the
        // check below.
        ed.abreDialogo = [&](QDialog& janela) {
            auto* dialogo = dynamic_cast<DialogoEdicao*>(&janela);
            ASSERT_TRUE(dialogo);
            aberto = true;
            faz(*dialogo);
        };
        QTest::mouseClick(ed.btEdicao, Qt::LeftButton);
        EXPECT_TRUE(aberto);
    }

    // dir_ is declared before livro_, so it is constructed when livro_'s initialiser calls
    // filePath; swapping them would build the path from an unconstructed folder.
    QTemporaryDir dir_;
    QString livro_ = dir_.filePath(QStringLiteral("porta.txt"));
};

TEST_F(DialogoEdicaoNoEditor, EpubDoTextoDoEditorESubstituiSoNoSegundoClique)
{
    Abre([&](DialogoEdicao& d) {
        d.Formato->setCurrentIndex(1);
        EXPECT_EQ(d.Saida->text(), dir_.filePath(QStringLiteral("porta.epub")));
        EXPECT_FALSE(d.Papel->isEnabled());
        QString aberto;
        // d.abre records the file Abrir asks to open.
        d.abre = [&](const QString& arquivo) { aberto = arquivo; };
        QTest::mouseClick(d.Fazer, Qt::LeftButton);
        // Two sections, one for each page of Livro.
        EXPECT_EQ(d.Situacao->text(), QStringLiteral("Edição gravada em \"porta.epub\": 2 seções, 1 aviso(s)."));
        EXPECT_TRUE(QFile::exists(d.Saida->text()));
        EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("porta.numeracao"))));
        QTest::mouseClick(d.Abrir, Qt::LeftButton);
        EXPECT_EQ(aberto, d.Saida->text());

        // The file now exists: this click only warns and disables Abrir, and the next one writes
        // over it.
        QTest::mouseClick(d.Fazer, Qt::LeftButton);
        EXPECT_TRUE(d.Situacao->text().startsWith(QStringLiteral("\"porta.epub\" já existe: clique de novo")))
            << d.Situacao->text().toStdString();
        EXPECT_FALSE(d.Abrir->isEnabled());
        QTest::mouseClick(d.Fazer, Qt::LeftButton);
        EXPECT_TRUE(d.Situacao->text().startsWith(QStringLiteral("Edição gravada"))) << d.Situacao->text().toStdString();
    });
}

TEST_F(DialogoEdicaoNoEditor, LivroComErroMostraOsErrosENaoGrava)
{
    PoeLinhas(*documento, QStringList(Livro).replaceInStrings(QStringLiteral(":1"), QStringLiteral(":7")));
    Abre([&](DialogoEdicao& d) {
        QTest::mouseClick(d.Fazer, Qt::LeftButton);
        EXPECT_TRUE(d.Situacao->text().startsWith(QStringLiteral("O livro tem erros e ficou sem edição")))
            << d.Situacao->text().toStdString();
        ASSERT_GE(d.Avisos->count(), 1);
        EXPECT_EQ(d.Avisos->item(0)->text(), QStringLiteral("3: erro: a escolha leva à página 7, que não existe"));
        EXPECT_FALSE(QFile::exists(d.Saida->text()));
        EXPECT_FALSE(d.Abrir->isEnabled());
    });
}

TEST_F(DialogoEdicaoNoEditor, LivroNuncaGravadoPedeParaGravar)
{
    // An empty path means a book never saved: the click brings a message box rather than the
    // dialog.
    livro_.clear();
    QString texto;
    ed.abreDialogo = [&](QDialog& janela) {
        auto* caixa = dynamic_cast<QMessageBox*>(&janela);
        ASSERT_TRUE(caixa);
        texto = caixa->text();
    };
    QTest::mouseClick(ed.btEdicao, Qt::LeftButton);
    EXPECT_EQ(texto,
              QStringLiteral("Grave o livro antes de fazer a edição: a numeração das seções fica num arquivo ao lado dele."));
}

} // namespace
