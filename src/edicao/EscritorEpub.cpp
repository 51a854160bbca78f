// An edition as EPUB 3.
#include "edicao/EscritorEpub.h"
#include <QHash>
#include <QUuid>

namespace {

// Sections are split into XHTML files of 100 by their position in the list: 250 sections give
// secoes1 (0–99), secoes2 (100–199) and secoes3 (200–249).
constexpr int SecoesPorArquivo = 100;

// toHtmlEscaped turns <, >, & and " into entities, so text cannot open tags or close attribute
// values.
QString Escapa(const QString& s)
{
    return s.toHtmlEscaped();
}

// Only the title is escaped here: callers escape the text inside the body themselves. Both
// arguments go in one arg call, so a "%2" inside the title is not replaced in turn.
QString Pagina(const QString& titulo, const QString& corpo)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE html>\n"
                          "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
                          "lang=\"pt-BR\" xml:lang=\"pt-BR\">\n"
                          "<head><meta charset=\"UTF-8\"/><title>%1</title>"
                          "<link rel=\"stylesheet\" type=\"text/css\" href=\"estilo.css\"/></head>\n"
                          "<body>\n%2</body>\n</html>\n")
        .arg(Escapa(titulo), corpo);
}

// The classes c, d and j are the ones Xhtml picks by alignment; td.caixa gives the empty boxes the
// reader fills in by hand.
constexpr const char* Estilo = "body { font-family: serif; color: black; background: white; }\n"
                               "h1, h2, h3 { text-align: center; page-break-after: avoid; }\n"
                               "section.secao { margin-top: 2em; }\n"
                               "p.c { text-align: center; } p.d { text-align: right; } p.j { text-align: justify; }\n"
                               "figure { margin: 1em 0; text-align: center; } figure img { max-width: 100%; }\n"
                               "div.adversario { border: 1px solid black; padding: 0.3em 0.6em; margin: 0.6em 0; }\n"
                               "table { border-collapse: collapse; margin: 0.4em 0; }\n"
                               "td, th { border: 1px solid black; padding: 0.2em 0.6em; text-align: left; }\n"
                               "td.caixa { min-width: 4em; height: 1.6em; }\n"
                               "div.notas { border: 1px solid black; min-height: 12em; }\n";

// Holds references to the content and the pictures, so it must not outlive them. ArquivosDoEpub
// builds one, uses it once and drops it. The constructor maps sections to files and pictures to
// names, and every writer below reads those maps.
class Epub {
public:
    Epub(const ConteudoEdicao& c, const QMap<QString, FiguraEdicao>& figuras) : c_(c), figuras_(figuras)
    {
        // A section's file comes from its index in the list, not from its number, so the files
        // follow the list's order.
        for (int i = 0; i < c_.secoes.size(); ++i)
            arquivoDa_.insert(c_.secoes[i].numero, ArquivoDasSecoes(i / SecoesPorArquivo));
        // Pictures are named f1, f2… in the order of c_.figuras, and only those that loaded into
        // `figuras_` get a name. If the second of three is missing, the first and third become f1
        // and f2.
        int n = 0;
        for (const QString& nome : c_.figuras)
            if (figuras_.contains(nome))
                nomeNoEpub_.insert(nome, QStringLiteral("figuras/f%1.%2").arg(++n).arg(figuras_[nome].extensao));
    }

