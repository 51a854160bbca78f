// The editor page 'Edicao': the book text, tag menu, colour palettes, find, and the
// buttons that save, test and preview the book.
#pragma once
#include <QWidget>

class BotaoImagem;
class BotaoQuadros;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class PaginaEditor : public QWidget {
    Q_OBJECT
public:
    PaginaEditor(QWidget* pai, const QImage& btUp, const QImage& btDw, const QColor& corPagina);

    QPlainTextEdit* Texto;
    QLabel* Label7;
    QLabel* Image5;
    QLabel* Image6;
    QLabel* Shape1;
    QLineEdit* Edit2;
    QListWidget* Lb1;
    QPushButton* SpeedButton3;
    BotaoQuadros *btPesq, *btIns, *btSave, *btVer;
    BotaoImagem* TesJog;
    QDialog* Achar;
    QLineEdit* AcharTexto;

    // Puts the colour of a palette pixel into the tag field.
    void PegaCor(QLabel* paleta, QPoint ponto);
    void EscolheModelo(int entrada);
    void Insere();
    void MostraAchar();
    void AchaProximo();
    // The line of the caret, counted from 0.
    int LinhaDoCursor() const;

signals:
    void testar();
    void verPressionado();
    void verSolto();
    void salvar();
    void alternaVariaveis();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
};

