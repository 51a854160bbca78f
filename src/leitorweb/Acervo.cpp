// The library as the web reader serves it.
#include "leitorweb/Acervo.h"
#include "biblioteca/Biblioteca.h"
#include "motor/ArquivoLivro.h"
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// The path is relative to raiz_, and Catalogo() writes it as ::Catalogo because the member
// function of the same name hides it inside the class.
const QString Catalogo = QStringLiteral("vorpek/avents.txt");
// A catalogue, an information file or a book bigger than this is not read.
constexpr qint64 MaximoLido = 8 * 1024 * 1024;

} // namespace

QString TituloDoItem(const QString& texto)
{
    // When there is no ':', indexOf gives -1 and left(-1) returns the whole string, so such an
    // entry's title is all of its trimmed text.
    return texto.left(texto.indexOf(u':')).trimmed();
}

// raiz_ always ends in '/', so later paths are built by plain concatenation: "/srv/lib" and
// "/srv/lib/" both become "/srv/lib/".
Acervo::Acervo(const QString& raiz) : raiz_(raiz.endsWith(u'/') ? raiz : raiz + u'/') {}

Acervo::Lido Acervo::Le(const QString& caminho)
{
    const QFileInfo info(caminho);
    // A missing, non-regular or oversized file gives a default Lido, with empty bytes and an empty
    // fingerprint, and leaves the cache untouched.
    if (!info.isFile() || info.size() > MaximoLido)
        return {};
    const qint64 mudou = info.lastModified().toMSecsSinceEpoch();
    QMutexLocker trava(&trava_);
    // The first lookup of a path inserts a default entry whose tamanho of -1 never equals a real
    // size, which forces the first read.
    Lido& lido = lidos_[caminho];
    if (lido.tamanho != info.size() || lido.mudou != mudou) {
        QFile arquivo(caminho);
        // The read is capped at MaximoLido even if the file grew after the stat; a failed open
        // stores empty bytes under the current size and time.
        lido.bytes = arquivo.open(QIODevice::ReadOnly) ? arquivo.read(MaximoLido) : QByteArray();
        // The fingerprint is the first 8 bytes of the SHA-256 of exactly the bytes kept, so empty
        // bytes still get a fingerprint.
        lido.impressao = QCryptographicHash::hash(lido.bytes, QCryptographicHash::Sha256).left(8);
        lido.tamanho = info.size();
        lido.mudou = mudou;
    }
    // The entry is returned by value, so the caller keeps its data after the lock is released.
    return lido;
}

std::vector<ItemContorno> Acervo::Catalogo()
{
    // A bad indentation keeps the entries read before it, as the program's catalogue does.
    return LeContorno(DivideLinhas(DeWindows1252(Le(raiz_ + ::Catalogo).bytes))).itens;
}

std::optional<LivroDoAcervo> Acervo::Livro(const QString& local)
{
    if (!NomeLocalSeguro(local))
        return std::nullopt;
    for (const ItemContorno& item : Catalogo()) {
        const std::optional<LocalLivro> l = LocalDoItem(item.texto);
        // The first entry whose folder plus name equals the location exactly is the one used; any
        // other entry is skipped.
        if (!l || l->pasta + l->nome != local || !NomeLocalSeguro(l->nome))
            continue;
        LivroDoAcervo livro;
        livro.local = local;
        livro.titulo = TituloDoItem(item.texto);
        livro.pasta = raiz_ + QStringLiteral("vorpek/") + l->pasta;
        livro.info = l->nome + QStringLiteral(".htm");
        // The information file lists the text first, then every other file of the book.
        for (const QString& nome : DivideLinhas(DeWindows1252(Le(livro.pasta + l->nome + QStringLiteral(".inf")).bytes)))
            if (NomeLocalSeguro(nome))
                livro.arquivos << nome;
        // An unreadable information file, or one with no acceptable name, gives no book, and later
        // catalogue entries are not tried.
        if (livro.arquivos.isEmpty())
            return std::nullopt;
        livro.texto = livro.arquivos.first();
        // The info page is appended after the text is chosen, so it can be served but is never
        // taken as the text.
        livro.arquivos << livro.info;
        return livro;
    }
    return std::nullopt;
}

std::optional<QString> Acervo::Arquivo(const LivroDoAcervo& livro, const QString& nome) const
{
    if (!livro.arquivos.contains(nome) || !NomeLocalSeguro(nome))
        return std::nullopt;
    const QString caminho = livro.pasta + nome;
    // The file is checked on each call, so a listed name that is missing on disk gives nothing.
    if (!QFileInfo(caminho).isFile())
        return std::nullopt;
    return caminho;
}

QByteArray Acervo::Impressao(const LivroDoAcervo& livro)
{
    // The fingerprint comes through Le's cache; an unreadable or oversized text gives an empty
    // one.
    return Le(livro.pasta + livro.texto).impressao;
}
