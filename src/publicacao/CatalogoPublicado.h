// The server's changes to a library's catalogue (vorpek/avents.txt): a published book's line
// added, replaced or removed, every other byte of the file kept as it was (its Windows-1252
// text, its line ends, its other lines), and the file rewritten whole under a lock.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

// The catalogue's location of the published book NOME: "livros/NOME/NOME".
QString LocalPublicado(const QString& nome);

// The most characters of a book's title or a group's in a catalogue line.
inline constexpr qsizetype MaximoTituloCatalogo = 100;
// Why a title (`qual` names it: "título do livro", "grupo") cannot be written in a catalogue line:
// empty, too long, ":", "|", control characters, or past Windows-1252. Empty when it can.
QString MotivoDoTitulo(const QString& titulo, const QString& qual);

// A file's new bytes, or why it cannot change.
struct Reescrita {
    QString recusa; // in Portuguese; empty when `bytes` are the new file
    QByteArray bytes;
};

// `catalogo` with the line "TITULO:livros/NOME/NOME" under the group titled `grupo`: replaced in
// place when the book is already in that group, else moved or added at the group's end; a group
// not in the catalogue is added at its end. Refused when a title cannot be a catalogue line.
Reescrita ComLivro(QByteArrayView catalogo, const QString& grupo, const QString& titulo, const QString& nome);
// `catalogo` without the book's line; the same bytes when it has none.
QByteArray SemLivro(QByteArrayView catalogo, const QString& nome);
// Whether `catalogo` has the published book NOME's line, and a group titled `grupo`.
bool TemLivro(QByteArrayView catalogo, const QString& nome);
bool TemGrupo(QByteArrayView catalogo, const QString& grupo);
// `catalogo` without the headings of `grupos` that have no line below them.
QByteArray SemGruposVazios(QByteArrayView catalogo, const QStringList& grupos);

// An exclusive flock on a lock file, held while it lives; released by the kernel too when the
// process dies, so a killed process never leaves the library locked.
class Trava {
public:
    explicit Trava(const QString& arquivo);
    ~Trava();
    Trava(const Trava&) = delete;
    Trava& operator=(const Trava&) = delete;
    bool Travada() const { return travada_; }

private:
    int fd_ = -1;
    bool travada_ = false;
};

// Rewrites `arquivo` with what `muda` makes of its bytes (empty when it does not exist yet)
// through a temporary file of the same mode renamed over it, so a reader sees the old file or
// the new one. It does not wait for the disk: a caller holding the lock lets go first and then
// calls EsperaODisco, so publishers waiting on the disk wait together instead of in turn. Returns why it failed, empty when it
// did not; a refusal of `muda` leaves the file as it was.
QString Reescreve(const QString& arquivo, const std::function<Reescrita(const QByteArray&)>& muda);

// Waits until everything written to the file system that holds `pasta` is on the disk: one
// wait for a book's files, folders and catalogue together, which the file system shares among
// everyone waiting at the same time. Why not, or empty.
QString EsperaODisco(const QString& pasta);

// Who published each book, kept by the server in its own folder beside "vorpek/" (never served):
// one "NOME LOGIN" a line.
QString PastaDoServidor(const QString& raizBiblioteca);
// The login that first published NOME; empty when none did.
QByteArray AutorDoLivro(QByteArrayView registro, const QString& nome);
// The record with NOME's publisher set to `login`, or without NOME.
QByteArray ComAutor(QByteArrayView registro, const QString& nome, QByteArrayView login);
QByteArray SemAutor(QByteArrayView registro, const QString& nome);
// Every book `login` published.
QStringList LivrosDoAutor(QByteArrayView registro, QByteArrayView login);
