// The editor's find panel and renumbering, driven by keys and clicks as an author would.
#include "AbaEditorSolta.h"
#include "controles/Controles.h"
#include "editor/Busca.h"
#include "editor/LivroBusca.h"
#include "editor/janelas/AbaEditor.h"
#include "editor/janelas/DialogoRenumera.h"
#include "editor/janelas/PainelBusca.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The editor comes from AbaEditorSolta, loaded with LivroBusca and shown as the active window, so
// that keys sent with no widget reach whatever has the focus.
struct PainelDeBusca : ::testing::Test, AbaEditorSolta {
    PainelBusca* painel = ed.Procura;
    // The whole book as one string, to check that nothing typed or refused changed the text.
    const QString livro = LivroBusca.join(u'\n');

    void SetUp() override
    {
        ed.resize(780, 425);
        ed.Texto->setPlainText(livro);
        painel->espera = 5;
        ed.show();
        ed.activateWindow();
        // Tecla and Digita send to the focus widget, which exists only in an active window;
        // without this wait the keys would go nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ed));
        ed.Texto->setFocus();
    }

    // Keys go where the focus is, as a person's do.
    static void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = {})
    {
        // A null widget makes QTest deliver the key to the application's focus widget.
        QTest::keyClick(static_cast<QWidget*>(nullptr), tecla, mod);
    }
    // Each character a key, with its text: keyClicks takes ASCII only.
    static void Digita(const QString& texto)
    {
        // Each character is sent as its own event with Key_unknown and the character as text, so
        // "cão" and other non-ASCII text arrive as typed.
        for (const QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), Qt::Key_unknown, QString(c), {});
    }

    // Puts the cursor, with no selection, at a character column of a 0-based block.
    void PoeCursor(int linha, int coluna)
    {
        QTextCursor c(documento->findBlockByNumber(linha));
        c.setPosition(c.position() + coluna);
        ed.Texto->setTextCursor(c);
    }

    // The selection in the text as "line:column:length", from 0.
    QString Selecao() const
    {
        // The line is the block that holds the selection's start, so "lobo" at column 11 of block
        // 12 reads "12:11:4".
        const QTextCursor c = ed.Texto->textCursor();
        const QTextBlock b = documento->findBlock(c.selectionStart());
        return QStringLiteral("%1:%2:%3")
            .arg(b.blockNumber())
            .arg(c.selectionStart() - b.position())
            .arg(c.selectionEnd() - c.selectionStart());
    }

    // Clicks each entry of the list in turn; the selection each click makes.
    QStringList CliquesNaLista()
    {
        QStringList selecoes;
        QAbstractItemModel* modelo = painel->Lista->model();
        for (int i = 0; i < modelo->rowCount(); ++i) {
            const QModelIndex indice = modelo->index(i, 0);
            // An entry below the view has no rect that can be clicked, so it is scrolled in first.
            painel->Lista->scrollTo(indice);
            QTest::mouseClick(painel->Lista->viewport(), Qt::LeftButton, {}, painel->Lista->visualRect(indice).center());
            selecoes << Selecao();
        }
        return selecoes;
    }

    QString Linha(int i) const { return documento->findBlockByNumber(i).text(); }

    // Waits for the list to follow the search in the field, then gives its count.
    QString ContagemSeguida()
    {
        // listaSeguida carries the search text the list followed; waiting for one that matches the
        // field skips counts from older searches, and false comes back if none arrives before
        // qWaitFor's timeout.
        const bool seguiu = QTest::qWaitFor([&] {
            return std::any_of(espera.begin(), espera.end(),
                               [&](const QList<QVariant>& s) { return s[0].toString() == painel->Procurado->text(); });
        });
        EXPECT_TRUE(seguiu) << "the list never followed";
        // Cleared so the next wait cannot match a signal from this search.
        espera.clear();
        return painel->Contagem->text();
    }
    // Declared after painel because its initializer uses it; members are built in declaration
    // order.
    QSignalSpy espera{painel, &PainelBusca::listaSeguida};
};

using RenumeraNoEditor = PainelDeBusca;

} // namespace

