// A book published on the server: its name, its information file and its folder put in place.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Whether NOME can name a published book: 1 to 40 of a-z, 0-9 and "-".
bool NomePublicavel(const QString& nome);
// What is said of a name that cannot.
extern const QString NomeImpublicavel;

// The bytes of "NOME.inf", the list the library's readers fetch a book by: the text "NOME.txt"
// first, then every other file of the book (its "NOME.htm" and "NOME.inf" left out, as readers
// fetch those apart), in Windows-1252 with CR LF. `recusa` when a name cannot be written so.
struct InformacaoDoLivro {
    QString recusa;
    QByteArray bytes;
};
InformacaoDoLivro EscreveInformacao(const QString& nome, const QStringList& arquivos);

// "NOME.capa": the name of the picture the library shows as the book's cover, beside its text;
// without it the cover is the opening picture.
QString ArquivoDaCapa(const QString& nome);

// Puts the folder `nova` at `destino` in one step: when `destino` exists the two are exchanged
// (renameat2 RENAME_EXCHANGE), so a reader finds the old book or the new one, never none and
// never a mix, and the old one, now at `nova`, is then removed. Both lie in one file system.
// Returns why it failed, empty when it did not.
QString InstalaPasta(const QString& nova, const QString& destino);