    // mimetype comes first, as EPUB's container format requires. container.xml points readers to
    // the package file, OEBPS/livro.opf.
    QList<ArquivoZipado> Arquivos(const QDateTime& modificado)
    {
        QList<ArquivoZipado> a;
        a << ArquivoZipado{QStringLiteral("mimetype"), "application/epub+zip", true};
        a << ArquivoZipado{QStringLiteral("META-INF/container.xml"),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
                           "<rootfiles><rootfile full-path=\"OEBPS/livro.opf\" media-type=\"application/oebps-package+xml\"/>"
                           "</rootfiles>\n</container>\n"};
        // This one list drives both the package's manifest and spine and the files written below,
        // so the reading order and the files cannot disagree.
        QList<std::pair<QString, QString>> paginas; // name and XHTML, in reading order
        // The cover page exists only when the cover picture loaded and got a name.
        if (nomeNoEpub_.contains(c_.capa))
            paginas.append(
                {QStringLiteral("capa.xhtml"), Pagina(c_.titulo, QStringLiteral("<figure><img src=\"%1\" alt=\"%2\"/></figure>\n")
                                                                     .arg(nomeNoEpub_[c_.capa], Escapa(c_.titulo)))});
        paginas.append({QStringLiteral("titulo.xhtml"), Pagina(c_.titulo, FolhaDeRosto())});
        paginas.append({QStringLiteral("regras.xhtml"), Pagina(QStringLiteral("Como jogar"), Regras())});
        paginas.append({QStringLiteral("ficha.xhtml"), Pagina(QStringLiteral("Ficha de aventura"), FichaXhtml())});
        // One file per started block of 100: 250 sections give i = 0, 1, 2.
        for (int i = 0; i * SecoesPorArquivo < c_.secoes.size(); ++i)
            paginas.append({ArquivoDasSecoes(i), Pagina(c_.titulo, Secoes(i))});
        a << ArquivoZipado{QStringLiteral("OEBPS/livro.opf"), Opf(paginas, modificado).toUtf8()};
        a << ArquivoZipado{QStringLiteral("OEBPS/nav.xhtml"), Pagina(c_.titulo, Navegacao()).toUtf8()};
        a << ArquivoZipado{QStringLiteral("OEBPS/estilo.css"), Estilo};
        for (const auto& [nome, xhtml] : paginas)
            a << ArquivoZipado{QStringLiteral("OEBPS/") + nome, xhtml.toUtf8()};
        for (auto f = nomeNoEpub_.cbegin(); f != nomeNoEpub_.cend(); ++f)
            a << ArquivoZipado{QStringLiteral("OEBPS/") + f.value(), figuras_[f.key()].bytes, true};
        return a;
    }

private:
    // File numbers start at 1: block 0 is "secoes1.xhtml".
    static QString ArquivoDasSecoes(int i) { return QStringLiteral("secoes%1.xhtml").arg(i + 1); }

