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
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

const QString NomeInvalido = QStringLiteral("O nome do livro deve ter de 1 a 40 letras minúsculas (a-z), algarismos ou \"-\".");

struct Lugares {
    QString livros;    // vorpek/livros/
    QString catalogo;  // vorpek/avents.txt
    QString autores;   // who published what
    QString trava;
};

Lugares LugaresDe(const QString& raiz)
{
    const QString servidor = PastaDoServidor(raiz);
    const QString vorpek = QDir(raiz).filePath(QStringLiteral("vorpek/"));
    return {vorpek + QStringLiteral("livros/"), vorpek + QStringLiteral("avents.txt"),
            servidor + QStringLiteral("autores"), servidor + QStringLiteral("trava")};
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

// Whether the package's refusal is one of its bounds (files, bytes unpacked, the zip bomb's
// ratio), answered as too large.
bool PassaDosLimites(const QString& recusa, const LimitesPacote& limites)
{
    return recusa == limites.PassaDosArquivos() || recusa == limites.PassaDoDesempacotado()
        || recusa.contains(QStringLiteral("bomba zip"));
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
ResultadoPublicacao Desempacota(const QString& temporaria, const QString& nome, QByteArrayView pacote,
                                const LimitesPacote& limites, qint64 pixels)
{
    if (pacote.size() > limites.bytes)
        return {413, limites.PassaDosBytes()};
    if (!UmZip(pacote))
        return {400, QStringLiteral("O corpo do pedido não é um pacote de livro (zip).")};
    const LivroDesempacotado d = DesempacotaLivro(pacote, temporaria, limites);
    if (!d.recusa.isEmpty())
        return {PassaDosLimites(d.recusa, limites) ? 413 : 422, QStringLiteral("Pacote recusado: ") + d.recusa};
    if (QDir(d.pasta).dirName() != nome)
        return {422, QStringLiteral("O pacote traz o livro \"%1\", não \"%2\".")
                         .arg(NomeNaMensagem(QDir(d.pasta).dirName()), nome)};
    if (const QString erros = ErrosDoVerificador(d.pasta, nome, pixels); !erros.isEmpty())
        return {422, erros};
    const InformacaoDoLivro info = EscreveInformacao(nome, ArquivosDaPasta(d.pasta));
    if (!info.recusa.isEmpty())
        return {422, info.recusa};
    QSaveFile inf(d.pasta + nome + QStringLiteral(".inf"));
    if (!inf.open(QIODevice::WriteOnly) || inf.write(info.bytes) != info.bytes.size() || !inf.commit())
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

} // namespace

ResultadoPublicacao PublicaLivro(const QString& raiz, const PedidoPublicacao& pedido, QByteArrayView pacote,
                                 const LimitesPacote& limites, qint64 pixelsPorFigura)
{
    if (!NomePublicavel(pedido.nome))
        return {400, NomeInvalido};
    const Lugares l = LugaresDe(raiz);
    if (!QDir().mkpath(l.livros) || !QDir().mkpath(PastaDoServidor(raiz)))
        return {500, QStringLiteral("Não foi possível criar as pastas da biblioteca.")};
    // Unpacked beside the books, so the folder moves in by a rename in one file system.
    QTemporaryDir temporaria(l.livros + QStringLiteral(".publicando-XXXXXX"));
    if (!temporaria.isValid())
        return {500, QStringLiteral("Não foi possível criar uma pasta temporária.")};
    if (ResultadoPublicacao r = Desempacota(temporaria.path(), pedido.nome, pacote, limites, pixelsPorFigura); r.status != 0)
        return r;
    const Trava trava(l.trava);
    if (!trava.Travada())
        return {500, QStringLiteral("Não foi possível travar a biblioteca.")};
    if (ResultadoPublicacao r = ConfereAutor(l, pedido.nome, pedido.login); r.status != 0)
        return r;
    const QString grupo = pedido.grupo.isEmpty() ? GrupoPadrao : pedido.grupo;
    // A group the catalogue cannot take is refused before the book is put in place.
    if (const Reescrita r = ComLivro(LeTudo(l.catalogo), grupo, pedido.nome, pedido.nome); !r.recusa.isEmpty())
        return {422, r.recusa};
    const QString destino = l.livros + pedido.nome;
    const bool substituido = QFileInfo::exists(destino);
    if (const QString erro = InstalaPasta(temporaria.path() + u'/' + pedido.nome, destino); !erro.isEmpty())
        return {500, erro};
    if (const QString erro = Reescreve(l.catalogo, [&](const QByteArray& antes) {
            return ComLivro(antes, grupo, pedido.nome, pedido.nome);
        }); !erro.isEmpty())
        return {500, erro};
    if (const QString erro = GravaAutores(l, [&](const QByteArray& antes) { return ComAutor(antes, pedido.nome, pedido.login); });
        !erro.isEmpty())
        return {500, erro};
    return {substituido ? 200 : 201, {}};
}

ResultadoPublicacao RemoveLivro(const QString& raiz, const QString& nome, QByteArrayView login)
{
    if (!NomePublicavel(nome))
        return {400, NomeInvalido};
    const Lugares l = LugaresDe(raiz);
    const Trava trava(l.trava);
    if (!trava.Travada())
        return {500, QStringLiteral("Não foi possível travar a biblioteca.")};
    if (AutorDoLivro(LeTudo(l.autores), nome).isEmpty())
        return {404, QStringLiteral("Nenhum membro publicou o livro \"%1\".").arg(nome)};
    if (ResultadoPublicacao r = ConfereAutor(l, nome, login); r.status != 0)
        return r;
    // The catalogue loses the line first, so no reader is sent to a book being removed.
    if (const QString erro = Reescreve(l.catalogo, [&](const QByteArray& antes) { return Reescrita{{}, SemLivro(antes, nome)}; });
        !erro.isEmpty())
        return {500, erro};
    QTemporaryDir fora(l.livros + QStringLiteral(".removendo-XXXXXX"));
    if (fora.isValid())
        QDir().rename(l.livros + nome, fora.path() + QStringLiteral("/livro"));
    if (const QString erro = GravaAutores(l, [&](const QByteArray& antes) { return SemAutor(antes, nome); }); !erro.isEmpty())
        return {500, erro};
    return {204, {}};
}
