// An edition as PDF.
#include "edicao/EscritorPdf.h"
#include "edicao/PdfLigacoes.h"
#include <QBuffer>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <functional>
#include <memory>

namespace {

// Multiplies points into device units: a 36 pt margin becomes 360 units.
constexpr int Resolucao = 720; // device units per inch: ten to a point
constexpr double PorPonto = Resolucao / 72.0;

// One piece laid out on a page: its height, how it draws itself at a height, and whether it must
// stand on the page of the piece after it (a heading).
struct Peca {
    double altura = 0;
    // Called by Coloca with the current y in device units; it must draw inside the band from y to
    // y + altura.
    std::function<void(double y)> desenha;
    bool comAProxima = false;
};

// A run of characters [de, ate) in a paragraph's text that links to section `secao`; `ate` is
// exclusive, as the overlap test in LinksDaLinha shows.
struct Faixa {
    int de = 0, ate = 0;
    int secao = 0;
};

// A paragraph laid out: the layout and where its links are.
struct Diagrama {
    // Shared so the drawing closures in Linhas and Caixa can each hold a copy of the Diagrama
    // while all of them use one layout.
    std::shared_ptr<QTextLayout> layout;
    QList<Faixa> links;
    double altura = 0;
};

// Paints every part into an in-memory PDF and collects link rectangles, pending section targets
// and outline entries along the way; the cursor y_ and pagina_ are shared by all parts, so they
// must run in the order Faz calls them.
class Pdf {
public:
    // The writer's own margins are zero, so device coordinates start at the paper's corner and
    // margem_ is applied by hand.
    Pdf(const ConteudoEdicao& c, const QMap<QString, FiguraEdicao>& figuras, PapelEdicao papel)
        : c_(c), figuras_(figuras), escritor_(&buffer_)
    {
        escritor_.setPageSize(TamanhoDoPapel(papel));
        escritor_.setPageMargins(QMarginsF(0, 0, 0, 0));
        escritor_.setResolution(Resolucao);
        escritor_.setTitle(c.titulo);
        escritor_.setCreator(QStringLiteral("Quelar"));
        const QSizeF pontos = TamanhoDoPapel(papel).sizePoints();
        // Kept in points because link rectangles and destinations are given bottom-up in points
        // (see Aqui and LinksDaLinha).
        alturaPontos_ = pontos.height();
        largura_ = pontos.width() * PorPonto;
        altura_ = pontos.height() * PorPonto;
        // At least 36 pt or a tenth of the width: A4, 595 pt wide, gives 59.5 pt, which is 595
        // units.
        margem_ = std::max(36.0, pontos.width() * 0.1) * PorPonto;
        texto_ = QFont(FamiliaDaEdicao());
        texto_.setPointSizeF(papel == PapelEdicao::A5 ? 10.5 : 11.5);
    }

    QByteArray Faz()
    {
        // The buffer must be open before the painter begins, since the writer writes into it.
        buffer_.open(QIODevice::WriteOnly);
        // A painter that cannot begin yields an empty array, which is what the header promises on
        // failure.
        if (!pintor_.begin(&escritor_))
            return {};
        FolhaDeRosto();
        Capa();
        Regras();
        FichaDeAventura();
        Secoes();
        pintor_.end();
        buffer_.close();
        // The finished bytes go to LigaPdf together with the collected links and the outline.
        return LigaPdf(buffer_.data(), links_, indice_);
    }

private:
    // --- Pages ---------------------------------------------------------------------------------

    double Topo() const { return margem_; }
    double Fundo() const { return altura_ - margem_; }
    double Largura() const { return largura_ - 2 * margem_; }

    // Turns a device y on the current page into a bottom-up destination 12 pt higher; on A4
    // (841.89 pt tall), y = 595 gives 841.89 − 59.5 + 12 = 794.39.
    DestinoPdf Aqui(double y) const { return {pagina_, alturaPontos_ - y / PorPonto + 12}; }

