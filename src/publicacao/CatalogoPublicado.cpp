/*
 * Edits a library catalogue as raw bytes split into lines, each keeping its own line end, so a
 * change touches only the lines it must and every other byte comes back as it was. A line's
 * leading spaces and tabs give its depth: a group heading sits at depth one, and the book entries
 * under it sit deeper. Each edit splits the bytes, finds its line by depth and by the location
 * after the first colon, inserts or removes with the file's own line end, and joins the lines
 * back. Reescreve applies such an edit through a temporary file renamed over the target, while
 * Trava serialises writers and EsperaODisco flushes afterwards; the publisher record is plain
 * "NOME LOGIN" lines split at the first space.
 */
#include "publicacao/CatalogoPublicado.h"
#include "motor/ArquivoLivro.h"
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QByteArray FimPadrao = "\r\n";

// One line of the file as it is: its text and the line end after it ("" for a last line
// without one).
struct Linha {
    QByteArray texto;
    QByteArray fim;
};

// A "\r" just before "\n" goes with the line end, not the text. Example: "a\r\nb" gives
// {"a","\r\n"} and {"b",""}; "a\n" gives one line, not a trailing empty one; empty input gives no
// lines.
std::vector<Linha> Linhas(QByteArrayView bytes)
{
    std::vector<Linha> linhas;
    for (qsizetype inicio = 0; inicio < bytes.size();) {
        const qsizetype lf = bytes.indexOf('\n', inicio);
        const qsizetype fim = lf < 0 ? bytes.size() : lf;
        // The fim > inicio test keeps an empty line ("\n" alone) from reading the byte before its
        // start.
        const qsizetype fimTexto = fim > inicio && bytes[fim - 1] == '\r' ? fim - 1 : fim;
        linhas.push_back({bytes.sliced(inicio, fimTexto - inicio).toByteArray(),
                          bytes.sliced(fimTexto, (lf < 0 ? fim : fim + 1) - fimTexto).toByteArray()});
        inicio = lf < 0 ? bytes.size() : lf + 1;
    }
    return linhas;
}

QByteArray Junta(const std::vector<Linha>& linhas)
{
    QByteArray b;
    for (const Linha& l : linhas)
        b += l.texto + l.fim;
    return b;
}

// The file's own line end, that of its first line; CR LF for a file without one.
QByteArray FimDoArquivo(const std::vector<Linha>& linhas)
{
    return linhas.empty() || linhas.front().fim.isEmpty() ? FimPadrao : linhas.front().fim;
}

// Tabs and spaces count the same, one level each: "\t X" has depth 2.
qsizetype Recuo(const QByteArray& texto)
{
    qsizetype n = 0;
    while (n < texto.size() && (texto[n] == ' ' || texto[n] == '\t'))
        ++n;
    return n;
}

QString Conteudo(const Linha& l)
{
    return DeWindows1252(l.texto.sliced(Recuo(l.texto))).trimmed();
}

// Whether the line is the entry of a book at `local`: its text after the first ":".
bool EntradaDe(const Linha& l, const QString& local)
{
    const QString c = Conteudo(l);
    const qsizetype p = c.indexOf(u':');
    // A line at depth zero never counts. Example: " Título: livros/x/x " matches "livros/x/x" once
    // its text after the first colon is trimmed.
    return Recuo(l.texto) >= 1 && p >= 0 && c.mid(p + 1).trimmed() == local;
}

qsizetype AchaEntrada(const std::vector<Linha>& linhas, const QString& local)
{
    for (size_t i = 0; i < linhas.size(); ++i)
        if (EntradaDe(linhas[i], local))
            return qsizetype(i);
    return -1;
}

qsizetype AchaGrupo(const std::vector<Linha>& linhas, const QString& grupo)
{
    for (size_t i = 0; i < linhas.size(); ++i)
        if (Recuo(linhas[i].texto) == 1 && Conteudo(linhas[i]) == grupo)
            return qsizetype(i);
    return -1;
}

