// The program's file dialogs, wide enough that the columns of the file list show their whole
// titles and the files' names, sizes, kinds and dates.
#pragma once
#include <QFileDialog>
#include <memory>

// A dialog that opens an existing file (`modo` AcceptOpen) or names one to write (AcceptSave),
// starting at `lugar`, a folder or a file in one.
std::unique_ptr<QFileDialog> NovoDialogoArquivo(QWidget* pai, const QString& titulo, const QString& lugar, const QString& filtro,
                                                QFileDialog::AcceptMode modo, QFileDialog::Options opcoes = {});
// Shows such a dialog and waits: the file chosen, or empty when the person gave up.
QString EscolheArquivo(QWidget* pai, const QString& titulo, const QString& lugar, const QString& filtro,
                       QFileDialog::AcceptMode modo, QFileDialog::Options opcoes = {});
