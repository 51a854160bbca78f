#include "publicacao/Publicador.h"
#include "bancada/Verificador.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/Figuras.h"
#include "motor/TextoLivro.h"
#include "publicacao/CatalogoPublicado.h"
#include "publicacao/LeitorPacote.h"
#include "publicacao/LivroPublicado.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace {

struct Lugares {
    QString livros;    // vorpek/livros/
    QString servidor;  // .publicar/, never served
    QString catalogo;  // vorpek/avents.txt
    QString autores;   // who published what
    QString trava;
};

Lugares LugaresDe(const QString& raiz)
{
    const QString servidor = PastaDoServidor(raiz);
    const QString vorpek = QDir(raiz).filePath(QStringLiteral("vorpek/"));
    return {vorpek + QStringLiteral("livros/"), servidor, vorpek + QStringLiteral("avents.txt"),
            servidor + QStringLiteral("autores"), servidor + QStringLiteral("trava")};
}

// The folder the working folders lie in, made when missing; empty when it cannot be. In the
// server's folder, so the books' folder is never listed for leftovers, unless that lies in another
// file system than the books, into which a folder could not be renamed.
QString PastaDosTrabalhos(const Lugares& l)
{
    if (!QDir().mkpath(l.livros) || !QDir().mkpath(l.servidor))
        return {};
    struct stat servidor, livros;
    const bool juntos = ::stat(QFile::encodeName(l.servidor).constData(), &servidor) == 0 &&
                        ::stat(QFile::encodeName(l.livros).constData(), &livros) == 0 && servidor.st_dev == livros.st_dev;
    const QString trabalho = juntos ? l.servidor + QStringLiteral("trabalho/") : l.livros + QStringLiteral(".trabalho/");
    return QDir().mkpath(trabalho) ? trabalho : QString();
}

const QString ErroPastas = QStringLiteral("Não foi possível criar as pastas da biblioteca.");
const QString ErroTrava = QStringLiteral("Não foi possível travar a biblioteca.");

