// Edits to a book's lines, as find-and-replace and renumbering make them: the editor applies a
// list to its document as one undo step, the command line to the file's bytes, where every
// byte outside the changed spans stays as it was (encoding, line ends, the rest of each line).
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QTextDocument;

// One span of one line replaced: `tamanho` characters from column `inicio` (both from 0) of
// line `linha` (from 0) become `novo`. A list is sorted by line and column, without overlaps,
// and no `novo` holds a line break.
struct Edicao {
    int linha = 0;
    int inicio = 0;
    int tamanho = 0;
    QString novo;
    bool operator==(const Edicao&) const = default;
};

// The lines with the edits made.
QStringList AplicaEdicoes(QStringList linhas, const QList<Edicao>& edicoes);

// The editor's document as lines, one a block, in the numbering the edits use.
QStringList LinhasDoDocumento(const QTextDocument& documento);

// The edits made in the editor's document as ONE undo step, from the last back so the columns
// of the earlier ones still hold.
void AplicaAoDocumento(QTextDocument& documento, const QList<Edicao>& edicoes);

// A book file's lines, split as `DivideLinhas` splits them, from its Windows-1252 bytes.
QStringList LinhasDosBytes(const QByteArray& bytes);

// The file's bytes with the edits made, every other byte kept; the edits' lines and columns
// are those of `LinhasDosBytes` (Windows-1252 takes one byte a character). A new text the
// code page cannot hold gives the error, in Portuguese, and no bytes.
struct BytesEditados {
    QByteArray bytes;
    QString erro;
};
BytesEditados AplicaAosBytes(const QByteArray& original, const QList<Edicao>& edicoes);

// The error for a new text that cannot go into a book file (a line break, or a character
// outside Windows-1252), or nothing.
std::optional<QString> ErroDeTextoNovo(const QString& novo);
