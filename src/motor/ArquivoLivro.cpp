// Book text files: Windows-1252 on disk, lines in the editor's document.
#include "motor/ArquivoLivro.h"
#include "motor/ArquivosDoLivro.h"
#include "motor/Erro.h"
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

// One converter each, made once: opening one costs far more than converting a chat message.
// The code page is single-byte, so no state is carried from one call to the next.
QString DeWindows1252(const QByteArray& bytes)
{
    thread_local QStringDecoder decodificador("windows-1252");
    decodificador.resetState();
    return decodificador.decode(bytes);
}

QByteArray ParaWindows1252(const QString& texto)
{
    thread_local QStringEncoder codificador("windows-1252");
    codificador.resetState();
    return codificador.encode(texto);
}

qsizetype ForaDeWindows1252(const QString& linha)
{
    // Every character Windows-1252 holds is below U+0100 but for its 27 from 0x80 to 0x9F, so
    // only a line with a higher one is encoded to find out.
    const auto alto = std::find_if(linha.begin(), linha.end(), [](QChar c) { return c.unicode() > 0xFF; });
    if (alto == linha.end())
        return -1;
    for (qsizetype i = alto - linha.begin(); i < linha.size(); ++i) {
        const QChar c = linha[i];
        if (c.unicode() > 0xFF && DeWindows1252(ParaWindows1252(QString(c))) != c)
            return i;
    }
    return -1;
}

QStringList DivideLinhas(const QString& texto)
{
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c != u'\r' && c != u'\n')
            continue;
        linhas << texto.mid(inicio, i - inicio);
        if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        linhas << texto.mid(inicio);
    return linhas;
}

void PoeLinhas(QTextDocument& documento, const QStringList& linhas)
{
    documento.setPlainText(linhas.join(u'\n'));
    // A text put in whole is as its file holds it, or the template of a new book: nothing of
    // the author's to lose yet.
    documento.setModified(false);
}

bool CarregaLivro(const QString& caminho, QTextDocument& documento)
{
    const std::optional<QByteArray> bytes = LeArquivoDoLivro(caminho, MaximoTextoLivro);
    if (!bytes)
        return false;
    PoeLinhas(documento, DivideLinhas(DeWindows1252(*bytes)));
    return true;
}

namespace {

QByteArray BytesDasLinhas(const QStringList& linhas)
{
    QString texto;
    for (const QString& linha : linhas)
        texto += linha + QStringLiteral("\r\n");
    return ParaWindows1252(texto);
}

} // namespace

QByteArray BytesDoLivro(const QTextDocument& documento)
{
    QStringList linhas;
    if (!documento.isEmpty())
        for (QTextBlock b = documento.firstBlock(); b.isValid(); b = b.next())
            linhas << b.text();
    return BytesDasLinhas(linhas);
}

void GravaLinhas(const QString& caminho, const QStringList& linhas)
{
    GravaBytes(caminho, BytesDasLinhas(linhas));
}

void GravaBytes(const QString& caminho, const QByteArray& dados)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size() || !arquivo.commit())
        throw ErroCriarArquivo(caminho);
}
