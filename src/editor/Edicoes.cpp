// Edits to a book's lines, on lines or on the file's bytes.
#include "editor/Edicoes.h"
#include "motor/ArquivoLivro.h"
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

bool FimDeLinha(char c)
{
    return c == '\r' || c == '\n';
}

// Where each line starts in the bytes, the same lines `DivideLinhas` finds.
QList<qsizetype> IniciosDasLinhas(const QByteArray& bytes)
{
    QList<qsizetype> inicios;
    const qsizetype n = bytes.size();
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (!FimDeLinha(bytes[i]))
            continue;
        inicios << inicio;
        if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        inicios << inicio;
    return inicios;
}

} // namespace

QStringList AplicaEdicoes(QStringList linhas, const QList<Edicao>& edicoes)
{
    // From the last edit back, so the columns of the earlier ones still hold.
    for (auto e = edicoes.crbegin(); e != edicoes.crend(); ++e)
        if (e->linha >= 0 && e->linha < linhas.size())
            linhas[e->linha].replace(e->inicio, e->tamanho, e->novo);
    return linhas;
}

QStringList LinhasDoDocumento(const QTextDocument& documento)
{
    QStringList linhas;
    linhas.reserve(documento.blockCount());
    for (QTextBlock b = documento.begin(); b.isValid(); b = b.next())
        linhas << b.text();
    return linhas;
}

void AplicaAoDocumento(QTextDocument& documento, const QList<Edicao>& edicoes)
{
    QTextCursor cursor(&documento);
    cursor.beginEditBlock();
    for (auto e = edicoes.crbegin(); e != edicoes.crend(); ++e) {
        const QTextBlock bloco = documento.findBlockByNumber(e->linha);
        if (!bloco.isValid())
            continue;
        const int inicio = bloco.position() + std::min(e->inicio, bloco.length() - 1);
        cursor.setPosition(inicio);
        cursor.setPosition(std::min(inicio + e->tamanho, bloco.position() + bloco.length() - 1), QTextCursor::KeepAnchor);
        cursor.insertText(e->novo);
    }
    cursor.endEditBlock();
}

QStringList LinhasDosBytes(const QByteArray& bytes)
{
    return DivideLinhas(DeWindows1252(bytes));
}

std::optional<QString> ErroDeTextoNovo(const QString& novo)
{
    if (novo.contains(u'\n') || novo.contains(u'\r'))
        return QStringLiteral("o texto novo não pode ter uma quebra de linha");
    if (DeWindows1252(ParaWindows1252(novo)) == novo)
        return std::nullopt;
    for (const QChar c : novo) // the first character the code page lacks, to name it
        if (DeWindows1252(ParaWindows1252(QString(c))) != c)
            return QStringLiteral("o texto novo tem \"%1\", que um livro (Windows-1252) não guarda").arg(c);
    return std::nullopt;
}

BytesEditados AplicaAosBytes(const QByteArray& original, const QList<Edicao>& edicoes)
{
    const QList<qsizetype> inicios = IniciosDasLinhas(original);
    QByteArray bytes;
    bytes.reserve(original.size() + original.size() / 8);
    qsizetype copiado = 0; // bytes of the original already in `bytes`
    for (const Edicao& e : edicoes) {
        if (const std::optional<QString> erro = ErroDeTextoNovo(e.novo))
            return {{}, *erro};
        if (e.linha < 0 || e.linha >= inicios.size())
            continue;
        qsizetype fimDaLinha = e.linha + 1 < inicios.size() ? inicios[e.linha + 1] : original.size();
        while (fimDaLinha > inicios[e.linha] && FimDeLinha(original[fimDaLinha - 1]))
            --fimDaLinha; // the line break is never part of a span
        const qsizetype de = std::min(inicios[e.linha] + e.inicio, fimDaLinha);
        const qsizetype ate = std::min(de + e.tamanho, fimDaLinha);
        if (de < copiado)
            continue; // an overlapping edit: the list breaks its own rule
        bytes.append(original.constData() + copiado, de - copiado);
        bytes.append(ParaWindows1252(e.novo));
        copiado = ate;
    }
    bytes.append(original.constData() + copiado, original.size() - copiado);
    return {bytes, {}};
}
