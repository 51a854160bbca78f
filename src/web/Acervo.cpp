// The library as the web reader serves it.
#include "web/Acervo.h"
#include "biblioteca/Biblioteca.h"
#include "motor/ArquivoLivro.h"
#include "motor/ArquivosDoLivro.h"
#include <QCryptographicHash>
#include <QFileInfo>

namespace {

const QString Catalogo = QStringLiteral("avents.txt");
// A catalogue or an information file bigger than this is not read.
constexpr qint64 MaximoLido = 8 * 1024 * 1024;
// An information page is a few paragraphs: the index reads one for each book.
constexpr qint64 MaximoInformacao = 64 * 1024;

const QString ErroSemTexto = QStringLiteral("O texto deste livro não está na biblioteca.");
const QString ErroLivroGrande =
    QStringLiteral("Este livro tem mais de %1 MB: é grande demais para o leitor na web.").arg(MaximoLivroWeb >> 20);

} // namespace

QString TituloDoItem(const QString& texto)
{
    return texto.left(texto.indexOf(u':')).trimmed();
}

Acervo::Acervo(const QString& raiz)
    : raiz_(raiz.endsWith(u'/') ? raiz : raiz + u'/'), livros_(raiz_ + QStringLiteral("vorpek/"))
{
}

Acervo::Lido Acervo::Le(const QString& caminho, qint64 maximo)
{
    const QFileInfo info(caminho);
    const qint64 mudou = info.lastModified().toMSecsSinceEpoch();
    QMutexLocker trava(&trava_);
    Lido& lido = lidos_[caminho];
    if (lido.tamanho != info.size() || lido.mudou != mudou) {
        const std::optional<QByteArray> bytes = LeArquivoDoLivro(caminho, maximo, livros_);
        lido.lido = bytes.has_value();
        lido.bytes = bytes.value_or(QByteArray());
        lido.impressao = QCryptographicHash::hash(lido.bytes, QCryptographicHash::Sha256).left(8);
        lido.tamanho = info.size();
        lido.mudou = mudou;
    }
    return lido;
}

std::vector<ItemContorno> Acervo::Catalogo()
{
    // A bad indentation keeps the entries read before it, as the program's catalogue does.
    return LeContorno(DivideLinhas(DeWindows1252(Le(livros_ + ::Catalogo, MaximoLido).bytes))).itens;
}

std::optional<LivroDoAcervo> Acervo::Livro(const QString& local)
{
    if (!NomeLocalSeguro(local))
        return std::nullopt;
    for (const ItemContorno& item : Catalogo()) {
        const std::optional<LocalLivro> l = LocalDoItem(item.texto);
        if (!l || l->pasta + l->nome != local || !NomeLocalSeguro(l->nome))
            continue;
        LivroDoAcervo livro;
        livro.local = local;
        livro.titulo = TituloDoItem(item.texto);
        livro.pasta = livros_ + l->pasta;
        livro.info = l->nome + QStringLiteral(".htm");
        // The information file lists the text first, then every other file of the book.
        for (const QString& nome : DivideLinhas(DeWindows1252(Le(livro.pasta + l->nome + QStringLiteral(".inf"), MaximoLido).bytes)))
            if (NomeLocalSeguro(nome))
                livro.arquivos << nome;
        if (livro.arquivos.isEmpty())
            return std::nullopt;
        livro.texto = livro.arquivos.first();
        livro.arquivos << livro.info;
        livro.pastaDosLivros = livros_;
        // The text the game plays and its fingerprint come from one reading.
        const Lido texto = Le(livro.pasta + livro.texto, MaximoLivroWeb);
        livro.bytes = texto.bytes;
        livro.impressao = texto.impressao;
        if (texto.tamanho > MaximoLivroWeb)
            livro.falha = ErroLivroGrande;
        else if (!texto.lido)
            livro.falha = ErroSemTexto;
        return livro;
    }
    return std::nullopt;
}

std::optional<QByteArray> Acervo::Arquivo(const LivroDoAcervo& livro, const QString& nome) const
{
    if (!livro.arquivos.contains(nome) || !NomeLocalSeguro(nome))
        return std::nullopt;
    return LeArquivoDoLivro(livro.pasta + nome, MaximoArquivoWeb, livros_);
}

QByteArray Acervo::Informacao(const QString& local)
{
    if (!NomeLocalSeguro(local))
        return {};
    return Le(livros_ + local + QStringLiteral(".htm"), MaximoInformacao).bytes;
}

QByteArray Acervo::Impressao(const LivroDoAcervo& livro)
{
    return livro.impressao;
}
