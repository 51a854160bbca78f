// The library as the web reader serves it.
#include "web/Acervo.h"
#include "biblioteca/Biblioteca.h"
#include "motor/ArquivoLivro.h"
#include "motor/ArquivosDoLivro.h"
#include "web/TextoHtml.h"
#include <QCryptographicHash>
#include <QFile>
#include <sys/stat.h>

namespace {

const QString Catalogo = QStringLiteral("avents.txt");
// A catalogue or an information file bigger than this is not read.
constexpr qint64 MaximoLido = 8 * 1024 * 1024;
// An information page is a few paragraphs: the index reads one for each book.
constexpr qint64 MaximoInformacao = 64 * 1024;
// Information pages' texts kept, a few kilobytes each: a library of this many books is listed
// without reading one page twice.
constexpr qsizetype MaximoInformacoesGuardadas = 16384;

const QString ErroSemTexto = QStringLiteral("O texto deste livro não está na biblioteca.");
const QString ErroLivroGrande =
    QStringLiteral("Este livro tem mais de %1 MB: é grande demais para o leitor na web.").arg(MaximoLivroWeb >> 20);

} // namespace

QByteArray IdentidadeArquivo::Texto() const
{
    return QByteArray::number(dispositivo) + ':' + QByteArray::number(inode) + ':' + QByteArray::number(tamanho) + ':' +
           QByteArray::number(mudou) + ':' + QByteArray::number(trocou);
}

IdentidadeArquivo IdentidadeDe(const QString& caminho)
{
    struct stat st;
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return {};
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

QString TituloDoItem(const QString& texto)
{
    return texto.left(texto.indexOf(u':')).trimmed();
}

Acervo::Acervo(const QString& raiz) : raiz_(raiz.endsWith(u'/') ? raiz : raiz + u'/'), livros_(raiz_ + QStringLiteral("vorpek/"))
{
}

Acervo::Lido Acervo::Le(const QString& caminho, qint64 maximo)
{
    const IdentidadeArquivo identidade = IdentidadeDe(caminho);
    QMutexLocker trava(&trava_);
    Lido& lido = lidos_[caminho];
    if (lido.identidade != identidade) {
        const std::optional<QByteArray> bytes = LeArquivoDoLivro(caminho, maximo, livros_);
        lido.lido = bytes.has_value();
        lido.bytes = bytes.value_or(QByteArray());
        lido.impressao = QCryptographicHash::hash(lido.bytes, QCryptographicHash::Sha256).left(8);
        lido.identidade = identidade;
    }
    return lido;
}

std::shared_ptr<const CatalogoLido> Acervo::Catalogo()
{
    const QString caminho = livros_ + ::Catalogo;
    const IdentidadeArquivo identidade = IdentidadeDe(caminho);
    {
        QMutexLocker trava(&trava_);
        if (catalogo_ && catalogo_->geracao == identidade.Texto())
            return catalogo_;
    }
    const Lido lido = Le(caminho, MaximoLido);
    auto catalogo = std::make_shared<CatalogoLido>();
    catalogo->geracao = lido.identidade.Texto();
    // A bad indentation keeps the entries read before it, as the program's catalogue does.
    catalogo->itens = LeContorno(DivideLinhas(DeWindows1252(lido.bytes))).itens;
    for (qsizetype i = 0; i < qsizetype(catalogo->itens.size()); ++i) {
        const std::optional<LocalLivro> l = LocalDoItem(catalogo->itens[size_t(i)].texto);
        // The first entry of a location is its book.
        if (l && NomeLocalSeguro(l->nome) && !catalogo->livros.contains(l->pasta + l->nome))
            catalogo->livros.insert(l->pasta + l->nome, i);
    }
    QMutexLocker trava(&trava_);
    catalogo_ = catalogo;
    return catalogo;
}

std::optional<LivroDoAcervo> Acervo::Livro(const QString& local)
{
    if (!NomeLocalSeguro(local))
        return std::nullopt;
    const std::shared_ptr<const CatalogoLido> catalogo = Catalogo();
    const auto entrada = catalogo->livros.constFind(local);
    if (entrada == catalogo->livros.constEnd())
        return std::nullopt;
    const ItemContorno& item = catalogo->itens[size_t(*entrada)];
    const std::optional<LocalLivro> l = LocalDoItem(item.texto);
    LivroDoAcervo livro;
    livro.local = local;
    livro.titulo = TituloDoItem(item.texto);
    livro.pasta = livros_ + l->pasta;
    livro.info = l->nome + QStringLiteral(".htm");
    // The folder's own identity first: a folder swapped in whole is another book.
    livro.geracao = IdentidadeDe(livro.pasta).Texto();
    // The information file lists the text first, then every other file of the book.
    const Lido inf = Le(livro.pasta + l->nome + QStringLiteral(".inf"), MaximoLido);
    livro.geracao += '/' + inf.identidade.Texto();
    for (const QString& nome : DivideLinhas(DeWindows1252(inf.bytes)))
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
    livro.geracao += '/' + texto.identidade.Texto();
    if (texto.identidade.tamanho > MaximoLivroWeb)
        livro.falha = ErroLivroGrande;
    else if (!texto.lido)
        livro.falha = ErroSemTexto;
    return livro;
}

std::optional<QByteArray> Acervo::Arquivo(const LivroDoAcervo& livro, const QString& nome) const
{
    if (!livro.arquivos.contains(nome) || !NomeLocalSeguro(nome))
        return std::nullopt;
    return LeArquivoDoLivro(livro.pasta + nome, MaximoArquivoWeb, livros_);
}

std::optional<QString> Acervo::Informacao(const QString& local)
{
    if (!NomeLocalSeguro(local))
        return std::nullopt;
    const QString caminho = livros_ + local + QStringLiteral(".htm");
    const IdentidadeArquivo identidade = IdentidadeDe(caminho);
    {
        QMutexLocker trava(&travaInformacoes_);
        const auto guardada = informacoes_.constFind(local);
        if (guardada != informacoes_.constEnd() && guardada->first == identidade)
            return guardada->second;
    }
    // Outside the lock, so the index and the book pages never wait on a page being read; two
    // requests meeting a new version both take it, and keep the same text.
    const std::optional<QByteArray> htm = LeArquivoDoLivro(caminho, MaximoInformacao, livros_);
    const std::optional<QString> texto = htm ? std::optional(TextoDoHtml(*htm).left(LetrasDaInformacao)) : std::nullopt;
    QMutexLocker trava(&travaInformacoes_);
    if (informacoes_.size() >= MaximoInformacoesGuardadas)
        informacoes_.clear();
    informacoes_.insert(local, {identidade, texto});
    return texto;
}

QString Acervo::Capa(const LivroDoAcervo& livro)
{
    // A picture's name, one line: the file is the server's, and a name it does not list is ignored.
    const QString nome =
        QString::fromUtf8(Le(livro.pasta + livro.texto.chopped(4) + QStringLiteral(".capa"), 1024).bytes).trimmed();
    return livro.arquivos.contains(nome) && nome != livro.info && nome != livro.texto ? nome : QString();
}

QByteArray Acervo::Impressao(const LivroDoAcervo& livro)
{
    return livro.impressao;
}