// Ctrl+F opens the panel and focuses the field, and typed keys go into the field, not the book;
// Esc hides the panel and gives the focus back to the text.
TEST_F(PainelDeBusca, CtrlFPoeOFocoNoCampoEEscDevolveAoTexto)
{
    ASSERT_FALSE(painel->isVisible());
    Tecla(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(painel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), painel->Procurado);
    // The replacement row stays hidden until Ctrl+H.
    EXPECT_FALSE(painel->LinhaNovo->isVisible());
    Digita(QStringLiteral("lobo"));
    EXPECT_EQ(painel->Procurado->text(), QStringLiteral("lobo"));
    EXPECT_EQ(ed.Texto->toPlainText(), livro); // not a key went into the book
    // With the default options (any case, any part of a word, the whole book) "lobo" has 11 hits.
    EXPECT_EQ(ContagemSeguida(), QStringLiteral("11 ocorrências"));

    // Ctrl+H, with something to find, goes to the replacement's field.
    Tecla(Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(painel->LinhaNovo->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), painel->Novo);

    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(painel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ed.Texto);
    // F3 still finds, from the text; a selection on one line is what Ctrl+F then seeks.
    PoeCursor(12, 0);
    Tecla(Qt::Key_F3);
    // With the cursor at 12:0, F3 finds the hit that starts at the cursor itself.
    EXPECT_EQ(Selecao(), QStringLiteral("12:0:4"));
    // Five characters selected from 5:14 become the search text, selected in the field so that
    // typing replaces it.
    PoeCursor(5, 14);
    QTextCursor c = ed.Texto->textCursor();
    c.setPosition(c.position() + 5, QTextCursor::KeepAnchor);
    ed.Texto->setTextCursor(c);
    Tecla(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(painel->Procurado->text(), QStringLiteral("<bld+"));
    EXPECT_EQ(painel->Procurado->selectedText(), QStringLiteral("<bld+"));
}

// Each case sets the options, types the text and checks the count and the selection made by each
// click; case-sensitive search drops "Lobo" and "LOBO" and gives 7 of the 11 hits, and whole-word
// search gives 9.
TEST_F(PainelDeBusca, CadaOpcaoEOndeListaOsAchadosEUmCliqueSeleciona)
{
    const struct {
        const char* procurado;
        bool maiusculas, palavraInteira, regex;
        OndeBuscar onde;
        const char* contagem;
        QStringList selecoes;
    } casos[] = {
        {"lobo.", false, false, false, OndeBuscar::Tudo, "2 ocorrências", {"0:19:5", "4:7:5"}},
        {"lobo",
         true,
         false,
         false,
         OndeBuscar::Tudo,
         "7 ocorrências",
         {"0:19:4", "4:7:4", "5:2:4", "6:4:4", "8:10:4", "9:13:4", "12:11:4"}},
        {"lobo",
         false,
         true,
         false,
         OndeBuscar::Tudo,
         "9 ocorrências",
         {"0:19:4", "2:2:4", "4:7:4", "5:2:4", "5:20:4", "6:4:4", "8:10:4", "9:13:4", "12:11:4"}},
        {"lobo",
         false,
         false,
         false,
         OndeBuscar::Texto,
         "7 ocorrências",
         {"5:2:4", "5:20:4", "7:0:4", "8:10:4", "9:13:4", "12:0:4", "12:11:4"}},
        {"lobo", false, false, false, OndeBuscar::Tags, "2 ocorrências", {"0:19:4", "4:7:4"}},
        {"lobo[_-]\\w+", false, false, true, OndeBuscar::Texto, "2 ocorrências", {"12:0:8", "12:11:10"}},
        {"Fugir", false, false, false, OndeBuscar::Texto, "1 ocorrência", {"8:1:5"}},
        {":1", false, false, false, OndeBuscar::Texto, "Nenhuma ocorrência", {}},
    };
    // The panel is opened once; each case refocuses the field and selects all of it, so the typed
    // text replaces the last case's.
    Tecla(Qt::Key_F, Qt::ControlModifier);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.procurado);
        espera.clear();
        painel->Maiusculas->setChecked(c.maiusculas);
        painel->PalavraInteira->setChecked(c.palavraInteira);
        painel->Regex->setChecked(c.regex);
        // The combo's index is the OndeBuscar value cast to int.
        painel->Onde->setCurrentIndex(int(c.onde));
        painel->Procurado->setFocus();
        painel->Procurado->selectAll();
        Digita(QString::fromUtf8(c.procurado));
        EXPECT_EQ(ContagemSeguida(), QString::fromUtf8(c.contagem));
        EXPECT_EQ(CliquesNaLista(), c.selecoes);
    }
    // Each entry shows its line's number and text.
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Digita(QStringLiteral("mau"));
    espera.clear(); // a count where the last case searched may have come in: the whole book's is waited for
    painel->Onde->setCurrentIndex(int(OndeBuscar::Tudo));
    EXPECT_EQ(ContagemSeguida(), QStringLiteral("2 ocorrências"));
    EXPECT_EQ(painel->Lista->model()->index(0, 0).data().toString(), QStringLiteral("6: O lobo uivou. <bld+>LOBO<bld-> mau!"));
    // Enter on an entry selects its hit too.
    painel->Lista->setFocus();
    painel->Lista->setCurrentIndex(painel->Lista->model()->index(1, 0));
    Tecla(Qt::Key_Return);
    // Return on the second entry selects its hit, "mau" at 12:5, as a click would.
    EXPECT_EQ(Selecao(), QStringLiteral("12:5:3"));
}

