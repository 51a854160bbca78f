/*
 * Checks whether a book's name can be published, writes its "NOME.inf" list and swaps a new book
 * folder into place. EscreveInformacao puts NOME.txt first and keeps every other name in the order
 * given. It turns each name into Windows-1252 and back, and refuses any name that comes back
 * changed. InstalaPasta does a plain rename when the target is absent. Otherwise it exchanges the
 * two folders and then deletes the old one.
 */
#include "publicacao/LivroPublicado.h"
#include "motor/ArquivoLivro.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace {

// This matches the 40 stated in NomeImpublicavel's message.
constexpr qsizetype MaxNome = 40;

bool CaractereDeNome(QChar c)
{
    // Only ASCII lowercase, digits and "-" pass, so "Livro" or "ação" are not publishable names.
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
}

QString FalhaAoInstalar(const QString& destino)
{
    // This reads errno, so it must be called straight after the rename that failed, before any
    // other call can change it.
    return QStringLiteral("Não foi possível pôr o livro em %1: %2").arg(destino, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

const QString NomeImpublicavel = QStringLiteral(
    "O nome do livro deve ter de 1 a 40 letras minúsculas (a-z), algarismos ou \"-\".");

bool NomePublicavel(const QString& nome)
{
    return !nome.isEmpty() && nome.size() <= MaxNome && std::all_of(nome.begin(), nome.end(), CaractereDeNome);
}

InformacaoDoLivro EscreveInformacao(const QString& nome, const QStringList& arquivos)
{
    const QString texto = nome + QStringLiteral(".txt");
    if (!arquivos.contains(texto))
        return {QStringLiteral("O pacote não tem o texto %1.").arg(texto), {}};
    QStringList lista{texto};
    for (const QString& a : arquivos)
        if (a != texto && a != nome + QStringLiteral(".htm") && a != nome + QStringLiteral(".inf"))
            lista << a;
    QByteArray bytes;
    for (const QString& a : lista) {
        const QByteArray linha = ParaWindows1252(a);
        // A name that does not survive the round trip, such as one with a character Windows-1252
        // lacks, refuses the whole list rather than being written mangled.
        if (DeWindows1252(linha) != a)
            return {QStringLiteral("O nome de arquivo %1 tem caracteres que a lista do livro (Windows-1252) não guarda.").arg(a),
                    {}};
        bytes += linha + "\r\n";
    }
    return {{}, bytes};
}

QString InstalaPasta(const QString& nova, const QString& destino)
{
    const QByteArray de = QFile::encodeName(nova);
    const QByteArray para = QFile::encodeName(destino);
    // The existence check and the rename are separate steps. The plain rename is used only when
    // nothing is at `destino` at the moment of the check.
    if (!QFileInfo::exists(destino))
        return std::rename(de.constData(), para.constData()) == 0 ? QString() : FalhaAoInstalar(destino);
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_EXCHANGE) != 0)
        return FalhaAoInstalar(destino);
    // The old book, now where the new one was; a failure here leaves only a hidden folder.
    QDir(nova).removeRecursively();
    return {};
}

QString ArquivoDaCapa(const QString& nome)
{
    return nome + QStringLiteral(".capa");
}
