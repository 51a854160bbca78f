/*
 * Keeps each book's unsaved text in one file named from a hash of its path, so each new copy of a
 * book replaces the last. `Guarda` writes a signature line, the path and the text; `Copias` reads
 * back, in the same layout, each file of the folder that starts with the signature; `Descarta`
 * deletes one. `DiferencasDeLinhas` turns the file's lines and a copy's lines into a short
 * readable list of what changed.
 */
#include "editor/CopiaDeSeguranca.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace {

// The first line of every copy: a file in the folder that does not start so is not one. The
// text is kept in UTF-8, so a character the book's own file could not hold is not lost either.
const QByteArray Assinatura = "QUELAR-COPIA 1";
const QString Extensao = QStringLiteral(".copia");

} // namespace

CopiaDeSeguranca::CopiaDeSeguranca(QString pasta) : pasta_(std::move(pasta)) {}

QString CopiaDeSeguranca::PastaPadrao()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recuperacao");
}

QString ChaveDoLivro(const QString& arquivoDoLivro)
{
    // The same path always gives the same name, cut to 20 hex digits; every book with an empty
    // path shares one name, and so one copy.
    return QString::fromLatin1(QCryptographicHash::hash(arquivoDoLivro.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

QString CopiaDeSeguranca::CaminhoDaCopia(const QString& arquivoDoLivro) const
{
    return pasta_ + u'/' + ChaveDoLivro(arquivoDoLivro) + Extensao;
}

bool CopiaDeSeguranca::Guarda(const QString& arquivoDoLivro, const QStringList& linhas) const
{
    if (!QDir().mkpath(pasta_))
        return false;
    // Nothing replaces the earlier copy until `commit` succeeds, so a crash while writing leaves
    // the old copy whole.
    QSaveFile copia(CaminhoDaCopia(arquivoDoLivro));
    if (!copia.open(QIODevice::WriteOnly))
        return false;
    copia.write(Assinatura + '\n' + arquivoDoLivro.toUtf8() + '\n' + linhas.join(u'\n').toUtf8());
    return copia.commit();
}

void CopiaDeSeguranca::Descarta(const QString& arquivoDoLivro) const
{
    QFile::remove(CaminhoDaCopia(arquivoDoLivro));
}

std::vector<CopiaDeSeguranca::Copia> CopiaDeSeguranca::Copias() const
{
    std::vector<Copia> copias;
    // `QDir::Time` sorts by modification time, newest first.
    const QFileInfoList arquivos = QDir(pasta_).entryInfoList({QLatin1Char('*') + Extensao}, QDir::Files, QDir::Time);
    for (const QFileInfo& info : arquivos) {
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly) || f.readLine().trimmed() != Assinatura)
            continue;
        Copia c;
        // `chopped(1)` drops the path line's newline.
        c.arquivoDoLivro = QString::fromUtf8(f.readLine()).chopped(1);
        // Splitting on '\n' undoes `Guarda`'s join; an empty text comes back as one empty line.
        c.linhas = QString::fromUtf8(f.readAll()).split(u'\n');
        c.quando = info.lastModified();
        copias.push_back(std::move(c));
    }
    return copias;
}

QString DiferencasDeLinhas(const QStringList& antes, const QStringList& depois, int maximo)
{
    // The lines alike at both ends are left out; what lies between is what changed.
    qsizetype inicio = 0;
    while (inicio < antes.size() && inicio < depois.size() && antes[inicio] == depois[inicio])
        ++inicio;
    qsizetype fimAntes = antes.size(), fimDepois = depois.size();
    // Stopping at `inicio` keeps a line from counting in both the common head and tail. With
    // [a,b,c] against [a,x,c]: inicio 1, both ends 2, giving "- 2: b" then "+ 2: x".
    while (fimAntes > inicio && fimDepois > inicio && antes[fimAntes - 1] == depois[fimDepois - 1])
        --fimAntes, --fimDepois;
    QStringList linhas;
    for (qsizetype i = inicio; i < fimAntes; ++i)
        linhas << QStringLiteral("- %1: %2").arg(i + 1).arg(antes[i]);
    for (qsizetype i = inicio; i < fimDepois; ++i)
        linhas << QStringLiteral("+ %1: %2").arg(i + 1).arg(depois[i]);
    if (linhas.isEmpty())
        return QStringLiteral("O texto é igual ao do arquivo.");
    const qsizetype mais = linhas.size() - maximo;
    // With `maximo` 40 and 45 lines, 40 are kept and the note says 5 more.
    if (mais > 0) {
        linhas = linhas.mid(0, maximo);
        linhas << QStringLiteral("… e mais %1 linhas diferentes.").arg(mais);
    }
    return linhas.join(u'\n');
}