// The index after the group's last entry: its lines are the deeper ones that follow it.
qsizetype FimDoGrupo(const std::vector<Linha>& linhas, qsizetype grupo)
{
    qsizetype i = grupo + 1;
    while (i < qsizetype(linhas.size()) && Recuo(linhas[size_t(i)].texto) >= 2)
        ++i;
    return i;
}

// Inserts a new line at `i`, with the file's line end; after a last line without one, that
// line gets it and the new line goes without, as the file went.
void Insere(std::vector<Linha>& linhas, qsizetype i, const QByteArray& texto, const QByteArray& fim)
{
    Linha nova{texto, fim};
    // Example: in " G\r\n  X", with X last and without an end, adding "  Y" at the end gives X
    // "\r\n" and Y none, so the file still ends without a line end.
    if (i == qsizetype(linhas.size()) && !linhas.empty() && linhas.back().fim.isEmpty()) {
        linhas.back().fim = fim;
        nova.fim.clear();
    }
    linhas.insert(linhas.begin() + i, nova);
}

// Removes the line at `i`; a last line without a line end stays so: the line before it loses its own.
void Remove(std::vector<Linha>& linhas, qsizetype i)
{
    // Example: removing B from "A\r\nB" clears A's "\r\n", giving "A"; the i > 0 test spares a
    // sole line, which has no line before it.
    if (i == qsizetype(linhas.size()) - 1 && i > 0 && linhas[size_t(i)].fim.isEmpty())
        linhas[size_t(i - 1)].fim.clear();
    linhas.erase(linhas.begin() + i);
}

// The indentation of a new entry of the group: that of its first entry, else one more than
// the group's.
QByteArray RecuoDaEntrada(const std::vector<Linha>& linhas, qsizetype grupo, qsizetype fim)
{
    // With entries, the first entry's indentation bytes are copied as they are; without any, the
    // heading's indentation plus one space, so heading " G" gives "  ".
    const Linha& modelo = linhas[size_t(fim > grupo + 1 ? grupo + 1 : grupo)];
    const QByteArray recuo = modelo.texto.first(Recuo(modelo.texto));
    return fim > grupo + 1 ? recuo : recuo + ' ';
}

} // namespace

QString LocalPublicado(const QString& nome)
{
    // Example: "x" gives "livros/x/x".
    return QStringLiteral("livros/%1/%1").arg(nome);
}

Reescrita ComLivro(QByteArrayView catalogo, const QString& grupo, const QString& titulo, const QString& nome)
{
    // Both names are checked before any parsing; the first reason found is returned with empty
    // bytes.
    for (const QString& motivo :
         {MotivoDoTitulo(grupo, QStringLiteral("grupo")), MotivoDoTitulo(titulo, QStringLiteral("título do livro"))})
        if (!motivo.isEmpty())
            return {motivo, {}};
    std::vector<Linha> linhas = Linhas(catalogo);
    // An empty catalogue is refused rather than started here.
    if (linhas.empty())
        return {QStringLiteral("O catálogo da biblioteca está vazio."), {}};
    const QByteArray fim = FimDoArquivo(linhas);
    const QString local = LocalPublicado(nome);
    const QByteArray entrada = ParaWindows1252(titulo.trimmed() + u':' + local);
    qsizetype e = AchaEntrada(linhas, local);
    qsizetype g = AchaGrupo(linhas, grupo.trimmed());
    // Already in this group: only the text after the indentation changes, so the line keeps its
    // place, its indentation and its line end.
    if (e >= 0 && g >= 0 && e > g && e < FimDoGrupo(linhas, g)) {
        Linha& l = linhas[size_t(e)];
        l.texto = l.texto.first(Recuo(l.texto)) + entrada;
        return {{}, Junta(linhas)};
    }
    if (e >= 0) {
        // In another group or outside any: the line goes, and the group is searched again because
        // every later index has moved back by one.
        linhas.erase(linhas.begin() + e);
        g = AchaGrupo(linhas, grupo.trimmed());
    }
    if (g < 0) {
        // A missing group becomes a heading at depth one (one space) on a new last line, so its
        // entry follows it.
        Insere(linhas, qsizetype(linhas.size()), ' ' + ParaWindows1252(grupo.trimmed()), fim);
        g = qsizetype(linhas.size()) - 1;
    }
    const qsizetype fimGrupo = FimDoGrupo(linhas, g);
    // The entry goes after the group's last deeper line, so it becomes the group's last entry.
    Insere(linhas, fimGrupo, RecuoDaEntrada(linhas, g, fimGrupo) + entrada, fim);
    return {{}, Junta(linhas)};
}