    void NovaPagina()
    {
        // The number goes on the page being left, so it comes before newPage; pagina_ is
        // zero-based, so the first page prints "1".
        NumeraPagina();
        escritor_.newPage();
        ++pagina_;
        y_ = Topo();
    }

    void NumeraPagina()
    {
        // numerar_ is false until the first ComecaParte, so the title page and the cover get no
        // number.
        if (!numerar_)
            return;
        QFont f = texto_;
        f.setPointSizeF(texto_.pointSizeF() * 0.85);
        pintor_.setFont(f);
        pintor_.setPen(Qt::black);
        // A band centred across the whole paper width, from 0.3 to 0.7 of the bottom margin below
        // Fundo().
        pintor_.drawText(QRectF(0, Fundo() + margem_ * 0.3, largura_, margem_ * 0.4), Qt::AlignCenter,
                         QString::number(pagina_ + 1));
    }

    // The pieces in order: a piece that does not fit begins a page, and so does one that must stand
    // with the next (a heading, a picture) when the two would not fit, through a chain of them.
    void Coloca(const QList<Peca>& pecas)
    {
        for (int i = 0; i < pecas.size(); ++i) {
            double precisa = pecas[i].altura;
            // Adds every following piece for as long as the previous one is flagged; for example,
            // a heading of 30 chained to a picture of 200, itself chained to a line of 15, needs
            // 245.
            for (int j = i; pecas[j].comAProxima && j + 1 < pecas.size(); ++j)
                precisa += pecas[j + 1].altura;
            // The test y_ > Topo() keeps a piece or chain taller than a page from opening blank
            // pages: it is drawn from the top of the current page.
            if (y_ + precisa > Fundo() && y_ > Topo())
                NovaPagina();
            pecas[i].desenha(y_);
            y_ += pecas[i].altura;
        }
    }

    // --- Text ----------------------------------------------------------------------------------