// A folder in the working folder beside the books that a publishing or a removal works in, held
// by an flock on the folder itself while it lives: the kernel lets go of it when the process dies,
// so a folder nobody holds is a killed process's leftover. Made under the library's lock.
class PastaDeTrabalho {
public:
    PastaDeTrabalho(const QString& trabalho, const QString& prefixo) : pasta_(trabalho + prefixo + QStringLiteral("-XXXXXX"))
    {
        if (pasta_.isValid())
            fd_ = ::open(QFile::encodeName(pasta_.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~PastaDeTrabalho()
    {
        pasta_.remove();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Valida() const { return fd_ >= 0; }
    QString Caminho() const { return pasta_.path(); }

private:
    QTemporaryDir pasta_;
    int fd_ = -1;
};

// Removes the working folders no living process holds. Under the library's lock, where every
// working folder is made, so none is taken between its making and its flock. They have a folder
// of their own, so a library of thousands of books is not listed at each publishing.
void RemoveRestos(const QString& trabalho)
{
    const QDir dir(trabalho);
    for (const QString& nome : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        const QString caminho = dir.filePath(nome);
        const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            QDir(caminho).removeRecursively();
        ::close(fd);
    }
}

QByteArray LeTudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool UmZip(QByteArrayView pacote)
{
    return pacote.startsWith("PK\x03\x04") || pacote.startsWith("PK\x05\x06");
}

// A package past its bounds (a zip bomb among them) is too large; one that could not be written
// is the server's failure.
int StatusDaRecusa(TipoDeRecusa tipo)
{
    return tipo == TipoDeRecusa::Limite ? 413 : tipo == TipoDeRecusa::Gravacao ? 500 : 422;
}

// Why a picture the book shows cannot be loaded by its readers; empty when it can.
QString MotivoDaFigura(const QString& pasta, const QString& nome, qint64 pixels)
{
    const QString sufixo = nome.section(u'.', -1).toLower();
    try {
        LeFigura(pasta + nome, sufixo == u"bmp" || sufixo == u"dib", {pasta, pixels});
    } catch (const ErroRelatado& e) {
        return e.texto();
    }
    return {};
}

// The checker's errors, one a line with its line number, then the pictures that cannot be
// loaded; empty when there are none.
QString ErrosDoVerificador(const QString& pasta, const QString& nome, qint64 pixels)
{
    QTextDocument documento;
    if (!CarregaLivro(pasta + nome + QStringLiteral(".txt"), documento))
        return QStringLiteral("Não foi possível ler o texto do livro.");
    TextoLivro texto(&documento);
    const Verificacao v = VerificaLivro(texto, pasta);
    QStringList erros;
    for (const Problema& p : v.problemas)
        if (p.erro)
            erros << FormataProblema(nome + QStringLiteral(".txt"), p);
    for (const ArquivoNomeado& a : v.arquivos)
        if (a.tipo == ArquivoNomeado::Tipo::Figura && a.existe)
            if (const QString motivo = MotivoDaFigura(pasta, a.nome, pixels); !motivo.isEmpty())
                erros << FormataProblema(nome + QStringLiteral(".txt"), {a.linha, true, motivo});
    return erros.isEmpty() ? QString() : QStringLiteral("O verificador achou erros no livro:\n") + erros.join(u'\n');
}

// Every file below `pasta`, relative to it.
QStringList ArquivosDaPasta(const QString& pasta)
{
    QStringList arquivos;
    const QDir dir(pasta);
    for (QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        arquivos << dir.relativeFilePath(it.next());
    arquivos.sort();
    return arquivos;
}

// The package read, checked and unpacked into `temporaria`; a refusal when it cannot be.
ResultadoPublicacao DesempacotaEConfere(const QString& temporaria, const QString& nome, QByteArrayView pacote,
                                const LimitesPacote& limites, qint64 pixels)
{
    if (pacote.size() > limites.bytes)
        return {413, limites.PassaDosBytes()};
    if (!UmZip(pacote))
        return {400, QStringLiteral("O corpo do pedido não é um pacote de livro (zip).")};
    const LivroDesempacotado d = DesempacotaLivro(pacote, temporaria, limites);
    if (!d.recusa.isEmpty())
        return {StatusDaRecusa(d.tipo), QStringLiteral("Pacote recusado: ") + d.recusa};
    if (QDir(d.pasta).dirName() != nome)
        return {422, QStringLiteral("O pacote traz o livro \"%1\", não \"%2\".")
                         .arg(NomeNaMensagem(QDir(d.pasta).dirName()), nome)};
    if (const QString erros = ErrosDoVerificador(d.pasta, nome, pixels); !erros.isEmpty())
        return {422, erros};
    const InformacaoDoLivro info = EscreveInformacao(nome, ArquivosDaPasta(d.pasta));
    if (!info.recusa.isEmpty())
        return {422, info.recusa};
    // Not yet seen by anyone: it reaches the disk with the rest of the book.
    QFile inf(d.pasta + nome + QStringLiteral(".inf"));
    if (!inf.open(QIODevice::WriteOnly) || inf.write(info.bytes) != info.bytes.size() || !inf.flush())
        return {500, QStringLiteral("Não foi possível gravar a lista de arquivos do livro.")};
    return {0, {}};
}

// Who published NOME, read under the lock; 403 when another member did.
ResultadoPublicacao ConfereAutor(const Lugares& l, const QString& nome, QByteArrayView login)
{
    const QByteArray autor = AutorDoLivro(LeTudo(l.autores), nome);
    if (!autor.isEmpty() && autor != login)
        return {403, QStringLiteral("O livro \"%1\" foi publicado por outro membro.").arg(nome)};
    return {0, {}};
}

QString GravaAutores(const Lugares& l, const std::function<QByteArray(const QByteArray&)>& muda)
{
    return Reescreve(l.autores, [&](const QByteArray& antes) { return Reescrita{{}, muda(antes)}; });
}

// The unpacked book put in place and the catalogue and the record of authors rewritten, under
// the lock; nothing here waits for the disk, so the lock is held only for renames.
ResultadoPublicacao InstalaLivro(const Lugares& l, const PedidoPublicacao& pedido, const QString& temporaria,
                                 const std::function<void(EtapaPublicacao)>& passa)
{
    const Trava trava(l.trava);
    if (!trava.Travada())
        return {500, ErroTrava};
    if (ResultadoPublicacao r = ConfereAutor(l, pedido.nome, pedido.login); r.status != 0)
        return r;
    const QString grupo = pedido.grupo.isEmpty() ? GrupoPadrao : pedido.grupo;
    // A group the catalogue cannot take is refused before the book is put in place; the new
    // catalogue made here is written below unless the file changed meanwhile.
    const QByteArray catalogo = LeTudo(l.catalogo);
    const Reescrita comLivro = ComLivro(catalogo, grupo, pedido.nome, pedido.nome);
    if (!comLivro.recusa.isEmpty())
        return {422, comLivro.recusa};
    const QString destino = l.livros + pedido.nome;
    const bool substituido = QFileInfo::exists(destino);
    if (const QString erro = InstalaPasta(temporaria + u'/' + pedido.nome, destino); !erro.isEmpty())
        return {500, erro};
    passa(EtapaPublicacao::Trocado);
    if (const QString erro = Reescreve(l.catalogo, [&](const QByteArray& antes) {
            return antes == catalogo ? comLivro : ComLivro(antes, grupo, pedido.nome, pedido.nome);
        }); !erro.isEmpty())
        return {500, erro};
    if (const QString erro = GravaAutores(l, [&](const QByteArray& antes) { return ComAutor(antes, pedido.nome, pedido.login); });
        !erro.isEmpty())
        return {500, erro};
    return {substituido ? 200 : 201, {}};
}

// `r` once the catalogue and the record of authors are on the disk, waited for after the lock
// is let go; the failure when they are not.
ResultadoPublicacao ComCatalogoNoDisco(const Lugares& l, const ResultadoPublicacao& r)
{
    if (const QString erro = EsperaODisco(l.livros); !erro.isEmpty())
        return {500, erro};
    return r;
}

} // namespace

ResultadoPublicacao PublicaLivro(const QString& raiz, const PedidoPublicacao& pedido, QByteArrayView pacote,
                                 const LimitesPacote& limites, qint64 pixelsPorFigura)
{
    if (!NomePublicavel(pedido.nome))
        return {400, NomeImpublicavel};
    const Lugares l = LugaresDe(raiz);
    const QString trabalho = PastaDosTrabalhos(l);
    if (trabalho.isEmpty())
        return {500, ErroPastas};
    const auto passa = [&](EtapaPublicacao etapa) {
        if (pedido.aoPassar)
            pedido.aoPassar(etapa);
    };
    // Unpacked beside the books, so the folder moves in by a rename in one file system.
    std::optional<PastaDeTrabalho> temporaria;
    {
        const Trava trava(l.trava);
        if (!trava.Travada())
            return {500, ErroTrava};
        RemoveRestos(trabalho);
        temporaria.emplace(trabalho, QStringLiteral("publicando"));
    }
    if (!temporaria->Valida())
        return {500, QStringLiteral("Não foi possível criar uma pasta temporária.")};
    if (ResultadoPublicacao r = DesempacotaEConfere(temporaria->Caminho(), pedido.nome, pacote, limites, pixelsPorFigura); r.status != 0)
        return r;
    // The new book is on the disk before any name points to it, so a crash never leaves the
    // catalogue naming files that were lost.
    if (const QString erro = EsperaODisco(temporaria->Caminho()); !erro.isEmpty())
        return {500, erro};
    passa(EtapaPublicacao::Desempacotado);
    const ResultadoPublicacao r = InstalaLivro(l, pedido, temporaria->Caminho(), passa);
    return r.status >= 300 ? r : ComCatalogoNoDisco(l, r);
}

namespace {

ResultadoPublicacao RetiraLivro(const Lugares& l, const QString& nome, QByteArrayView login)
{
    const Trava trava(l.trava);
    if (!trava.Travada())
        return {500, ErroTrava};
    if (AutorDoLivro(LeTudo(l.autores), nome).isEmpty())
        return {404, QStringLiteral("Nenhum membro publicou o livro \"%1\".").arg(nome)};
    if (ResultadoPublicacao r = ConfereAutor(l, nome, login); r.status != 0)
        return r;
    const QString trabalho = PastaDosTrabalhos(l);
    if (trabalho.isEmpty())
        return {500, ErroPastas};
    // The catalogue loses the line first, so no reader is sent to a book being removed.
    if (const QString erro = Reescreve(l.catalogo, [&](const QByteArray& antes) { return Reescrita{{}, SemLivro(antes, nome)}; });
        !erro.isEmpty())
        return {500, erro};
    const PastaDeTrabalho fora(trabalho, QStringLiteral("removendo"));
    if (fora.Valida())
        QDir().rename(l.livros + nome, fora.Caminho() + QStringLiteral("/livro"));
    if (const QString erro = GravaAutores(l, [&](const QByteArray& antes) { return SemAutor(antes, nome); }); !erro.isEmpty())
        return {500, erro};
    return {204, {}};
}

} // namespace

ResultadoPublicacao RemoveLivro(const QString& raiz, const QString& nome, QByteArrayView login)
{
    if (!NomePublicavel(nome))
        return {400, NomeImpublicavel};
    const Lugares l = LugaresDe(raiz);
    const ResultadoPublicacao r = RetiraLivro(l, nome, login);
    return r.status >= 300 ? r : ComCatalogoNoDisco(l, r);
}
