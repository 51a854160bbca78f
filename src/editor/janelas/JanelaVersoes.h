// "Versões…": the versions the book's saves replaced, each with its date and words, one of them
// beside today's text with the lines that differ coloured, and its restoring.
#pragma once
#include "editor/Diferenca.h"
#include "editor/Versoes.h"
#include <QColor>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextDocument;
class QTreeWidget;

class JanelaVersoes : public QWidget {
    Q_OBJECT
public:
    // `hoje` is the editor's document, today's text.
    JanelaVersoes(const QTextDocument* hoje, QWidget* pai);

    // How a row of the two panes stands.
    enum class Linha { Igual, Mudada, Removida, Acrescentada, Vazia };
    // Its background in the panes.
    static QColor CorDa(Linha linha);

    // Lists `lista`, the versions of the book whose file is `arquivoDoLivro` (empty for a book
    // never saved), and shows the newest beside today's text.
    void Mostra(const QString& arquivoDoLivro, const ListaDeVersoes& lista);

    QLabel* Livro;      // the book's file
    QTreeWidget* Lista; // date, words, words added ("+"), words removed ("−")
    QLabel* Aviso;      // files skipped, or why there is nothing to list
    QLabel *TituloVersao, *TituloHoje, *Resumo;
    QPlainTextEdit *Versao, *Hoje; // the two panes, a row each for the same place
    QPushButton *btProxima, *btRestaurar, *btFechar;

signals:
    // The author asked for the version's bytes in place of today's text.
    void restaurar(const QByteArray& bytes);

private:
    // Shows the version on row `i` of the list beside today's text.
    void MostraVersao(int i);
    // Fills the two panes from the lines and their changes, a row each, alike rows side by side.
    void PoeLado(const QStringList& versao, const QStringList& hoje, const QList<Mudanca>& mudancas);
    // Scrolls both panes to the next change after the one on top.
    void VaiAProximaMudanca();

    const QTextDocument* hoje_;
    std::vector<VersaoGuardada> versoes_;
    QByteArray bytes_;   // of the version shown
    QList<int> inicios_; // the first row of each change
};
