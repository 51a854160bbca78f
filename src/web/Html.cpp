// The reader's HTML pages.
#include "web/Html.h"
#include "biblioteca/Biblioteca.h"
#include "motor/JogosSalvos.h"
#include "motor/RitmoDados.h"
#include <QRegularExpression>
#include <QUrl>

namespace {

// The head every page shares: the title is escaped here, but `meta` goes in as given, so callers
// pass tags already escaped, as Meta builds them.
QString Cabeca(const QString& titulo, const QString& meta = {})
{
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><link rel=\"icon\" href=\"data:,\">"
               "<title>%1</title>%2<link rel=\"stylesheet\" href=\"/ler/_quelar/leitor.css\"></head>\n")
        .arg(EscapaHtml(titulo), meta);
}

// The index's heading and title, and the text of the link back to the index on the reader and
// error pages.
const QString NomeBiblioteca = QStringLiteral("Biblioteca do Quelar");
// Past this many books the index gets a box that filters them.
constexpr int LivrosSemFiltro = 20;
// What the index shows of a book's information, and a shared link's preview of it.
constexpr int LetrasNoIndice = 300;
// Both stay under the 1024 letters Acervo keeps of an information page (LetrasDaInformacao), so
// Resumo is what shortens them.
constexpr int LetrasNaDescricao = 200;

// The text cut at a word before `maximo` letters, with an ellipsis when cut.
QString Resumo(const QString& texto, int maximo)
{
    // A text that fits is returned whole; otherwise the result is never longer than `maximo`,
    // ellipsis included.
    if (texto.size() <= maximo)
        return texto;
    // The last space at or before index maximo-1, or -1 when there is none.
    const qsizetype espaco = texto.lastIndexOf(u' ', maximo - 1);
    // A space counts only in the second half; otherwise the cut is hard. With maximo 10, "abcdef
    // ghij klm" gives "abcdef…", while "abc defghij klm" (space at 3, not past 5) gives "abc
    // defgh…".
    return texto.left(espaco > maximo / 2 ? espaco : maximo - 1) + QChar(0x2026);
}

// The information without the title it usually begins with (its heading).
QString SobreOLivro(const QString& informacao, const QString& titulo)
{
    // The comparison is case-sensitive; an empty information gives an empty text, so no summary is
    // shown.
    const QString sobre = informacao.startsWith(titulo) ? informacao.mid(titulo.size()) : informacao;
    return sobre.trimmed();
}

QString Meta(const char* atributo, const char* nome, const QString& valor)
{
    // The attribute and the name are inserted raw, as the literals callers pass; only the content
    // is escaped.
    return QStringLiteral("<meta %1=\"%2\" content=\"%3\">").arg(QLatin1String(atributo), QLatin1String(nome), EscapaHtml(valor));
}

// A gauge as a meter named by its caption (by `nome` while the book gives it none); the page
// sets its value and maximum.
QString MedidorHtml(const char* atributo, const char* rotulo, const QString& nome)
{
    // %2 is the id of the span that holds the caption, which aria-labelledby points at; aria-label
    // carries `nome` unescaped, so it takes only fixed captions. The meter starts at zero of zero,
    // and the page fills data-valor and data-maximo.
    return QStringLiteral("<span class=\"medidor\" role=\"meter\" aria-labelledby=\"%2\" aria-label=\"%3\" aria-valuemin=\"0\" "
                          "aria-valuemax=\"1\" aria-valuenow=\"0\" data-atributo=\"%1\" data-valor=\"0\" "
                          "data-maximo=\"0\"><span></span></span>")
        .arg(QLatin1String(atributo), QLatin1String(rotulo), nome);
}

// The three attribute gauges for the side panel, each a paragraph whose empty span, carrying the
// caption's id, comes before its meter.
QString Medidores()
{
    QString h;
    // `nome` is a QString because the captions hold letters outside ASCII, which the Latin-1
    // strings used for the ids would misread.
    const struct {
        const char* atributo;
        const char* rotulo;
        QString nome;
    } medidores[] = {{"forca", "Lb2", QStringLiteral("Força")},
                     {"poder", "Lb3", QStringLiteral("Poder")},
                     {"sorte", "Lb4", QStringLiteral("Sorte")}};
    for (const auto& m : medidores)
        h += QStringLiteral("  <p><span id=\"%1\"></span>%2</p>\n")
                 .arg(QLatin1String(m.rotulo), MedidorHtml(m.atributo, m.rotulo, m.nome));
    return h;
}

