// The book's text in a window of its own, which can be resized and maximised: a second box on
// the editor's one document, so the game still reads what is typed here.
#pragma once
#include <QWidget>

class CaixaTexto;
class QTextDocument;

class JanelaTexto : public QWidget {
    Q_OBJECT
public:
    // `modelo`, the page's box, lends its font and its way to the pages.
    JanelaTexto(QTextDocument* documento, const CaixaTexto* modelo, QWidget* pai);

    CaixaTexto* Texto;

signals:
    // Closed: the editor's page takes the text back.
    void fechada();

protected:
    void closeEvent(QCloseEvent* evento) override;
};