// From 12:5, Return finds 12:11; F3 then wraps to 0:19 and says so, and Shift+F3 from 0:19 wraps
// back to 12:11; a step that does not wrap leaves the message empty.
TEST_F(PainelDeBusca, ProximaEAnteriorDaoAVoltaEDizem)
{
    PoeCursor(12, 5);
    Tecla(Qt::Key_F, Qt::ControlModifier);
    Digita(QStringLiteral("lobo"));
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        const char* selecao;
        const char* situacao;
    } passos[] = {
        {Qt::Key_Return, {}, "12:11:4", ""},
        {Qt::Key_F3, {}, "0:19:4", "Voltou ao início do livro."},
        {Qt::Key_F3, {}, "2:2:4", ""},
        {Qt::Key_F3, Qt::ShiftModifier, "0:19:4", ""},
        {Qt::Key_F3, Qt::ShiftModifier, "12:11:4", "Voltou ao fim do livro."},
        {Qt::Key_F3, Qt::ShiftModifier, "12:0:4", ""},
    };
    for (const auto& p : passos) {
        Tecla(p.tecla, p.mod);
        EXPECT_EQ(Selecao(), QLatin1String(p.selecao));
        EXPECT_EQ(painel->Situacao->text(), QString::fromUtf8(p.situacao));
    }
    EXPECT_EQ(QApplication::focusWidget(), painel->Procurado); // the next Enter finds again
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Digita(QStringLiteral("raposa"));
    // A text with no hits says so and leaves the last selection where it was.
    Tecla(Qt::Key_Return);
    EXPECT_EQ(painel->Situacao->text(), QStringLiteral("Nada encontrado."));
    EXPECT_EQ(Selecao(), QStringLiteral("12:0:4"));
}

// Replacing all 11 hits must be one undo step.
TEST_F(PainelDeBusca, SubstituirTodasEUmPassoSoDeDesfazer)
{
    Tecla(Qt::Key_F, Qt::ControlModifier);
    Digita(QStringLiteral("lobo"));
    Tecla(Qt::Key_H, Qt::ControlModifier);
    Digita(QStringLiteral("cão"));
    // A count of the text before the replacement may have come in by now: the list's next one is
    // waited for.
    espera.clear();
    QTest::mouseClick(painel->btSubstituirTodas, Qt::LeftButton);
    // The expected text is computed by the same Busca with default options, applied to LivroBusca
    // with AplicaEdicoes.
    const Busca busca(QStringLiteral("lobo"), {});
    EXPECT_EQ(ed.Texto->toPlainText(),
              AplicaEdicoes(LivroBusca, busca.SubstituiTodos(LivroBusca, QStringLiteral("cão")).edicoes).join(u'\n'));
    EXPECT_EQ(painel->Situacao->text(), QStringLiteral("11 ocorrências substituídas."));
    EXPECT_EQ(ContagemSeguida(), QStringLiteral("Nenhuma ocorrência")); // the list follows the text

    ed.Texto->setFocus();
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    // One Ctrl+Z restores the whole book, and no undo is left, so all the replacements were a
    // single step.
    EXPECT_EQ(ed.Texto->toPlainText(), livro);
    EXPECT_FALSE(documento->isUndoAvailable());
}

