// The library as the web reader serves it: the catalogue and, for each entry, its book's folder,
// text and files. Only catalogue entries are books; only the files a book lists are its files.
// Nothing is read outside the books' folder ("vorpek/"), nor any file but a regular one.
#pragma once
#include "biblioteca/IndiceEbook.h"
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A file or folder as it stands on disk: one replaced (a new inode), rewritten or touched has
// another, so every process sees a published, replaced or removed book on its next request.
struct IdentidadeArquivo {
    quint64 dispositivo = 0, inode = 0;
    qint64 tamanho = -1; // -1 when it is not there
    qint64 mudou = 0;    // nanoseconds, of the data
    qint64 trocou = 0;   // nanoseconds, of the inode
    bool operator==(const IdentidadeArquivo&) const = default;
    QByteArray Texto() const;
};
IdentidadeArquivo IdentidadeDe(const QString& caminho);

struct LivroDoAcervo {
    QString local;          // the entry's location, "exemplos/caverna/caverna"
    QString titulo;         // the entry's text before its ":"
    QString pasta;          // the book's folder on disk, ending in "/"
    QString texto;          // the book text's file name inside it
    QString info;           // the info page's name ("caverna.htm")
    QStringList arquivos;   // every file the book lists, its info page included
    QString pastaDosLivros; // the library's books folder: nothing the book names is read outside it
    QByteArray bytes;       // the text as read
    QByteArray impressao;   // a short hash of `bytes`, so a game never goes on in a changed book
    QByteArray geracao;     // names this copy of the book's folder: another once it is replaced
    QString falha;          // why the book cannot be played (its text missing or too big); empty if it can
};

// The most bytes of a book text the web reader opens: opening costs about eight times its
// size in memory for each thread that plays it, and a page of it is laid out at every click.
inline constexpr qint64 MaximoLivroWeb = 2 << 20;
// The most bytes of a file of a book the web reader sends (a sound, an in-page web page).
inline constexpr qint64 MaximoArquivoWeb = 16 << 20;

// The letters of an information page's text kept: the index shows 300 after the book's title,
// a shared link's preview 200.
inline constexpr qsizetype LetrasDaInformacao = 1024;

// A catalogue entry's title: its text before the ":".
QString TituloDoItem(const QString& texto);

// The catalogue as last read, shared by every request until its file changes.
struct CatalogoLido {
    QByteArray geracao; // names this reading of the file
    std::vector<ItemContorno> itens;
    QHash<QString, qsizetype> livros; // each book's location, as the catalogue writes it, to its entry
};

class Acervo {
public:
    // `raiz` is laid out as the sample library: "vorpek/avents.txt" and the books below "vorpek/".
    explicit Acervo(const QString& raiz);

    // The catalogue in outline order; read again when its file changed.
    std::shared_ptr<const CatalogoLido> Catalogo();
    // The book at a location exactly as the catalogue writes it; nothing for any other.
    std::optional<LivroDoAcervo> Livro(const QString& local);
    // The bytes of a file the book lists, when it is one, a regular file and within its bound.
    std::optional<QByteArray> Arquivo(const LivroDoAcervo& livro, const QString& nome) const;
    // The text of the information page ("NAME.htm") of the book at a catalogue location, as one
    // line (TextoDoHtml), its first `LetrasDaInformacao` letters; nothing when the page is missing,
    // refused or larger than a page of information needs, so no link is offered to it. Taken once
    // per version of the file.
    std::optional<QString> Informacao(const QString& local);
    // The name of the picture the book shows as its cover ("NOME.capa" beside its text), when that
    // names one of its files; empty for the opening picture.
    QString Capa(const LivroDoAcervo& livro);
    // A short fingerprint of the book's text, so a game never goes on in a changed book.
    QByteArray Impressao(const LivroDoAcervo& livro);

private:
    struct Lido {
        IdentidadeArquivo identidade;
        bool lido = false; // false when the file was refused
        QByteArray bytes;
        QByteArray impressao; // a short hash of the bytes
    };
    // A small file as last read, read again only when its size or time changed.
    Lido Le(const QString& caminho, qint64 maximo);

    QString raiz_;
    QString livros_; // the books' folder inside it
    QMutex trava_;
    QHash<QString, Lido> lidos_;
    std::shared_ptr<const CatalogoLido> catalogo_;
    // Held only to look a text up or keep it: no page is read or taken under it.
    QMutex travaInformacoes_;
    QHash<QString, std::pair<IdentidadeArquivo, std::optional<QString>>> informacoes_; // by the book's location
};