QByteArray SemLivro(QByteArrayView catalogo, const QString& nome)
{
    std::vector<Linha> linhas = Linhas(catalogo);
    const qsizetype e = AchaEntrada(linhas, LocalPublicado(nome));
    // With no entry for the book, the input bytes come back unchanged.
    if (e < 0)
        return catalogo.toByteArray();
    Remove(linhas, e);
    return Junta(linhas);
}

bool TemLivro(QByteArrayView catalogo, const QString& nome)
{
    return AchaEntrada(Linhas(catalogo), LocalPublicado(nome)) >= 0;
}

bool TemGrupo(QByteArrayView catalogo, const QString& grupo)
{
    return AchaGrupo(Linhas(catalogo), grupo.trimmed()) >= 0;
}

QByteArray SemGruposVazios(QByteArrayView catalogo, const QStringList& grupos)
{
    std::vector<Linha> linhas = Linhas(catalogo);
    for (const QString& grupo : grupos) {
        const qsizetype g = AchaGrupo(linhas, grupo.trimmed());
        // Only a heading found with no deeper line after it is removed; each group is searched
        // anew since earlier removals shift the lines.
        if (g < 0 || FimDoGrupo(linhas, g) > g + 1)
            continue;
        Remove(linhas, g);
    }
    return Junta(linhas);
}

// The lock file is created with mode 0600 when missing; flock waits until the exclusive lock is
// granted, and a failed open or flock leaves Travada false.
Trava::Trava(const QString& arquivo)
    : fd_(::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)),
      travada_(fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0)
{
}

Trava::~Trava()
{
    // Closing the only descriptor releases the flock.
    if (fd_ >= 0)
        ::close(fd_);
}

