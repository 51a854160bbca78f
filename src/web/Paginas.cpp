// The reader's HTML pages.
#include "web/Paginas.h"
#include "biblioteca/Biblioteca.h"
#include <QUrl>

namespace {

// Writes the page's opening up to and including the closed head; each caller appends its own body
// and the closing tags, and the title is HTML-escaped here, so callers pass it raw.
QString Cabeca(const QString& titulo)
{
    // The icon link to an empty data URL gives the browser an icon without a request for one.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><link rel=\"icon\" href=\"data:,\">"
                          "<title>%1</title><link rel=\"stylesheet\" href=\"/ler/_quelar/leitor.css\"></head>\n")
        .arg(EscapaHtml(titulo));
}

// Named in the index heading and in each page's link back to the index; escaped wherever it is
// written.
const QString NomeBiblioteca = QStringLiteral("Biblioteca do Quelar");

} // namespace

QString EscapaHtml(const QString& texto)
{
    // Qt escapes ampersands, angle brackets and double quotes; the single quote is added so the
    // text may also sit inside a single-quoted attribute: "it's <b>" becomes "it&#39;s &lt;b&gt;".
    return texto.toHtmlEscaped().replace(u'\'', QLatin1String("&#39;"));
}

// Percent-encodes each segment on its own, so the slashes still separate folders: "Contos/A Ilha"
// becomes "Contos/A%20Ilha". Empty segments stay empty, so a leading slash is kept.
QString CaminhoUrl(const QString& caminho)
{
    QStringList partes;
    for (const QString& parte : caminho.split(u'/'))
        partes << QString::fromLatin1(QUrl::toPercentEncoding(parte));
    return partes.join(u'/');
}

QByteArray PaginaIndice(const std::vector<ItemContorno>& catalogo)
{
    QString h = Cabeca(NomeBiblioteca) + QStringLiteral("<body class=\"indice\"><main><h1>%1</h1>\n<ul>\n").arg(EscapaHtml(NomeBiblioteca));
    // Headings and books keep the catalogue's outline: each level is one list deeper.
    int nivel = 0;
    for (const ItemContorno& item : catalogo) {
        // A jump of several levels opens that many nested lists at once, each inside a "grupo"
        // item: going from level 0 to 2 writes two.
        for (; nivel < item.nivel; ++nivel)
            h += QStringLiteral("<li class=\"grupo\"><ul>\n");
        // Going back from level 2 to 0 closes both lists before the item is written.
        for (; nivel > item.nivel; --nivel)
            h += QStringLiteral("</ul></li>\n");
        const std::optional<LocalLivro> local = LocalDoItem(item.texto);
        // An item with no book location, or whose path is refused, is shown as a plain heading
        // with no link.
        if (!local || !NomeLocalSeguro(local->pasta + local->nome)) {
            h += QStringLiteral("<li class=\"titulo\">%1</li>\n").arg(EscapaHtml(item.texto));
            continue;
        }
        const QString titulo = TituloDoItem(item.texto);
        const QString url = QStringLiteral("/ler/") + CaminhoUrl(local->pasta + local->nome);
        // The information link is the same reader address with the book's name plus ".htm" in the
        // query. A single multi-argument arg fills all markers in one pass, so a "%2" inside a
        // title is not replaced again.
        h += QStringLiteral("<li class=\"livro\"><a href=\"%1\">%2</a> <a class=\"info\" href=\"%1?arquivo=%3\">informações</a></li>\n")
                 .arg(EscapaHtml(url), EscapaHtml(titulo), EscapaHtml(CaminhoUrl(local->nome + QStringLiteral(".htm"))));
    }
    // Closes the lists still open after the last item, so the markup balances whatever level the
    // catalogue ends at.
    for (; nivel > 0; --nivel)
        h += QStringLiteral("</ul></li>\n");
    h += QStringLiteral("</ul></main></body></html>\n");
    return h.toUtf8();
}

