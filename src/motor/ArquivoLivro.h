// Book text files: Windows-1252 on disk, lines in the editor's document.
#pragma once
#include <QString>
#include <QStringList>

class QTextDocument;

// Splits a file's text into lines at CR LF, LF or CR; a final line break ends the
// last line and does not start an empty one.
QStringList DivideLinhas(const QString& texto);
// The most bytes of a book text the program opens, so a wrong file named cannot fill the memory.
inline constexpr qint64 MaximoTextoLivro = 64 << 20;
// Reads a book file into `documento`. Returns false when the file cannot be read, is no
// regular file or holds more than `MaximoTextoLivro` bytes.
bool CarregaLivro(const QString& caminho, QTextDocument& documento);
// Replaces the document's text by these lines.
void PoeLinhas(QTextDocument& documento, const QStringList& linhas);
QString DeWindows1252(const QByteArray& bytes);
QByteArray ParaWindows1252(const QString& texto);
// Where `linha` first holds a character that a book file (Windows-1252) cannot keep, such as a
// typed "→", which would be written as a "?" or a control byte; -1 when it holds none.
qsizetype ForaDeWindows1252(const QString& linha);

// The document's lines, each followed by CR LF, in Windows-1252: the bytes of its book file.
QByteArray BytesDoLivro(const QTextDocument& documento);
// Writes every line followed by CR LF, in Windows-1252, through a temporary file renamed
// over the old one; a failure raises ErroRelatado and leaves the previous file whole. No lines
// make an empty file.
void GravaLinhas(const QString& caminho, const QStringList& linhas);
// The same for any bytes.
void GravaBytes(const QString& caminho, const QByteArray& dados);