// How the dice roll, "Dados": the page keeps the reader's choice in the browser.
QString EscolhaDosDados()
{
    // Each option's value and label are the same name from NomesRitmoDados, inserted unescaped.
    QString opcoes;
    for (const QString& nome : NomesRitmoDados)
        opcoes += QStringLiteral("<option value=\"%1\">%1</option>").arg(nome);
    return QStringLiteral(
               "  <p><label for=\"ritmoDados\">Dados:</label> <select id=\"ritmoDados\" "
               "title=\"Como os dados rolam nas lutas e nos testes: o resultado é o mesmo nos três\">%1</select></p>\n")
        .arg(opcoes);
}

} // namespace

// toHtmlEscaped covers &, <, > and the double quote; the apostrophe is added so the text fits an
// attribute in either kind of quote.
QString EscapaHtml(const QString& texto)
{
    return texto.toHtmlEscaped().replace(u'\'', QLatin1String("&#39;"));
}

// Each segment is percent-encoded as UTF-8 and the slashes are kept: "a b/ç" becomes
// "a%20b/%C3%A7", and an empty path stays empty.
QString CaminhoUrl(const QString& caminho)
{
    QStringList partes;
    for (const QString& parte : caminho.split(u'/'))
        partes << QString::fromLatin1(QUrl::toPercentEncoding(parte));
    return partes.join(u'/');
}

// Builds the origin for absolute links from a Host header and the request's protocol. It is empty
// when the host is not a bare name, an IPv4 address or a bracketed IPv6 address with an optional
// port, so a path, a space or a user part yields no origin.
QString OrigemDoPedido(const QByteArray& host, const QByteArray& protocolo)
{
    // A name or IPv4 address, or a bracketed IPv6 one, and an optional port.
    static const QRegularExpression valido(QStringLiteral("^([A-Za-z0-9.-]{1,253}|\\[[0-9A-Fa-f:.]{2,45}\\])(:[0-9]{1,5})?$"));
    // Latin-1 maps each byte to one letter, so any byte outside ASCII fails the pattern.
    const QString nome = QString::fromLatin1(host);
    if (!valido.match(nome).hasMatch())
        return {};
    return (protocolo == "https" ? QStringLiteral("https://") : QStringLiteral("http://")) + nome.toLower();
}

// Walks the catalogue once, in order: an entry without a usable book location becomes a section
// heading, each book becomes a list item, and consecutive books share one list. `informacao` is
// asked once per book.
QByteArray HtmlIndice(const std::vector<ItemContorno>& catalogo,
                      const std::function<std::optional<QString>(const QString&)>& informacao)
{
    QString livros;
    int quantos = 0;
    // These track whether a list and a section are open, so each heading closes both and the end
    // closes whatever is left; sections never nest in the markup.
    bool emLista = false, emSecao = false;
    // Each heading one level below the open headings of the catalogue's outer levels, so that
    // no heading level is skipped whatever the catalogue's indentation.
    std::vector<int> abertos;
    for (const ItemContorno& item : catalogo) {
        const std::optional<LocalLivro> local = LocalDoItem(item.texto);
        if (!local || !NomeLocalSeguro(local->pasta + local->nome)) {
            if (emLista)
                livros += QStringLiteral("</ul>\n");
            if (emSecao)
                livros += QStringLiteral("</section>\n");
            emLista = false;
            emSecao = true;
            // Drops the headings at this level or deeper: catalogue levels 0, 1, 1, 0 give h2, h3,
            // h3, h2, whatever numbers the levels hold.
            while (!abertos.empty() && abertos.back() >= item.nivel)
                abertos.pop_back();
            // h1 is the page's own title, so headings start at h2 and stop at h6 however deep the
            // catalogue goes.
            const int h = std::min<int>(6, 2 + int(abertos.size()));
            abertos.push_back(item.nivel);
            livros +=
                QStringLiteral("<section class=\"grupo\"><h%1 class=\"titulo\">%2</h%1>\n").arg(h).arg(EscapaHtml(item.texto));
            continue;
        }
        // A book right after a heading, or first in the catalogue, opens a list.
        if (!emLista)
            livros += QStringLiteral("<ul class=\"livros\">\n");
        emLista = true;
        // Only books count toward the filter's threshold.
        ++quantos;
        const QString titulo = TituloDoItem(item.texto);
        const QString url = QStringLiteral("/ler/") + CaminhoUrl(local->pasta + local->nome);
        // A missing page gives no link and no summary.
        const std::optional<QString> info = informacao(local->pasta + local->nome);
        const QString sobre = Resumo(SobreOLivro(info.value_or(QString()), titulo), LetrasNoIndice);
        // The info page is fetched through the book's ?arquivo= address with "NAME.htm"; the
        // hidden span names the book for screen readers, since every such link reads
        // "informações".
        const QString link =
            !info
                ? QString()
                : QStringLiteral(" <a class=\"info\" href=\"%1?arquivo=%2\">informações<span class=\"oculto\"> de %3</span></a>")
                      .arg(EscapaHtml(url), EscapaHtml(CaminhoUrl(local->nome + QStringLiteral(".htm"))), EscapaHtml(titulo));
        // The cover comes from the book's ?capa address and is loaded lazily; its alt is empty,
        // and the title link beside it names the book.
        livros += QStringLiteral("<li class=\"livro\"><img class=\"capa\" src=\"%1?capa\" alt=\"\" loading=\"lazy\">"
                                 "<div><a href=\"%1\">%2</a>%3%4</div></li>\n")
                      .arg(EscapaHtml(url), EscapaHtml(titulo), link,
                           sobre.isEmpty() ? QString() : QStringLiteral("<p class=\"sobre\">%1</p>").arg(EscapaHtml(sobre)));
    }
    if (emLista)
        livros += QStringLiteral("</ul>\n");
    if (emSecao)
        livros += QStringLiteral("</section>\n");
    QString h = Cabeca(NomeBiblioteca) +
                QStringLiteral("<body class=\"indice\"><main><h1>%1</h1>\n").arg(EscapaHtml(NomeBiblioteca));
    // The search box and its script appear only past LivrosSemFiltro books, that is, from 21 on.
    if (quantos > LivrosSemFiltro)
        h += QStringLiteral(
            "<p class=\"filtro\"><label for=\"filtro\">Procurar um livro</label> "
            "<input id=\"filtro\" type=\"search\" autocomplete=\"off\" aria-controls=\"livros\" aria-describedby=\"achados\">"
            " <span id=\"achados\" aria-live=\"polite\"></span></p>\n");
    // The filter box's aria-controls names this div.
    h += QStringLiteral("<div id=\"livros\">\n") + livros + QStringLiteral("</div></main>\n");
    if (quantos > LivrosSemFiltro)
        h += QStringLiteral("<script src=\"/ler/_quelar/indice.js\"></script>\n");
    h += QStringLiteral("</body></html>\n");
    return h.toUtf8();
}

