// Every save keeps the version it replaced: the file's bytes as they were, byte for byte, in the
// user's data folder ("versoes", a folder per book named by a hash of its file's path, the path
// written inside), thinned as they age: all of the last hour, one an hour for a day, one a day
// after, at most `LimitesDeVersoes` a book.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QTextDocument;

// One version kept. Its time and counts are in its file's name, so a listing reads no text.
struct VersaoGuardada {
    QString arquivo;       // its file in the book's folder of versions
    QDateTime quando;      // when a save replaced it
    qint64 tamanho = 0;    // bytes
    int palavras = 0;      // words of prose
    int acrescentadas = 0; // words the next version (or the saved file, after the newest) added
    int removidas = 0;     // and removed
};

// The words of prose in an old text, and those a newer one added and removed, counted in the
// lines that differ (a word replaced by another is one added and one removed).
struct PalavrasMudadas {
    int palavras = 0;
    int acrescentadas = 0;
    int removidas = 0;
};
PalavrasMudadas ContaPalavrasMudadas(const QStringList& antigas, const QStringList& novas);

// What a version's file name says (its time and counts), or nothing for a name of no version.
std::optional<VersaoGuardada> VersaoDoNome(const QString& nome);

struct LimitesDeVersoes {
    int versoes = 200;               // a book
    qint64 bytes = qint64(64) << 20; // all of a book's versions together, the newest always kept
};

// Which of `versoes` (the newest first) stay at `agora`: every one of the last hour, the newest
// of each hour for a day, the newest of each day after (hours and days as `agora`'s clock
// counts them), then as many as the limits allow, the newest first.
std::vector<bool> VersoesQueFicam(const std::vector<VersaoGuardada>& versoes, const QDateTime& agora,
                                  const LimitesDeVersoes& limites = {});

// A book's versions as a listing shows them.
struct ListaDeVersoes {
    QString livro;                       // the book's file, as written in its folder
    std::vector<VersaoGuardada> versoes; // the newest first
    int ignorados = 0;                   // files in the folder that are no version of ours
};

class Versoes {
public:
    using Relogio = std::function<QDateTime()>;
    // `pasta` holds a folder a book, made on the first version; `relogio` tells the time of a
    // save, the computer's clock by default (the tests pass their own).
    explicit Versoes(QString pasta, Relogio relogio = {}, LimitesDeVersoes limites = {});
    // "versoes" in the user's data folder.
    static QString PastaPadrao();

    // Keeps what the file `arquivoDoLivro` holds now, before a save writes `novos` over it: not
    // when the file is missing or unreadable, holds the same bytes or is the newest version
    // already. Then thins the book's versions. Whether all went well (a save goes on anyway).
    bool GuardaAntesDeGravar(const QString& arquivoDoLivro, const QByteArray& novos) const;
    // The versions of the book whose file is `arquivoDoLivro`.
    ListaDeVersoes Lista(const QString& arquivoDoLivro) const;
    // A version's bytes; nothing when its file cannot be read.
    static std::optional<QByteArray> Le(const VersaoGuardada& versao);
    // The folder of one book's versions, named by its absolute path.
    QString PastaDoLivro(const QString& arquivoDoLivro) const;

private:
    bool Guarda(const QString& pastaLivro, const QByteArray& antigos, const QByteArray& novos) const;
    // Forgets the versions thinning drops, and counts again the words of each one whose next
    // version went; `novos` follows the newest.
    bool Desbasta(const QString& arquivoDoLivro, const QByteArray& novos) const;

    QString pasta_;
    Relogio relogio_;
    LimitesDeVersoes limites_;
};

// Puts a version's text in the editor's document in place of its own as ONE undo step, and
// marks it not saved: nothing is written until the author saves.
void RestauraVersao(QTextDocument& documento, const QByteArray& bytes);
