// Outline files (the e-book index, the book catalogue) and the e-book's page addresses.
#include "biblioteca/IndiceEbook.h"
#include "motor/ArquivoLivro.h"
#include <QFile>
#include <algorithm>

// Each item's level is its count of leading spaces and tabs, and those characters are cut from its
// text. An empty list gives an empty outline with no error.
Contorno LeContorno(QStringList linhas)
{
    Contorno c;
    c.itens.reserve(size_t(linhas.size()));
    int anterior = 0;
    for (QString& linha : linhas) {
        int nivel = 0;
        while (nivel < linha.size() && (linha[nivel] == u' ' || linha[nivel] == u'\t'))
            ++nivel;
        // The first item must be at level 0, and each later one at most one deeper than the one
        // before. Levels 0, 1, 3 keep the first two items and set `erro`.
        if (nivel > (c.itens.empty() ? 0 : anterior + 1)) {
            c.erro = true;
            break;
        }
        // The line's own string becomes the item's: a long list is not held twice.
        linha.remove(0, nivel);
        c.itens.push_back({std::move(linha), nivel});
        anterior = nivel;
    }
    return c;
}

std::optional<Contorno> LeArquivoContorno(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file reads as an empty outline, not as nothing.
    return LeContorno(DivideLinhas(DeWindows1252(arquivo.readAll())));
}

TipoItemEbook TipoDoItem(const QString& texto)
{
    // "|" is tested before ":", so "Ambos:a.htm|b.htm" is a server item.
    if (texto.contains(u'|'))
        return TipoItemEbook::Servidor;
    if (texto.contains(u':'))
        return TipoItemEbook::Local;
    return TipoItemEbook::Titulo;
}

QString AlvoDoItem(const QString& texto)
{
    // The separator follows the item's type, so "Ambos:a.htm|b.htm" targets "b.htm", not
    // "a.htm|b.htm".
    const QChar separador = TipoDoItem(texto) == TipoItemEbook::Servidor ? u'|' : u':';
    const qsizetype pos = texto.indexOf(separador);
    return pos < 0 ? QString() : texto.mid(pos + 1, 100);
}

QString TituloDoItemEbook(const QString& texto)
{
    // Up to the first ":" or "|", whichever comes first: "Ambos:a.htm|b.htm" is "Ambos".
    const qsizetype fim = std::min<qsizetype>(texto.indexOf(u':') < 0 ? texto.size() : texto.indexOf(u':'),
                                              texto.indexOf(u'|') < 0 ? texto.size() : texto.indexOf(u'|'));
    return texto.left(fim);
}

QString EnderecoLocal(const QString& dirProg, const QString& alvo)
{
    QString caminho = dirProg + alvo;
    if (caminho.size() > 1 && caminho[1] == u':')
        caminho[1] = u'|';
    if (caminho.startsWith(u'/'))
        caminho.remove(0, 1);
    return QStringLiteral("file:///") + caminho;
}

void TerminaComBarra(QString& server)
{
    if (!server.endsWith(u'/'))
        server += u'/';
}

QString EnderecoServidor(QString& server, const QString& alvo)
{
    TerminaComBarra(server);
    return server + QStringLiteral("vorpek/") + alvo;
}
