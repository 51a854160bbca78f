#include "publicacao/Publicador.h"
#include "arquivos/PastaJogo.h"
#include "bancada/Verificador.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/Figuras.h"
#include "motor/TextoLivro.h"
#include "publicacao/CatalogoPublicado.h"
#include "publicacao/DadosPublicacao.h"
#include "publicacao/LeitorPacote.h"
#include "publicacao/LivroPublicado.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Lugares {
    QString livros;   // vorpek/livros/
    QString servidor; // .publicar/, never served
    QString catalogo; // vorpek/avents.txt
    QString autores;  // who published what
    QString grupos;   // the catalogue groups publishing made
    QString trava;
};

Lugares LugaresDe(const QString& raiz)
{
    const QString servidor = PastaDoServidor(raiz);
    const QString vorpek = QDir(raiz).filePath(QStringLiteral("vorpek/"));
    return {vorpek + QStringLiteral("livros/"),    servidor,
            vorpek + QStringLiteral("avents.txt"), servidor + QStringLiteral("autores"),
            servidor + QStringLiteral("grupos"),   servidor + QStringLiteral("trava")};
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
    try {
        LeFigura(pasta + nome, BitmapPelaExtensao(nome), {pasta, pixels});
    } catch (const ErroRelatado& e) {
        return e.texto();
    }
    return {};
}

const QString ErrosNoLivro = QStringLiteral("O verificador achou erros no livro:\n");

// What the checker makes of an unpacked book: its errors, one a line with its line number, empty
// when there are none; and every file its text names.
struct LivroConferido {
    QString erros;
    QSet<QString> nomeados;
    QSet<QString> figuras; // those of them that are pictures: the covers the book may have
};

// A name that leaves the book's folder is refused alone, whatever lies where it points, so the
// answer says nothing of the server's disk.
QStringList NomesForaDaPasta(const Verificacao& v, const QString& texto)
{
    QStringList erros;
    for (const ArquivoNomeado& a : v.arquivos)
        if (const QString motivo = MotivoDoNome(a.nome); !motivo.isEmpty())
            erros << FormataProblema(texto, {a.linha, true, motivo});
    return erros;
}

