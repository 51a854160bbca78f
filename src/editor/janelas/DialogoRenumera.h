// "Renumerar página": asks for the page and its new number, and shows the plan (each line that
// changes, before and after, and the warnings) or why not, before anything is changed.
#pragma once
#include "editor/Renumera.h"
#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

class DialogoRenumera : public QDialog {
    Q_OBJECT
public:
    // `linhas` is the book; `pagina` the page offered first (-1: none).
    DialogoRenumera(const QStringList& linhas, int pagina, QWidget* pai);

    QSpinBox *De, *Para;
    QLabel* Situacao;      // what changes, or the refusal
    QListWidget* Mudancas; // "linha: antes → depois" for each line, then the warnings
    QPushButton* Aplicar;  // only while the plan is not refused

    // The plan for the numbers shown now.
    const Renumeracao& Plano() const { return plano_; }

private:
    void Planeja();

    QStringList linhas_;
    Renumeracao plano_;
};