QString Reescreve(const QString& arquivo, const std::function<Reescrita(const QByteArray&)>& muda)
{
    QFile atual(arquivo);
    QByteArray antes;
    // A missing file is passed to muda as empty bytes; an existing file that cannot be opened is
    // reported instead.
    if (atual.exists()) {
        if (!atual.open(QIODevice::ReadOnly))
            return QStringLiteral("Não foi possível ler %1.").arg(arquivo);
        antes = atual.readAll();
    }
    const Reescrita r = muda(antes);
    if (!r.recusa.isEmpty())
        return r.recusa;
    const QByteArray destino = QFile::encodeName(arquivo);
    QByteArray temporario = destino + ".XXXXXX";
    // mkostemp replaces the XXXXXX with a unique suffix in the target's own folder, so the rename
    // stays within one file system.
    const int fd = ::mkostemp(temporario.data(), O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("Não foi possível gravar %1.").arg(arquivo);
    // The new file keeps the old one's mode, so whoever could read it still can.
    struct stat velho {};
    // All permission bits, 07777, are copied from the old file; a new file gets 0644.
    const mode_t modo = ::stat(destino.constData(), &velho) == 0 ? velho.st_mode & 07777 : 0644;
    bool gravou = ::fchmod(fd, modo) == 0;
    for (qsizetype feito = 0; gravou && feito < r.bytes.size();) {
        const ssize_t n = ::write(fd, r.bytes.constData() + feito, size_t(r.bytes.size() - feito));
        // A write interrupted by a signal (EINTR) is tried again; a write of zero bytes or another
        // error stops the loop, and feito grows only by bytes written.
        gravou = n > 0 || (n < 0 && errno == EINTR);
        feito += n > 0 ? n : 0;
    }
    // close runs first, whatever came before, so the descriptor never leaks and a close error
    // counts as a failure; the rename happens only when every step succeeded.
    gravou = ::close(fd) == 0 && gravou && ::rename(temporario.constData(), destino.constData()) == 0;
    if (!gravou) {
        ::unlink(temporario.constData());
        return QStringLiteral("Não foi possível gravar %1.").arg(arquivo);
    }
    return {};
}

QString EsperaODisco(const QString& pasta)
{
    // syncfs flushes the whole file system that holds the folder, not only one file.
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::syncfs(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok ? QString() : QStringLiteral("Não foi possível gravar %1 no disco.").arg(pasta);
}

QString PastaDoServidor(const QString& raizBiblioteca)
{
    // Example: "/srv/bib" and "/srv/bib/" both give "/srv/bib/.publicar/".
    return raizBiblioteca + (raizBiblioteca.endsWith(u'/') ? "" : "/") + QStringLiteral(".publicar/");
}

QByteArray AutorDoLivro(QByteArrayView registro, const QString& nome)
{
    // The prefix includes the space, so "ab" never matches the line "abc x"; the first matching
    // line wins.
    const QByteArray prefixo = nome.toUtf8() + ' ';
    for (const Linha& l : Linhas(registro))
        if (l.texto.startsWith(prefixo))
            return l.texto.sliced(prefixo.size());
    return {};
}

QByteArray SemAutor(QByteArrayView registro, const QString& nome)
{
    const QByteArray prefixo = nome.toUtf8() + ' ';
    QByteArray b;
    for (const Linha& l : Linhas(registro))
        if (!l.texto.startsWith(prefixo))
            b += l.texto + '\n';
    return b;
}

QStringList LivrosDoAutor(QByteArrayView registro, QByteArrayView login)
{
    QStringList livros;
    for (const Linha& l : Linhas(registro)) {
        // The name runs to the first space and the login is everything after it; a line without a
        // space, or starting with one, is skipped.
        const qsizetype espaco = l.texto.indexOf(' ');
        if (espaco > 0 && QByteArrayView(l.texto).sliced(espaco + 1) == login)
            livros << QString::fromUtf8(l.texto.first(espaco));
    }
    return livros;
}

QByteArray ComAutor(QByteArrayView registro, const QString& nome, QByteArrayView login)
{
    // Any line for NOME is dropped first, so NOME ends with one line, at the end.
    return SemAutor(registro, nome) + nome.toUtf8() + ' ' + login.toByteArray() + '\n';
}

QString MotivoDoTitulo(const QString& titulo, const QString& qual)
{
    if (titulo.trimmed().isEmpty())
        return QStringLiteral("O %1 está vazio.").arg(qual);
    // The length is counted in UTF-16 units.
    if (titulo.size() > MaximoTituloCatalogo)
        return QStringLiteral("O %1 passa de %2 caracteres: encurte-o.").arg(qual).arg(MaximoTituloCatalogo);
    for (QChar c : titulo)
        if (c.category() == QChar::Other_Control || c == u':' || c == u'|')
            return QStringLiteral("O %1 não pode ter \":\", \"|\" nem caracteres de controle: tire-os.").arg(qual);
    // A title that does not come back the same from a round trip through Windows-1252 has a
    // character the file cannot hold.
    if (DeWindows1252(ParaWindows1252(titulo)) != titulo)
        return QStringLiteral("O %1 tem caracteres que o catálogo (Windows-1252) não guarda: troque-os por letras comuns.")
            .arg(qual);
    return {};
}