// The checker's errors, then every file the text names and the package lacks and every picture
// its readers could not load: a book published with either shows its readers a broken page.
LivroConferido ConfereLivro(const QString& pasta, const QString& nome, qint64 pixels)
{
    QTextDocument documento;
    if (!CarregaLivro(pasta + nome + QStringLiteral(".txt"), documento))
        return {QStringLiteral("Não foi possível ler o texto do livro."), {}, {}};
    TextoLivro texto(&documento);
    const Verificacao v = VerificaLivro(texto, pasta);
    const QString arquivoTexto = nome + QStringLiteral(".txt");
    if (const QStringList fora = NomesForaDaPasta(v, arquivoTexto); !fora.isEmpty())
        return {ErrosNoLivro + fora.join(u'\n'), {}, {}};
    QStringList erros;
    for (const Problema& p : v.problemas)
        if (p.erro)
            erros << FormataProblema(arquivoTexto, p);
    LivroConferido conferido;
    for (const ArquivoNomeado& a : v.arquivos) {
        if (!a.existe)
            erros << FormataProblema(arquivoTexto, {a.linha, true, FaltaArquivo(a)});
        else if (a.tipo == ArquivoNomeado::Tipo::Figura)
            if (const QString motivo = MotivoDaFigura(pasta, a.nome, pixels); !motivo.isEmpty())
                erros << FormataProblema(arquivoTexto, {a.linha, true, motivo});
        conferido.nomeados.insert(a.nome);
        if (a.tipo == ArquivoNomeado::Tipo::Figura)
            conferido.figuras.insert(a.nome);
    }
    if (!erros.isEmpty())
        conferido.erros = QString(ErrosNoLivro + erros.join(u'\n')).replace(pasta, QString());
    return conferido;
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

// Removes every file of the unpacked book that its text does not name, but the text itself, its
// information page and its album and dice strips, and then the folders left empty: a package
// carries nothing else onto the server's disk.
void PodaArquivos(const QString& pasta, const QString& nome, QSet<QString> fica)
{
    fica << nome + QStringLiteral(".txt") << nome + QStringLiteral(".htm");
    for (const QString& figura : FigurasDaPasta)
        fica << figura;
    for (const QString& arquivo : ArquivosDaPasta(pasta))
        if (!fica.contains(arquivo))
            QFile::remove(pasta + arquivo);
    QStringList pastas;
    for (QDirIterator it(pasta, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
        pastas << it.next();
    // The deepest first, so a folder whose folders went is empty in its turn.
    std::sort(pastas.begin(), pastas.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& p : pastas)
        QDir().rmdir(p);
}

qint64 TamanhoDaPasta(const QString& pasta)
{
    qint64 bytes = 0;
    for (QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

const QString PacoteRecusado = QStringLiteral("Pacote recusado: ");

// The author's fields the package carries ("NOME.pub"), read with every bound; none when it has
// none, as a package of an older program.
ResultadoPublicacao LeDadosDoPacote(const QString& pasta, const QString& nome, const LivroConferido& conferido,
                                    DadosPublicacao& dados)
{
    QFile arquivo(pasta + ArquivoDosDados(nome));
    if (!arquivo.exists())
        return {0, {}};
    if (!arquivo.open(QIODevice::ReadOnly))
        return {500, QStringLiteral("Não foi possível ler os dados da publicação.")};
    const DadosLidos lido = LeDadosPublicacao(arquivo.read(MaximoArquivoDados + 1));
    if (!lido.recusa.isEmpty())
        return {422, PacoteRecusado + lido.recusa};
    if (!lido.dados.capa.isEmpty() && !conferido.figuras.contains(lido.dados.capa))
        return {422, PacoteRecusado + QStringLiteral("a capa \"%1\" não é uma figura do livro: escolha uma figura que o texto do "
                                                     "livro mostre, ou a abertura.")
                                          .arg(NomeNaMensagem(lido.dados.capa))};
    dados = lido.dados;
    return {0, {}};
}

bool GravaArquivo(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// The package read, checked and unpacked into `temporaria`, with the author's fields in `dados`;
// a refusal when it cannot be.
ResultadoPublicacao DesempacotaEConfere(const QString& temporaria, const QString& nome, QByteArrayView pacote,
                                        const RegrasPublicacao& regras, DadosPublicacao& dados)
{
    const LimitesPacote& limites = regras.pacote;
    if (pacote.size() > limites.bytes)
        return {413, limites.PassaDosBytes()};
    if (!UmZip(pacote))
        return {400, QStringLiteral("O corpo do pedido não é um pacote de livro (zip).")};
    const LivroDesempacotado d = DesempacotaLivro(pacote, temporaria, limites);
    if (!d.recusa.isEmpty())
        return {StatusDaRecusa(d.tipo), PacoteRecusado + d.recusa};
    if (QDir(d.pasta).dirName() != nome)
        return {422,
                QStringLiteral("O pacote traz o livro \"%1\", não \"%2\".").arg(NomeNaMensagem(QDir(d.pasta).dirName()), nome)};
    const LivroConferido conferido = ConfereLivro(d.pasta, nome, regras.pixelsPorFigura);
    if (!conferido.erros.isEmpty())
        return {422, conferido.erros};
    if (ResultadoPublicacao r = LeDadosDoPacote(d.pasta, nome, conferido, dados); r.status != 0)
        return r;
    PodaArquivos(d.pasta, nome, conferido.nomeados);
    // The description is the book's information page, in place of any the package carried.
    if (!dados.descricao.isEmpty() &&
        !GravaArquivo(d.pasta + nome + QStringLiteral(".htm"),
                      HtmlDaDescricao(dados.titulo.isEmpty() ? nome : dados.titulo, dados.descricao)))
        return {500, QStringLiteral("Não foi possível gravar a página de informações do livro.")};
    const InformacaoDoLivro info = EscreveInformacao(nome, ArquivosDaPasta(d.pasta));
    if (!info.recusa.isEmpty())
        return {422, info.recusa};
    // Not yet seen by anyone: it reaches the disk with the rest of the book.
    if (!GravaArquivo(d.pasta + nome + QStringLiteral(".inf"), info.bytes))
        return {500, QStringLiteral("Não foi possível gravar a lista de arquivos do livro.")};
    // After the list, which it is not on: the program that downloads the book has no use for it.
    if (!dados.capa.isEmpty() && !GravaArquivo(d.pasta + ArquivoDaCapa(nome), dados.capa.toUtf8()))
        return {500, QStringLiteral("Não foi possível gravar a capa do livro.")};
    return {0, {}};
}

// Whether the library holds NOME, its folder or its catalogue line.
bool NaBiblioteca(const Lugares& l, const QString& nome)
{
    const QFileInfo pasta(l.livros + nome);
    return pasta.exists() || pasta.isSymLink() || TemLivro(LeTudo(l.catalogo), nome);
}

// Who published NOME, from the record read under the lock; 403 when another member did, or when
// the library holds a book of that name that no member published (its owner put it there).
ResultadoPublicacao ConfereAutor(const Lugares& l, const QByteArray& registro, const QString& nome, QByteArrayView login)
{
    const QByteArray autor = AutorDoLivro(registro, nome);
    if (!autor.isEmpty() && autor != login)
        return {403, QStringLiteral("O livro \"%1\" foi publicado por outro membro.").arg(nome)};
    if (autor.isEmpty() && NaBiblioteca(l, nome))
        return {
            403,
            QStringLiteral("O livro \"%1\" é da própria biblioteca, não de um membro: publique o seu com outro nome.").arg(nome)};
    return {0, {}};
}

QString MiB(qint64 bytes)
{
    return QStringLiteral("%1 MiB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

// 413 when the member's books, this one of `bytes` in place of its older version, would pass
// their quota.
ResultadoPublicacao ConfereCota(const Lugares& l, const QByteArray& registro, const PedidoPublicacao& pedido, qint64 bytes,
                                const CotaMembro& cota)
{
    QStringList outros = LivrosDoAutor(registro, pedido.login);
    outros.removeAll(pedido.nome);
    if (outros.size() + 1 > cota.livros)
        return {413, QStringLiteral("Cota do membro: cada membro publica até %1 livros nesta biblioteca. "
                                    "Retire um dos seus antes de publicar outro.")
                         .arg(cota.livros)};
    for (const QString& outro : outros)
        bytes += TamanhoDaPasta(l.livros + outro);
    if (bytes > cota.bytes)
        return {413, QStringLiteral("Cota do membro: os livros de cada membro somam até %1 nesta biblioteca, e com este os seus "
                                    "somariam %2. Retire um livro ou diminua as figuras e os sons.")
                         .arg(MiB(cota.bytes), MiB(bytes))};
    return {0, {}};
}

QString GravaAutores(const Lugares& l, const std::function<QByteArray(const QByteArray&)>& muda)
{
    return Reescreve(l.autores, [&](const QByteArray& antes) { return Reescrita{{}, muda(antes)}; });
}

QStringList GruposFeitos(const Lugares& l)
{
    QStringList grupos;
    for (const QByteArray& linha : LeTudo(l.grupos).split('\n'))
        if (!linha.isEmpty())
            grupos << QString::fromUtf8(linha);
    return grupos;
}

// The catalogue rewritten by `muda`, then rid of the groups publishing made (`grupoPedido` among
// them when the catalogue did not have it) that no book is left in; their record follows.
QString ReescreveCatalogo(const Lugares& l, const std::function<Reescrita(const QByteArray&)>& muda,
                          const QString& grupoPedido = {})
{
    const QStringList feitos = GruposFeitos(l);
    QStringList ficam = feitos;
    if (const QString erro = Reescreve(l.catalogo,
                                       [&](const QByteArray& antes) {
                                           Reescrita r = muda(antes);
                                           if (!r.recusa.isEmpty())
                                               return r;
                                           QStringList grupos = feitos;
                                           if (!grupoPedido.isEmpty() && !TemGrupo(antes, grupoPedido) &&
                                               !grupos.contains(grupoPedido.trimmed()))
                                               grupos << grupoPedido.trimmed();
                                           r.bytes = SemGruposVazios(r.bytes, grupos);
                                           ficam.clear();
                                           for (const QString& g : grupos)
                                               if (TemGrupo(r.bytes, g))
                                                   ficam << g;
                                           return r;
                                       });
        !erro.isEmpty())
        return erro;
    if (ficam == feitos)
        return {};
    return Reescreve(l.grupos, [&](const QByteArray&) {
        QByteArray bytes;
        for (const QString& g : ficam)
            bytes += g.toUtf8() + '\n';
        return Reescrita{{}, bytes};
    });
}

// The unpacked book put in place and the record of authors and the catalogue rewritten, under
// the lock; nothing here waits for the disk, so the lock is held only for renames.
ResultadoPublicacao InstalaLivro(const Lugares& l, const PedidoPublicacao& pedido, const QString& temporaria,
                                 const RegrasPublicacao& regras, const DadosPublicacao& dados)
{
    const Trava trava(l.trava);
    if (!trava.Travada())
        return {500, ErroTrava};
    const QByteArray registro = LeTudo(l.autores);
    if (ResultadoPublicacao r = ConfereAutor(l, registro, pedido.nome, pedido.login); r.status != 0)
        return r;
    const QString livro = temporaria + u'/' + pedido.nome;
    if (ResultadoPublicacao r = ConfereCota(l, registro, pedido, TamanhoDaPasta(livro), regras.cota); r.status != 0)
        return r;
    // The group the request names first, then the package's, then the default.
    const QString grupo = !pedido.grupo.isEmpty() ? pedido.grupo : !dados.grupo.isEmpty() ? dados.grupo : GrupoPadrao;
    const QString titulo = dados.titulo.isEmpty() ? pedido.nome : dados.titulo;
    // A group or title the catalogue cannot take is refused before the book is put in place.
    if (const Reescrita r = ComLivro(LeTudo(l.catalogo), grupo, titulo, pedido.nome); !r.recusa.isEmpty())
        return {422, r.recusa};
    // The member is recorded before the folder moves in, so a process killed in between leaves a
    // name its member may publish again, never a book that no member owns.
    const bool novo = AutorDoLivro(registro, pedido.nome).isEmpty();
    if (const QString erro = GravaAutores(l, [&](const QByteArray& antes) { return ComAutor(antes, pedido.nome, pedido.login); });
        !erro.isEmpty())
        return {500, erro};
    const QString destino = l.livros + pedido.nome;
    const bool substituido = QFileInfo::exists(destino);
    if (const QString erro = InstalaPasta(livro, destino); !erro.isEmpty()) {
        if (novo)
            GravaAutores(l, [&](const QByteArray& antes) { return SemAutor(antes, pedido.nome); });
        return {500, erro};
    }
    if (pedido.aoPassar)
        pedido.aoPassar(EtapaPublicacao::Trocado);
    if (const QString erro = ReescreveCatalogo(
            l, [&](const QByteArray& antes) { return ComLivro(antes, grupo, titulo, pedido.nome); }, grupo);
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

ResultadoPublicacao Publica(const Lugares& l, const PedidoPublicacao& pedido, QByteArrayView pacote,
                            const RegrasPublicacao& regras)
{
    const QString trabalho = PastaDosTrabalhos(l);
    if (trabalho.isEmpty())
        return {500, ErroPastas};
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
    DadosPublicacao dados;
    if (ResultadoPublicacao r = DesempacotaEConfere(temporaria->Caminho(), pedido.nome, pacote, regras, dados); r.status != 0)
        return r;
    // The new book is on the disk before any name points to it, so a crash never leaves the
    // catalogue naming files that were lost.
    if (const QString erro = EsperaODisco(temporaria->Caminho()); !erro.isEmpty())
        return {500, erro};
    if (pedido.aoPassar)
        pedido.aoPassar(EtapaPublicacao::Desempacotado);
    const ResultadoPublicacao r = InstalaLivro(l, pedido, temporaria->Caminho(), regras, dados);
    return r.status >= 300 ? r : ComCatalogoNoDisco(l, r);
}

ResultadoPublicacao RetiraLivro(const Lugares& l, const QString& nome, QByteArrayView login)
{
    // A library nothing was ever published to has no server folder yet, nor its lock file.
    if (!QDir().mkpath(l.servidor))
        return {500, ErroPastas};
    const Trava trava(l.trava);
    if (!trava.Travada())
        return {500, ErroTrava};
    const QByteArray registro = LeTudo(l.autores);
    if (ResultadoPublicacao r = ConfereAutor(l, registro, nome, login); r.status != 0)
        return r;
    if (AutorDoLivro(registro, nome).isEmpty())
        return {404, QStringLiteral("Nenhum membro publicou o livro \"%1\".").arg(nome)};
    const QString trabalho = PastaDosTrabalhos(l);
    if (trabalho.isEmpty())
        return {500, ErroPastas};
    // The catalogue loses the line first, so no reader is sent to a book being removed.
    if (const QString erro = ReescreveCatalogo(l,
                                               [&](const QByteArray& antes) {
                                                   return Reescrita{{}, SemLivro(antes, nome)};
                                               });
        !erro.isEmpty())
        return {500, erro};
    const PastaDeTrabalho fora(trabalho, QStringLiteral("removendo"));
    if (fora.Valida())
        QDir().rename(l.livros + nome, fora.Caminho() + QStringLiteral("/livro"));
    if (const QString erro = GravaAutores(l, [&](const QByteArray& antes) { return SemAutor(antes, nome); }); !erro.isEmpty())
        return {500, erro};
    return {204, {}};
}

// A failure's message with the library's folder taken out: no answer names a folder of the server.
ResultadoPublicacao SemCaminhos(ResultadoPublicacao r, const QString& raiz)
{
    const QString absoluta = QDir(raiz).absolutePath() + u'/';
    r.mensagem.replace(absoluta, QString()).replace(QDir::cleanPath(raiz) + u'/', QString());
    return r;
}

} // namespace

ResultadoPublicacao PublicaLivro(const QString& raiz, const PedidoPublicacao& pedido, QByteArrayView pacote,
                                 const RegrasPublicacao& regras)
{
    if (!NomePublicavel(pedido.nome))
        return {400, NomeImpublicavel};
    return SemCaminhos(Publica(LugaresDe(raiz), pedido, pacote, regras), raiz);
}

ResultadoPublicacao RemoveLivro(const QString& raiz, const QString& nome, QByteArrayView login)
{
    if (!NomePublicavel(nome))
        return {400, NomeImpublicavel};
    const Lugares l = LugaresDe(raiz);
    const ResultadoPublicacao r = RetiraLivro(l, nome, login);
    return SemCaminhos(r.status >= 300 ? r : ComCatalogoNoDisco(l, r), raiz);
}
