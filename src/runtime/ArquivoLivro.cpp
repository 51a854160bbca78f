// Book text files: Windows-1252 on disk, lines in the editor's document.
#include "runtime/ArquivoLivro.h"
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextDocument>

// Converts book text between Windows-1252 bytes and strings, and loads a book file by decoding it,
// splitting it at CR, LF or CRLF, and rejoining the lines with LF as the document's plain text. A
// file that cannot be opened leaves the document untouched and returns false.
QString DeWindows1252(const QByteArray& bytes)
{
    QStringDecoder decodificador("windows-1252");
    return decodificador.decode(bytes);
}

QByteArray ParaWindows1252(const QString& texto)
{
    QStringEncoder codificador("windows-1252");
    return codificador.encode(texto);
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
        // A CRLF pair ends one line, not two: "a\r\nb" gives "a", "b", while "a\r\rb" gives "a",
        // "", "b".
        if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    // A final line break adds no empty line: "a\n" gives only "a".
    if (inicio < n)
        linhas << texto.mid(inicio);
    return linhas;
}

void PoeLinhas(QTextDocument& documento, const QStringList& linhas)
{
    documento.setPlainText(linhas.join(u'\n'));
}

bool CarregaLivro(const QString& caminho, QTextDocument& documento)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    PoeLinhas(documento, DivideLinhas(DeWindows1252(arquivo.readAll())));
    return true;
}