QByteArray PaginaLeitor(const LivroDoAcervo& livro, const QByteArray& abertura)
{
    QString h = Cabeca(livro.titulo);
    // The element ids and data-atributo names are the same strings the panel JSON of MundoWeb uses
    // as keys (LabTit, Lb2, forca, ogro...). The empty sandbox attribute gives the frame every
    // restriction. The opening picture's bytes go in unescaped as Latin-1, so they must be base64
    // text.
    h += QStringLiteral(
             "<body data-pagina=\"\" data-animando=\"0\" data-local=\"%1\">\n"
             "<header><a href=\"/ler/\">%2</a><h1>%3</h1></header>\n"
             "<main>\n"
             "<div id=\"palco\"><img id=\"abertura\" src=\"data:image/png;base64,%4\" alt=\"Abertura: clique para começar\" tabindex=\"0\"></div>\n"
             "<div id=\"jogo\" hidden>\n"
             " <div id=\"quadro\"><img id=\"tela\" width=\"640\" height=\"425\" alt=\"\">"
             "<iframe id=\"web\" title=\"Página da web do livro\" sandbox=\"\" referrerpolicy=\"no-referrer\" hidden></iframe></div>\n"
             " <aside id=\"painel\">\n"
             "  <p id=\"LabTit\"></p><img id=\"retrato\" width=\"37\" height=\"46\" alt=\"\"><p id=\"LabPer\"></p>\n"
             "  <p><span id=\"Lb2\"></span><span class=\"medidor\" data-atributo=\"forca\" data-valor=\"0\" data-maximo=\"0\"><span></span></span></p>\n"
             "  <p><span id=\"Lb3\"></span><span class=\"medidor\" data-atributo=\"poder\" data-valor=\"0\" data-maximo=\"0\"><span></span></span></p>\n"
             "  <p><span id=\"Lb4\"></span><span class=\"medidor\" data-atributo=\"sorte\" data-valor=\"0\" data-maximo=\"0\"><span></span></span></p>\n"
             "  <p id=\"LbnOgro\"></p><p><span id=\"LbfOgro\"></span><span class=\"medidor\" data-atributo=\"ogro\" data-valor=\"0\" data-maximo=\"0\"><span></span></span></p>\n"
             "  <div id=\"dados\"><figure><span class=\"dado\" data-dado=\"ataque\" data-face=\"0\"></span><figcaption id=\"LabAt\"></figcaption></figure>"
             "<figure><span class=\"dado\" data-dado=\"defesa\" data-face=\"0\"></span><figcaption id=\"LabDf\"></figcaption></figure></div>\n"
             "  <p id=\"LabPag\"></p>\n"
             "  <p class=\"botoes\"><button id=\"muda\" type=\"button\">Muda</button><button id=\"grava\" type=\"button\">GRV</button>"
             "<label class=\"botao\">REC<input id=\"recupera\" type=\"file\" accept=\".rec\"></label>"
             "<button id=\"mostraVariaveis\" type=\"button\">Variáveis</button><button id=\"recomeca\" type=\"button\">Recomeçar</button></p>\n"
             " </aside>\n"
             " <ol id=\"escolhas\"></ol>\n"
             "</div>\n"
             "<section id=\"texto\" aria-live=\"polite\"></section>\n"
             "<section id=\"variaveis\" hidden><h2>Variáveis e valores</h2><dl>"
             "<dt>Força máxima:</dt><dd id=\"Label2\">0</dd><dt>Força atual:</dt><dd id=\"Label4\">0</dd>"
             "<dt>Poder máximo:</dt><dd id=\"Label6\">0</dd><dt>Poder atual:</dt><dd id=\"Label8\">0</dd>"
             "<dt>Sorte máxima:</dt><dd id=\"Label10\">0</dd><dt>Sorte atual:</dt><dd id=\"Label12\">0</dd>"
             "<dt>Valor sorteado rnd:</dt><dd id=\"Label14\">0</dd></dl></section>\n"
             "<p id=\"erro\" role=\"alert\" hidden></p>\n"
             "</main>\n<script src=\"/ler/_quelar/leitor.js\"></script>\n</body></html>\n")
             .arg(EscapaHtml(livro.local), EscapaHtml(NomeBiblioteca), EscapaHtml(livro.titulo),
                  QString::fromLatin1(abertura));
    return h.toUtf8();
}

QByteArray PaginaErro(int status, const QString& mensagem)
{
    // The status fills both the title and the heading; the message and library name go in through
    // one multi-argument arg, so a "%" in the message is not read as a marker.
    return (Cabeca(QStringLiteral("Erro %1").arg(status)) +
            QStringLiteral("<body class=\"erro\"><main><h1>Erro %1</h1><p>%2</p><p><a href=\"/ler/\">%3</a></p></main></body></html>\n")
                .arg(status)
                .arg(EscapaHtml(mensagem), EscapaHtml(NomeBiblioteca)))
        .toUtf8();
}