TEST_F(PainelDeBusca, SubstituirUmaTrocaAAtualEAchaAProxima)
{
    PoeCursor(3, 0);
    Tecla(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), painel->Procurado); // nothing to find yet
    painel->PalavraInteira->setChecked(true);
    // Whole words in the text only, so "Lobos" and hits inside tags are skipped.
    painel->Onde->setCurrentIndex(int(OndeBuscar::Texto));
    Digita(QStringLiteral("lobo"));
    painel->Novo->setText(QStringLiteral("lobão"));
    // The first press only finds; the next replaces what it found.
    QTest::mouseClick(painel->btSubstituir, Qt::LeftButton);
    // From 3:0, the first whole-word hit in the text is at 5:2, and the line is not yet changed.
    EXPECT_EQ(Selecao(), QStringLiteral("5:2:4"));
    EXPECT_EQ(Linha(5), LivroBusca[5]);
    QTest::mouseClick(painel->btSubstituir, Qt::LeftButton);
    EXPECT_EQ(Linha(5), QStringLiteral("O lobão uivou. <bld+>LOBO<bld-> mau!"));
    EXPECT_EQ(Selecao(), QStringLiteral("5:21:4")); // "LOBO", never inside the new text
    painel->Novo->setFocus();
    // Return in the replacement field acts as the Replace button.
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Linha(5), QStringLiteral("O lobão uivou. <bld+>lobão<bld-> mau!"));
    EXPECT_EQ(Selecao(), QStringLiteral("8:10:4")); // "Lobos" is no whole word

    ed.Texto->setFocus();
    // Two replacements were made, and each one is its own undo step.
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed.Texto->toPlainText(), livro);
}

// Errors are written in the panel, and no button changes the book while the search is invalid.
TEST_F(PainelDeBusca, ErrosSaoDitosNoPainel)
{
    Tecla(Qt::Key_F, Qt::ControlModifier);
    // Return with an empty field asks for a search text.
    Tecla(Qt::Key_Return);
    EXPECT_EQ(painel->Situacao->text(), QStringLiteral("Escreva o que procurar."));
    painel->Regex->setChecked(true);
    Digita(QStringLiteral("(lobo"));
    const QString invalida = QStringLiteral("A expressão regular \"(lobo\" não é válida: o erro está no caractere 6.");
    // Waits for the list, so the invalid search has been processed before its message is read.
    ContagemSeguida();
    EXPECT_EQ(painel->Situacao->text(), invalida);
    EXPECT_EQ(painel->Lista->model()->rowCount(), 0);
    EXPECT_EQ(painel->Contagem->text(), QString());
    // Each button, pressed with an invalid search, only repeats the same message.
    for (QPushButton* b : {painel->btProxima, painel->btAnterior, painel->btSubstituir, painel->btSubstituirTodas}) {
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(painel->Situacao->text(), invalida);
    }
    EXPECT_EQ(ed.Texto->toPlainText(), livro);

    // A replacement a book cannot hold changes nothing.
    painel->Procurado->setFocus();
    // end(false) moves to the end with no selection, so ")" is appended, making "(lobo)", which is
    // valid.
    painel->Procurado->end(false);
    Digita(QStringLiteral(")"));
    painel->Novo->setText(QStringLiteral("Ω"));
    // "Ω" is not in Windows-1252, so the replace-all is refused and the text stays as loaded.
    QTest::mouseClick(painel->btSubstituirTodas, Qt::LeftButton);
    EXPECT_EQ(painel->Situacao->text(), QStringLiteral("O texto novo tem \"Ω\", que um livro (Windows-1252) não guarda."));
    EXPECT_EQ(ed.Texto->toPlainText(), livro);
}