    Diagrama Dispoe(const QList<Trecho>& trechos, Alinhamento alinhamento, double largura, const QFont& fonte) const
    {
        Diagrama d;
        QString texto;
        QList<QTextLayout::FormatRange> formatos;
        for (const Trecho& t : trechos) {
            const int de = int(texto.size());
            // A line-break run adds a single U+2028 character, at which QTextLayout breaks the
            // line.
            texto += QuebraDeLinha(t) ? QString(QChar::LineSeparator) : t.texto;
            const int tamanho = int(texto.size()) - de;
            // Only bold or italic runs get a format range; every other run keeps the layout's base
            // font.
            if (t.negrito || t.italico) {
                QTextCharFormat f;
                if (t.negrito)
                    f.setFontWeight(QFont::Bold);
                f.setFontItalic(t.italico);
                formatos.append({de, tamanho, f});
            }
            // A section number of 0 or less means the run is not a link.
            if (t.secao > 0)
                d.links.append({de, de + tamanho, t.secao});
        }
        // Laid out against the PDF writer, so the metrics match the 720 dpi output; the const_cast
        // is needed only because the method is const.
        d.layout = std::make_shared<QTextLayout>(texto, fonte, const_cast<QPdfWriter*>(&escritor_));
        QTextOption opcao;
        // Indexed by the Alinhamento value, so the enum's values must keep this order.
        static const Qt::Alignment alinhamentos[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        opcao.setAlignment(alinhamentos[int(alinhamento)]);
        // Words wider than the column still break instead of running past it.
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        d.layout->setTextOption(opcao);
        d.layout->setFormats(formatos);
        d.layout->beginLayout();
        // Each line is stacked at the running height, so d.altura ends as the paragraph's total
        // height.
        for (QTextLine linha = d.layout->createLine(); linha.isValid(); linha = d.layout->createLine()) {
            linha.setLineWidth(largura);
            linha.setPosition(QPointF(0, d.altura));
            d.altura += linha.height();
        }
        d.layout->endLayout();
        return d;
    }

    // The link rectangles of one line drawn with its top-left at (x, y).
    void LinksDaLinha(const Diagrama& d, const QTextLine& linha, double x, double y)
    {
        const int de = linha.textStart(), ate = linha.textStart() + linha.textLength();
        for (const Faixa& f : d.links) {
            if (f.ate <= de || f.de >= ate)
                continue;
            // The range is clipped to the line, so a link that wraps gets one rectangle per line.
            const double x1 = linha.cursorToX(std::max(f.de, de)), x2 = linha.cursorToX(std::min(f.ate, ate));
            // Converted to bottom-up points and widened by 1 pt on each side: text from 1000 to
            // 1200 units gives x = 99 pt and width 22 pt.
            const QRectF r((x + x1) / PorPonto - 1, alturaPontos_ - (y + linha.height()) / PorPonto, (x2 - x1) / PorPonto + 2,
                           linha.height() / PorPonto);
            // The destination is left empty and filled in by Secoes through pendentes_, because a
            // link may point to a section not yet drawn.
            links_.append({pagina_, r, {}});
            pendentes_.append({int(links_.size()) - 1, f.secao});
        }
    }

    // The whole paragraph drawn at (x, y): for boxes and table cells, which never split.
    void DesenhaDiagrama(const Diagrama& d, double x, double y)
    {
        pintor_.setPen(Qt::black);
        for (int i = 0; i < d.layout->lineCount(); ++i) {
            const QTextLine linha = d.layout->lineAt(i);
            linha.draw(&pintor_, QPointF(x, y));
            // linha.y() is the line's offset inside the layout; LinksDaLinha wants the line's own
            // top.
            LinksDaLinha(d, linha, x, y + linha.y());
        }
    }

    // A paragraph as one piece a line, so it may run on to the next page.
    QList<Peca> Linhas(const QList<Trecho>& trechos, Alinhamento alinhamento, const QFont& fonte, double depois)
    {
        const Diagrama d = Dispoe(trechos, alinhamento, Largura(), fonte);
        QList<Peca> pecas;
        for (int i = 0; i < d.layout->lineCount(); ++i) {
            const QTextLine linha = d.layout->lineAt(i);
            // The paragraph's spacing `depois` is added only under its last line.
            const double extra = i + 1 == d.layout->lineCount() ? depois : 0;
            pecas.append({linha.height() + extra, [this, d, i](double y) {
                              const QTextLine l = d.layout->lineAt(i);
                              pintor_.setPen(Qt::black);
                              // The layout's origin is moved up by the line's own offset, so this
                              // line lands at y wherever the page break fell.
                              l.draw(&pintor_, QPointF(margem_, y - l.y()));
                              LinksDaLinha(d, l, margem_, y);
                          }});
        }
        return pecas;
    }

    // Half the body line spacing, the unit of every gap and padding below.
    double Espaco() const { return QFontMetricsF(texto_, &escritor_).lineSpacing() * 0.5; }

    QFont Fonte(double escala, bool negrito) const
    {
        QFont f = texto_;
        f.setPointSizeF(texto_.pointSizeF() * escala);
        f.setBold(negrito);
        return f;
    }

    Peca Cabecalho(const QString& titulo, double escala)
    {
        const QFont f = Fonte(escala, true);
        // The heading's band is 1.6 lines of its own enlarged bold font, with the text centred in
        // it.
        const double altura = QFontMetricsF(f, &escritor_).lineSpacing() * 1.6;
        return {altura,
                [this, f, titulo, altura](double y) {
                    pintor_.setFont(f);
                    pintor_.setPen(Qt::black);
                    pintor_.drawText(QRectF(margem_, y, Largura(), altura), Qt::AlignCenter, titulo);
                },
                true};
    }

    // --- Blocks --------------------------------------------------------------------------------

    QList<Peca> Pecas(const Bloco& b)
    {
        switch (b.tipo) {
        case Bloco::Tipo::Paragrafo: return Linhas(b.trechos, b.alinhamento, texto_, Espaco());
        case Bloco::Tipo::Titulo: return {Cabecalho(TextoDe(b.trechos), 1.15)};
        case Bloco::Tipo::Figura: return Figura(b.figura);
        case Bloco::Tipo::Adversario: return {Caixa(b.trechos)};
        case Bloco::Tipo::Dados: {
            // Tighter spacing under the text, and its last line is chained to the table so the two
            // are not parted.
            QList<Peca> pecas = Linhas(b.trechos, b.alinhamento, texto_, Espaco() * 0.4);
            pecas.last().comAProxima = true;
            QList<QList<QList<Trecho>>> linhas;
            for (const LinhaDado& l : b.linhas)
                linhas.append({{Trecho{l.faces, true}}, l.efeito});
            return pecas << Tabela(linhas, {0.25, 0.75});
        }
        }
        // Only reached by a value outside the enum, which yields no pieces.
        return {};
    }

    QList<Peca> Figura(const QString& nome)
    {
        // A picture that was not loaded (LeFigurasDaEdicao leaves out unreadable ones) yields no
        // pieces.
        if (!figuras_.contains(nome))
            return {};
        const QImage imagem = figuras_[nome].imagem;
        // At most under half the page tall, so a picture seldom leaves a gap before it.
        const QSizeF tamanho = QSizeF(imagem.size()).scaled(QSizeF(Largura(), (Fundo() - Topo()) * 0.45), Qt::KeepAspectRatio);
        // Centred horizontally, with a gap below, and chained to the next piece.
        return {{tamanho.height() + Espaco(),
                 [this, imagem, tamanho](double y) {
                     pintor_.drawImage(QRectF(QPointF(margem_ + (Largura() - tamanho.width()) / 2, y), tamanho), imagem);
                 },
                 true}};
    }

    Peca Caixa(const QList<Trecho>& trechos)
    {
        const double folga = Espaco();
        // Laid out narrower by the padding on both sides; the box is one piece and never splits.
        const Diagrama d = Dispoe(trechos, Alinhamento::Esquerda, Largura() - 2 * folga, texto_);
        const double altura = d.altura + 2 * folga;
        return {altura + Espaco(), [this, d, folga, altura](double y) {
                    pintor_.setPen(QPen(Qt::black, PorPonto * 0.8));
                    pintor_.drawRect(QRectF(margem_, y, Largura(), altura));
                    DesenhaDiagrama(d, margem_ + folga, y + folga);
                }};
    }

    // A table whose rows never split; each cell a paragraph.
    Peca Tabela(const QList<QList<QList<Trecho>>>& linhas, const QList<double>& colunas)
    {
        // Padding is a quarter of the body line spacing.
        const double folga = Espaco() * 0.5;
        QList<QList<Diagrama>> celulas;
        QList<double> alturas;
        double total = 0;
        for (const QList<QList<Trecho>>& linha : linhas) {
            QList<Diagrama> ds;
            // Every row is at least one body line plus padding tall, even when its cells are
            // empty.
            double altura = QFontMetricsF(texto_, &escritor_).lineSpacing() + 2 * folga;
            for (int k = 0; k < linha.size(); ++k) {
                ds << Dispoe(linha[k], Alinhamento::Esquerda, Largura() * colunas[k] - 2 * folga, texto_);
                altura = std::max(altura, ds.back().altura + 2 * folga);
            }
            celulas << ds;
            alturas << altura;
            total += altura;
        }
        // The whole table is one piece, with a gap below; the rows are captured by value, since
        // the closure runs after this returns.
        return {total + Espaco(), [this, celulas, alturas, colunas, folga](double y) {
                    pintor_.setPen(QPen(Qt::black, PorPonto * 0.6));
                    for (int i = 0; i < celulas.size(); ++i) {
                        double x = margem_;
                        for (int k = 0; k < colunas.size(); ++k) {
                            const double w = Largura() * colunas[k];
                            pintor_.drawRect(QRectF(x, y, w, alturas[i]));
                            // A row with fewer cells than columns still gets its empty boxes
                            // drawn, as in the characters table, whose rows carry only a name.
                            if (k < celulas[i].size())
                                DesenhaDiagrama(celulas[i][k], x + folga, y + folga);
                            x += w;
                        }
                        y += alturas[i];
                    }
                }};
    }

    // --- The parts -----------------------------------------------------------------------------

    void FolhaDeRosto()
    {
        // The title starts 30% of the way down the text area.
        y_ = Topo() + (Fundo() - Topo()) * 0.3;
        Coloca({Cabecalho(c_.titulo, 2.0)});
        if (!c_.autor.isEmpty())
            Coloca(Linhas({Trecho{c_.autor}}, Alinhamento::Centro, Fonte(1.3, false), 0));
    }

    void Capa()
    {
        // With no loaded cover there is no cover page at all.
        if (!figuras_.contains(c_.capa))
            return;
        NovaPagina();
        const QImage imagem = figuras_[c_.capa].imagem;
        // Scaled to fit the whole text area and centred both ways; drawn directly, without Coloca,
        // so y_ stays at the top.
        const QSizeF tamanho = QSizeF(imagem.size()).scaled(QSizeF(Largura(), Fundo() - Topo()), Qt::KeepAspectRatio);
        pintor_.drawImage(
            QRectF(QPointF(margem_ + (Largura() - tamanho.width()) / 2, Topo() + (Fundo() - Topo() - tamanho.height()) / 2),
                   tamanho),
            imagem);
    }

    void ComecaParte(const QString& titulo)
    {
        NovaPagina();
        numerar_ = true;
        // The outline entry points at the top of the new page, above the heading.
        indice_.append({titulo, Aqui(y_), {}});
        Coloca({Cabecalho(titulo, 1.5)});
    }

    void Regras()
    {
        ComecaParte(QStringLiteral("Como jogar"));
        QList<Peca> pecas;
        for (const Bloco& b : c_.regras)
            pecas << Pecas(b);
        Coloca(pecas);
    }

    static QList<Trecho> Celula(const QString& texto, bool negrito = false) { return {Trecho{texto, negrito}}; }

    void FichaDeAventura()
    {
        ComecaParte(QStringLiteral("Ficha de aventura"));
        const Ficha& f = c_.ficha;
        if (!f.valores.isEmpty()) {
            QList<QList<QList<Trecho>>> linhas{{Celula({}), Celula(QStringLiteral("inicial"), true),
                                                Celula(QStringLiteral("máximo"), true), Celula(QStringLiteral("atual"), true)}};
            for (const Ficha::Valor& v : f.valores)
                linhas.append({Celula(v.nome, true), Celula(v.inicial > 0 ? QString::number(v.inicial) : QString()), Celula({}),
                               Celula({})});
            Coloca({Tabela(linhas, {0.31, 0.23, 0.23, 0.23})});
        }
        if (!f.personagens.isEmpty()) {
            QList<QList<QList<Trecho>>> linhas{{Celula(QStringLiteral("Personagens"), true)}};
            QList<double> colunas{0.4};
            for (const Ficha::Valor& v : f.valores) {
                linhas[0] << Celula(v.nome, true);
                // The remaining 60% is split among the values: three values give 0.2 each; with
                // none, the table has only its 0.4 column.
                colunas << 0.6 / f.valores.size();
            }
            for (const QString& p : f.personagens)
                linhas.append({Celula(p)});
            Coloca({Tabela(linhas, colunas)});
        }
        if (!f.adversarios.isEmpty()) {
            QList<QList<QList<Trecho>>> linhas{{Celula(QStringLiteral("Adversário nº"), true),
                                                Celula(QStringLiteral("FORÇA inicial"), true),
                                                Celula(QStringLiteral("FORÇA agora"), true)}};
            for (const Ficha::Adversario& a : f.adversarios)
                linhas.append({Celula(QString::number(a.numero)), Celula(QString::number(a.forca)), Celula({})});
            Coloca({Tabela(linhas, {0.4, 0.3, 0.3})});
        }
        Coloca({Cabecalho(QStringLiteral("Anotações"), 1.15)});
        // What is left of the page, or a quarter of the text area if less remains; a quarter that
        // does not fit goes to a new page.
        const double resto = std::max(Fundo() - y_, (Fundo() - Topo()) * 0.25);
        Coloca({{resto, [this, resto](double y) {
                     pintor_.setPen(QPen(Qt::black, PorPonto * 0.8));
                     pintor_.drawRect(QRectF(margem_, y, Largura(), resto - 1));
                 }}});
    }

    void Secoes()
    {
        NovaPagina();
        EntradaIndice secoes{QStringLiteral("Seções"), Aqui(y_), {}};
        QHash<int, DestinoPdf> destinos;
        for (const Secao& s : c_.secoes) {
            QList<Peca> pecas{Cabecalho(NomeDaSecao(s.numero), 1.35)};
            // Extra space above a section heading, counted in its height, used only when it is not
            // drawn at a page top.
            const double antes = y_ > Topo() ? Espaco() * 2 : 0;
            pecas.first().altura += antes;
            const auto desenha = pecas.first().desenha;
            // Captures destinos and secoes by reference, which holds because Coloca runs the
            // closure before this function returns.
            pecas.first().desenha = [this, desenha, antes, &destinos, &secoes, numero = s.numero](double y) {
                // Decided again at draw time, since a page break may have put the heading at the
                // top.
                const double topo = y > Topo() ? y + antes : y;
                // Recorded while drawing, so the page is the one the heading really lands on.
                destinos.insert(numero, Aqui(topo));
                secoes.filhas.append({NomeDaSecao(numero), Aqui(topo), {}});
                desenha(topo);
            };
            for (const Bloco& b : s.blocos)
                pecas << Pecas(b);
            Coloca(pecas);
        }
        // The last page gets its number here, since no NovaPagina follows it.
        NumeraPagina();
        indice_.append(secoes);
        for (const auto& [link, secao] : pendentes_)
            links_[link].destino = destinos.value(secao);
    }

    // References: the content and the pictures must outlive the Pdf, which EscrevePdf ensures by
    // using a temporary.
    const ConteudoEdicao& c_;
    const QMap<QString, FiguraEdicao>& figuras_;
    QByteArray bytes_;
    // bytes_ and buffer_ are declared before escritor_, so the buffer exists when the writer is
    // given it.
    QBuffer buffer_{&bytes_};
    QPdfWriter escritor_;
    QPainter pintor_;
    QFont texto_;
    double largura_ = 0, altura_ = 0, margem_ = 0, alturaPontos_ = 0;
    // Zero-based page index, shared by links, destinations and page numbers.
    int pagina_ = 0;
    // Current position in device units on the current page.
    double y_ = 0;
    bool numerar_ = false;
    QList<LinkPdf> links_;
    QList<std::pair<int, int>> pendentes_; // link and the section it leads to
    QList<EntradaIndice> indice_;
};

} // namespace

QPageSize TamanhoDoPapel(PapelEdicao papel)
{
    switch (papel) {
    case PapelEdicao::A4: return QPageSize(QPageSize::A4);
    case PapelEdicao::Carta: return QPageSize(QPageSize::Letter);
    case PapelEdicao::A5: break;
    }
    // A5 and any value outside the enum.
    return QPageSize(QPageSize::A5);
}

QString FamiliaDaEdicao()
{
    // Run once, on the first call; later calls return the stored name.
    static const QString familia = [] {
        QString nome = QStringLiteral("Liberation Serif");
        for (const char* estilo : {"Regular", "Bold", "Italic", "BoldItalic"}) {
            const int id = QFontDatabase::addApplicationFont(
                QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSerif-%1.ttf").arg(QLatin1String(estilo)));
            // The family named by the last file that loads is kept; if none loads, the plain name
            // "Liberation Serif" is returned.
            if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
                nome = QFontDatabase::applicationFontFamilies(id).first();
        }
        return nome;
    }();
    return familia;
}

QByteArray EscrevePdf(const ConteudoEdicao& c, const QMap<QString, FiguraEdicao>& figuras, PapelEdicao papel)
{
    return Pdf(c, figuras, papel).Faz();
}
