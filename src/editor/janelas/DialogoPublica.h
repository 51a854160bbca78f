// "Publicar…": asks what the library shows of the book (its title, a short description, the
// catalogue's group and the cover), filled from the last publishing of that book; "Publicar"
// stays off while a field is past its bound, and says why.
#pragma once
#include "publicacao/DadosPublicacao.h"
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class DialogoPublica : public QDialog {
    Q_OBJECT
public:
    // `figuras`: the pictures the book's text shows, which may be its cover.
    DialogoPublica(const DadosPublicacao& lembrados, const QStringList& figuras, QWidget* pai);

    QLineEdit *Titulo, *Grupo;
    QPlainTextEdit* Descricao;
    QComboBox* Capa;  // the opening picture first, then `figuras`
    QLabel* Situacao; // why "Publicar" is off; empty when it is on
    QPushButton* Publicar;

    DadosPublicacao Dados() const;

private:
    void Confere();
};
