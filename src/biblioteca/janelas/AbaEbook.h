// The instruction e-book page 'Ebook': the index outline and the browser `NavegadorEbook`.
#pragma once
#include "biblioteca/IndiceEbook.h"
#include <QUrl>
#include <QWidget>

class BarraMedidor;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class Navegador;

class AbaEbook : public QWidget {
    Q_OBJECT
public:
    AbaEbook(QWidget* pai, QLineEdit* server, const QString& dirProg, const QColor& corAba);

    // Replaces the index by an outline.
    void MostraIndice(const Contorno& contorno);
    void AbreItemDoIndice();
    void Interrompe();
    // Navigates `NavegadorEbook`; the browser is created when the page is first shown.
    void Navega(const QString& endereco);
    void Para();
    QUrl Endereco() const { return endereco_; }

    QLabel* Cabecalho; // the heading, a drag surface
    QTreeWidget* Indice;
    QPushButton* BotaoInterrompe;
    QLabel* LuzEbook;
    BarraMedidor* MedidorEbook;
    Navegador* NavegadorEbook = nullptr;

protected:
    void showEvent(QShowEvent*) override;

private:
    void CriaNavegador();
    void Luz(QColor cor);

    QLineEdit* server_;
    QString dirProg_;
    QUrl endereco_;
};