// Renumbering from the editor shows its plan in a dialog, changes nothing before the answer, then
// applies every change as one undo step.
TEST_F(RenumeraNoEditor, MostraOPlanoEAplicaNumPassoSo)
{
    QTextCursor marca(documento->findBlockByNumber(11));
    marca.movePosition(QTextCursor::EndOfBlock);
    marca.insertText(QStringLiteral(" @+")); // shows a web page by its number: a warning
    const QString antes = ed.Texto->toPlainText();
    PoeCursor(12, 3); // in page 1
    QStringList vistos;
    // The hook stands in for showing the dialog; returning true lets the plan be applied, as the
    // checks after the click show.
    painel->mostraRenumeracao = [&](DialogoRenumera& d) {
        EXPECT_EQ(d.De->value(), 1);
        EXPECT_EQ(d.Para->value(), 2); // the first free number after it
        vistos << d.Situacao->text();
        for (int i = 0; i < d.Mudancas->count(); ++i)
            vistos << d.Mudancas->item(i)->text();
        EXPECT_TRUE(d.Aplicar->isEnabled());
        EXPECT_EQ(ed.Texto->toPlainText(), antes); // nothing changes before the answer
        return true;
    };
    QTest::mouseClick(ed.btRenumerar, Qt::LeftButton);
    // The dialog numbers lines from 1: block 8 is "9:", and the "@+" line also gets a warning.
    EXPECT_EQ(vistos, (QStringList{
                          QStringLiteral("A página 1 passa a ser a 2. Linhas que mudam: 3"),
                          QStringLiteral("9: /Fugir do lobo :1  →  /Fugir do lobo :2"),
                          QStringLiteral("10: %Lutar com o lobo :1,2,5  →  %Lutar com o lobo :2,2,5"),
                          QStringLiteral("12: @001 @+  →  @002 @+"),
                          QStringLiteral("Aviso: linha 12: a página mostra, pela marca \"@+\", a página da internet "
                                         "de número 001; renumerada, mostra a de número 002"),
                      }));
    EXPECT_EQ(Linha(8), QStringLiteral("/Fugir do lobo :2"));
    EXPECT_EQ(Linha(9), QStringLiteral("%Lutar com o lobo :2,2,5"));
    EXPECT_EQ(Linha(11), QStringLiteral("@002 @+"));
    EXPECT_EQ(painel->Situacao->text(), QStringLiteral("A página 1 passou a ser a 2."));

    ed.Texto->setFocus();
    // One Ctrl+Z undoes all three changed lines.
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed.Texto->toPlainText(), antes);
}

// A refused renumbering shows its reason, disables Aplicar, lists no changes and leaves the book
// as it was.
TEST_F(RenumeraNoEditor, UmaRecusaEDitaENadaMuda)
{
    PoeCursor(12, 3);
    const struct {
        int de, para;
        const char* recusa;
    } casos[] = {
        {5, 9, "Não dá para renumerar: a página 5 não existe."},
        {1, 0, "Não dá para renumerar: nenhuma página pode receber o número 0: a página 0 é onde o jogo começa."},
        {0, 9, "Não dá para renumerar: a página 0 não pode mudar de número: a página 0 é onde o jogo começa."},
    };
    for (const auto& c : casos) {
        // A new hook for each case, capturing the case by reference; setting De and Para must
        // update the dialog's message at once.
        painel->mostraRenumeracao = [&](DialogoRenumera& d) {
            d.De->setValue(c.de);
            d.Para->setValue(c.para);
            EXPECT_EQ(d.Situacao->text(), QString::fromUtf8(c.recusa));
            EXPECT_FALSE(d.Aplicar->isEnabled());
            EXPECT_EQ(d.Mudancas->count(), 0);
            return true;
        };
        // Ctrl+F opens the panel so its own Renumerar button can be clicked.
        Tecla(Qt::Key_F, Qt::ControlModifier);
        QTest::mouseClick(painel->btRenumerar, Qt::LeftButton); // from the panel too
        // The hook returned true, yet nothing changed, since a refused plan has nothing to apply.
        EXPECT_EQ(ed.Texto->toPlainText(), livro);
    }
}