    QString Opf(const QList<std::pair<QString, QString>>& paginas, const QDateTime& modificado) const
    {
        // A name-based UUID from title and author, so every edition of the same book carries the
        // same identifier.
        const QString id = QUuid::createUuidV5(QUuid(), c_.titulo + u'|' + c_.autor).toString(QUuid::WithoutBraces);
        QString manifesto = QStringLiteral("<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
                                           "properties=\"nav\"/>\n"
                                           "<item id=\"estilo\" href=\"estilo.css\" media-type=\"text/css\"/>\n");
        QString espinha;
        // Pages get ids p0, p1… in reading order, and the spine lists them in that same order.
        for (int i = 0; i < paginas.size(); ++i) {
            manifesto += QStringLiteral("<item id=\"p%1\" href=\"%2\" media-type=\"application/xhtml+xml\"/>\n")
                             .arg(i)
                             .arg(paginas[i].first);
            espinha += QStringLiteral("<itemref idref=\"p%1\"/>\n").arg(i);
        }
        int n = 0;
        QString capa;
        // The ids f1, f2… count in the map's order, which sorts by original name and can differ
        // from the file names' numbers. The `cover` meta refers to the id, so the two never need
        // to match.
        for (auto f = nomeNoEpub_.cbegin(); f != nomeNoEpub_.cend(); ++f) {
            const bool ehCapa = f.key() == c_.capa;
            manifesto += QStringLiteral("<item id=\"f%1\" href=\"%2\" media-type=\"%3\"%4/>\n")
                             .arg(++n)
                             .arg(f.value(), figuras_[f.key()].tipo,
                                  ehCapa ? QStringLiteral(" properties=\"cover-image\"") : QString());
            if (ehCapa)
                capa = QStringLiteral("<meta name=\"cover\" content=\"f%1\"/>\n").arg(n);
        }
        // dcterms:modified is written in UTC with a trailing Z.
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"id\" "
                              "xml:lang=\"pt-BR\">\n"
                              "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                              "<dc:identifier id=\"id\">urn:uuid:%1</dc:identifier>\n"
                              "<dc:title>%2</dc:title>\n%3"
                              "<dc:language>pt-BR</dc:language>\n"
                              "<meta property=\"dcterms:modified\">%4</meta>\n%5"
                              "</metadata>\n<manifest>\n%6</manifest>\n<spine>\n%7</spine>\n</package>\n")
            .arg(id, Escapa(c_.titulo),
                 c_.autor.isEmpty() ? QString() : QStringLiteral("<dc:creator>%1</dc:creator>\n").arg(Escapa(c_.autor)),
                 modificado.toUTC().toString(QStringLiteral("yyyy-MM-ddThh:mm:ssZ")), capa, manifesto, espinha);
    }

    QString Navegacao() const
    {
        QString secoes;
        for (const Secao& s : c_.secoes)
            secoes += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n").arg(Href(s.numero), NomeDaSecao(s.numero));
        // The "Seções" entry links to the first section in the list; the nested list then links to
        // every section.
        return QStringLiteral("<nav epub:type=\"toc\" id=\"toc\"><h1>%1</h1>\n<ol>\n"
                              "<li><a href=\"titulo.xhtml\">%1</a></li>\n"
                              "<li><a href=\"regras.xhtml\">Como jogar</a></li>\n"
                              "<li><a href=\"ficha.xhtml\">Ficha de aventura</a></li>\n"
                              "<li><a href=\"%2\">Seções</a>\n<ol>\n%3</ol></li>\n</ol></nav>\n")
            .arg(Escapa(c_.titulo), Href(c_.secoes.first().numero), secoes);
    }

    // The section's file plus its anchor: section 42 among the first 100 gives
    // "secoes1.xhtml#s42".
    QString Href(int secao) const { return arquivoDa_.value(secao) + u'#' + AncoraDaSecao(secao); }

    QString FolhaDeRosto() const
    {
        // With no author, the title page holds only the title.
        return QStringLiteral("<h1>%1</h1>\n%2")
            .arg(Escapa(c_.titulo),
                 c_.autor.isEmpty() ? QString() : QStringLiteral("<p class=\"c\">%1</p>\n").arg(Escapa(c_.autor)));
    }

    QString Regras() const
    {
        QString s = QStringLiteral("<h1>Como jogar</h1>\n");
        for (const Bloco& b : c_.regras)
            s += Xhtml(b);
        return s;
    }

    // The sheet has three tables: the values, one row per character with a box for each value, and
    // the opponents. Each is written only when it has rows; the notes box is always there.
    QString FichaXhtml() const
    {
        QString s = QStringLiteral("<h1>Ficha de aventura</h1>\n");
        if (!c_.ficha.valores.isEmpty()) {
            s += QStringLiteral("<table>\n<tr><th></th><th>inicial</th><th>máximo</th><th>atual</th></tr>\n");
            for (const Ficha::Valor& v : c_.ficha.valores)
                s += QStringLiteral(
                         "<tr><th>%1</th><td class=\"caixa\">%2</td><td class=\"caixa\"></td><td class=\"caixa\"></td></tr>\n")
                         .arg(v.nome, v.inicial > 0 ? QString::number(v.inicial) : QString());
            s += QStringLiteral("</table>\n");
        }
        if (!c_.ficha.personagens.isEmpty()) {
            s += QStringLiteral("<h3>Personagens</h3>\n<table>\n<tr><th></th>");
            for (const Ficha::Valor& v : c_.ficha.valores)
                s += QStringLiteral("<th>%1</th>").arg(v.nome);
            s += QStringLiteral("</tr>\n");
            for (const QString& p : c_.ficha.personagens) {
                s += QStringLiteral("<tr><th>%1</th>").arg(Escapa(p));
                for (int i = 0; i < c_.ficha.valores.size(); ++i)
                    s += QStringLiteral("<td class=\"caixa\"></td>");
                s += QStringLiteral("</tr>\n");
            }
            s += QStringLiteral("</table>\n");
        }
        if (!c_.ficha.adversarios.isEmpty()) {
            s += QStringLiteral(
                "<h3>Adversários</h3>\n<table>\n<tr><th>nº</th><th>FORÇA inicial</th><th>FORÇA agora</th></tr>\n");
            for (const Ficha::Adversario& a : c_.ficha.adversarios)
                s += QStringLiteral("<tr><th>%1</th><td>%2</td><td class=\"caixa\"></td></tr>\n").arg(a.numero).arg(a.forca);
            s += QStringLiteral("</table>\n");
        }
        return s + QStringLiteral("<h3>Anotações</h3>\n<div class=\"notas\"></div>\n");
    }

    QString Secoes(int arquivo) const
    {
        QString s;
        // The slice [arquivo × 100, min(size, (arquivo + 1) × 100)): for arquivo 2 of 250
        // sections, that is indexes 200 to 249.
        const int fim = std::min<int>(int(c_.secoes.size()), (arquivo + 1) * SecoesPorArquivo);
        for (int i = arquivo * SecoesPorArquivo; i < fim; ++i) {
            const Secao& secao = c_.secoes[i];
            s += QStringLiteral("<section class=\"secao\" id=\"%1\">\n<h2>%2</h2>\n")
                     .arg(AncoraDaSecao(secao.numero), NomeDaSecao(secao.numero));
            for (const Bloco& b : secao.blocos)
                s += Xhtml(b);
            s += QStringLiteral("</section>\n");
        }
        return s;
    }

    // A run is wrapped first in its link, then in italic, then in bold, giving
    // <b><i><a>…</a></i></b>. A line-break run becomes a bare <br/> with no styling.
    QString Trechos(const QList<Trecho>& trechos) const
    {
        QString s;
        for (const Trecho& t : trechos) {
            if (QuebraDeLinha(t)) {
                s += QStringLiteral("<br/>");
                continue;
            }
            QString x = Escapa(t.texto);
            if (t.secao > 0)
                x = QStringLiteral("<a href=\"%1\">%2</a>").arg(Href(t.secao), x);
            if (t.italico)
                x = QStringLiteral("<i>") + x + QStringLiteral("</i>");
            if (t.negrito)
                x = QStringLiteral("<b>") + x + QStringLiteral("</b>");
            s += x;
        }
        return s;
    }

    QString Xhtml(const Bloco& b) const
    {
        // Indexed by the alignment's enum value: 0 adds no class, then c, d and j in order.
        static const char* classes[] = {"", " class=\"c\"", " class=\"d\"", " class=\"j\""};
        switch (b.tipo) {
        case Bloco::Tipo::Paragrafo:
            return QStringLiteral("<p") + QLatin1String(classes[int(b.alinhamento)]) + u'>' + Trechos(b.trechos) +
                   QStringLiteral("</p>\n");
        case Bloco::Tipo::Titulo: return QStringLiteral("<h3>%1</h3>\n").arg(Trechos(b.trechos));
        case Bloco::Tipo::Figura:
            // A picture that did not load leaves no trace in the page.
            return nomeNoEpub_.contains(b.figura) ? QStringLiteral("<figure><img src=\"%1\" alt=\"%2\"/></figure>\n")
                                                        .arg(nomeNoEpub_[b.figura], Escapa(b.figura))
                                                  : QString();
        case Bloco::Tipo::Adversario:
            return QStringLiteral("<div class=\"adversario\"><p>%1</p></div>\n").arg(Trechos(b.trechos));
        case Bloco::Tipo::Dados: {
            // The sentence goes above the table, then one row per run of faces: the faces in a
            // header cell, then where they lead.
            QString s = QStringLiteral("<p>%1</p>\n<table>\n").arg(Trechos(b.trechos));
            for (const LinhaDado& l : b.linhas)
                s += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(l.faces, Trechos(l.efeito));
            return s + QStringLiteral("</table>\n");
        }
        }
        // Reached only for a value outside the enum: it writes nothing.
        return {};
    }

    const ConteudoEdicao& c_;
    const QMap<QString, FiguraEdicao>& figuras_;
    // Filled once in the constructor; Href reads it for every link.
    QHash<int, QString> arquivoDa_;     // section -> its file
    QMap<QString, QString> nomeNoEpub_; // picture -> its name in the EPUB
};

} // namespace

// "s42" for section 42. It is both the section's id and the fragment every link to it uses.
QString AncoraDaSecao(int numero)
{
    return QStringLiteral("s%1").arg(numero);
}

// The temporary Epub lives until the call returns, so its references to `c` and `figuras` stay
// valid while it writes.
QList<ArquivoZipado> ArquivosDoEpub(const ConteudoEdicao& c, const QMap<QString, FiguraEdicao>& figuras,
                                    const QDateTime& modificado)
{
    return Epub(c, figuras).Arquivos(modificado);
}