// The shell of a book's page, which the script fills as the game goes. `abertura` must already be
// base64 PNG text, since it is set straight into a data address. The placeholders are taken by
// number in one pass, so %8 may stand before %7, and a % inside a title is not expanded again.
QByteArray HtmlLeitor(const LivroDoAcervo& livro, const QByteArray& abertura, const QString& origem, const QString& informacao)
{
    // What a chat or a social network shows of a shared link: the title, a line of the book's
    // information and its opening picture, at absolute addresses.
    const QString endereco = QStringLiteral("/ler/") + CaminhoUrl(livro.local);
    // The preview drops the information's leading title and keeps up to 200 letters.
    const QString descricao = Resumo(SobreOLivro(informacao, livro.titulo), LetrasNaDescricao);
    QString meta = Meta("property", "og:type", QStringLiteral("website")) + Meta("property", "og:title", livro.titulo) +
                   Meta("name", "twitter:card", QStringLiteral("summary_large_image")) +
                   Meta("name", "twitter:title", livro.titulo);
    if (!descricao.isEmpty())
        meta += Meta("name", "description", descricao) + Meta("property", "og:description", descricao) +
                Meta("name", "twitter:description", descricao);
    // Link previews need absolute addresses: with no origin, the page address and the ?abertura
    // picture are left out.
    if (!origem.isEmpty())
        meta += Meta("property", "og:url", origem + endereco) +
                Meta("property", "og:image", origem + endereco + QStringLiteral("?abertura")) +
                Meta("name", "twitter:image", origem + endereco + QStringLiteral("?abertura"));
    QString h = Cabeca(livro.titulo, meta);
    h += QStringLiteral(
             "<body data-pagina=\"\" data-animando=\"0\" data-local=\"%1\">\n"
             "<header><a href=\"/ler/\">%2</a><h1>%3</h1></header>\n"
             "<main>\n"
             "<div id=\"palco\"><img id=\"abertura\" src=\"data:image/png;base64,%4\" alt=\"Abertura: clique para começar\" "
             "role=\"button\" tabindex=\"0\"></div>\n"
             "<div id=\"jogo\" hidden>\n"
             " <div id=\"quadro\"><img id=\"tela\" width=\"640\" height=\"425\" alt=\"Ilustração da página\">"
             "<iframe id=\"web\" title=\"Página da web do livro\" sandbox=\"\" referrerpolicy=\"no-referrer\" "
             "hidden></iframe></div>\n"
             " <aside id=\"painel\" aria-label=\"Personagem\">\n"
             "  <p id=\"LabTit\"></p><img id=\"retrato\" width=\"37\" height=\"46\" alt=\"\"><p id=\"LabPer\"></p>\n"
             "%5"
             "  <p id=\"LbnOgro\"></p><p><span id=\"LbfOgro\"></span>%6</p>\n"
             "  <div id=\"dados\"><figure><span class=\"dado\" data-dado=\"ataque\" data-face=\"0\"></span><figcaption "
             "id=\"LabAt\"></figcaption></figure>"
             "<figure><span class=\"dado\" data-dado=\"defesa\" data-face=\"0\"></span><figcaption "
             "id=\"LabDf\"></figcaption></figure></div>\n"
             "  <p id=\"LabPag\"></p>\n"
             "%8"
             "  <p class=\"botoes\"><button type=\"button\" data-acao=\"voltar\" title=\"Desfaz a última jogada (Voltar do "
             "navegador)\" disabled>Voltar</button>"
             "<button type=\"button\" data-acao=\"avancar\" title=\"Refaz a jogada desfeita (Avançar do navegador)\" "
             "disabled>Avançar</button></p>\n"
             "  <p class=\"botoes\"><button id=\"muda\" type=\"button\">Muda</button><button id=\"grava\" "
             "type=\"button\">GRV</button>"
             "<label class=\"botao\">REC<input id=\"recupera\" type=\"file\" accept=\".rec\"></label>"
             "<button id=\"mostraVariaveis\" type=\"button\" aria-expanded=\"false\" "
             "aria-controls=\"variaveis\">Variáveis</button>"
             "<button id=\"recomeca\" type=\"button\">Recomeçar</button></p>\n"
             " </aside>\n"
             " <ol id=\"escolhas\" aria-label=\"Escolhas\"></ol>\n"
             "</div>\n"
             "<section id=\"texto\" aria-live=\"polite\" aria-label=\"Texto da página\"></section>\n"
             "<section id=\"variaveis\" hidden><h2>Variáveis e valores</h2><dl>"
             "<dt>Força máxima:</dt><dd id=\"Label2\">0</dd><dt>Força atual:</dt><dd id=\"Label4\">0</dd>"
             "<dt>Poder máximo:</dt><dd id=\"Label6\">0</dd><dt>Poder atual:</dt><dd id=\"Label8\">0</dd>"
             "<dt>Sorte máxima:</dt><dd id=\"Label10\">0</dd><dt>Sorte atual:</dt><dd id=\"Label12\">0</dd>"
             "<dt>Valor sorteado rnd:</dt><dd id=\"Label14\">0</dd></dl></section>\n"
             "<div id=\"livroMudou\" role=\"alert\" hidden><p></p><p><button type=\"button\" "
             "data-acao=\"continuar\">Continuar</button> "
             "<button type=\"button\" data-acao=\"recomecar\">Começar de novo</button></p></div>\n"
             "<p id=\"erro\" role=\"alert\" hidden></p>\n"
             "<section id=\"salvos\" aria-labelledby=\"tituloSalvos\"><h2 id=\"tituloSalvos\">Jogos salvos</h2>\n"
             "<form id=\"formSalvo\"><label for=\"nomeSalvo\">Nome do jogo</label> "
             "<input id=\"nomeSalvo\" data-nome-salvo maxlength=\"%7\" autocomplete=\"off\"> "
             "<button type=\"submit\" data-acao=\"salvar\">Salvar</button> "
             "<label class=\"botao\">Enviar um jogo salvo<input id=\"importa\" type=\"file\" accept=\".rec\"></label></form>\n"
             "<p id=\"avisoSalvos\" role=\"status\"></p><ul id=\"listaSalvos\"></ul></section>\n"
             "</main>\n<script src=\"/ler/_quelar/leitor.js\"></script>\n</body></html>\n")
             .arg(EscapaHtml(livro.local), EscapaHtml(NomeBiblioteca), EscapaHtml(livro.titulo), QString::fromLatin1(abertura),
                  Medidores(), MedidorHtml("ogro", "LbfOgro", QStringLiteral("Força do oponente")),
                  QString::number(MaximoNomeSalvo), EscolhaDosDados());
    return h.toUtf8();
}

// The status shows in the title and the heading; the message is escaped, so any text may be
// passed.
QByteArray HtmlErro(int status, const QString& mensagem)
{
    return (Cabeca(QStringLiteral("Erro %1").arg(status)) +
            QStringLiteral(
                "<body class=\"erro\"><main><h1>Erro %1</h1><p>%2</p><p><a href=\"/ler/\">%3</a></p></main></body></html>\n")
                .arg(status)
                .arg(EscapaHtml(mensagem), EscapaHtml(NomeBiblioteca)))
        .toUtf8();
}
