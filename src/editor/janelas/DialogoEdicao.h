// "Edição…": the book as a printed edition (PDF) or an EPUB. The author chooses the format, the
// paper and the file, sees the checker's errors or the edition's warnings, and opens the result.
// A file already there is replaced only after a second click on "Fazer a edição".
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TextoLivro;

class DialogoEdicao : public QDialog {
    Q_OBJECT
public:
    // `livro` is the book's file (its numbering and information page lie beside it); the text is
    // read from `texto`, as the editor holds it.
    DialogoEdicao(TextoLivro& texto, const QString& livro, QWidget* pai);

    QComboBox *Formato, *Papel;
    QLineEdit* Saida;
    QPushButton *Escolher, *Fazer, *Abrir;
    QLabel* Situacao;
    QListWidget* Avisos; // the checker's errors, or the edition's warnings
    // Opens the finished file; the program's desktop by default, a test may look instead.
    std::function<void(const QString&)> abre;

    void FazEdicao();

private:
    void TrocaFormato();

    TextoLivro& texto_;
    QString livro_;
    QString confirmada_; // the file already there the author chose to replace
};
