// Links and an outline added to a PDF by an incremental update.
#include "edicao/PdfLigacoes.h"
#include <QHash>
#include <QRegularExpression>
#include <map>

namespace {

// The objects of a PDF with a cross-reference table, as Qt writes it.
class LeitorPdf {
public:
    // Keeps a reference to the bytes, not a copy, so the QByteArray passed in must outlive the
    // reader and everything that reads through it.
    explicit LeitorPdf(const QByteArray& b) : b_(b) {}

    // Finds the last "startxref" and reads the one cross-reference table it points to, up to
    // "trailer". It then reads /Size, /Root and /Info from the trailer and collects the page
    // objects through the catalogue's /Pages. It fails on any missing piece, and also when the
    // tree yields no page.
    bool Le()
    {
        const qsizetype s = b_.lastIndexOf("startxref");
        if (s < 0)
            return false;
        // The 9 skips the letters of "startxref"; `Numero` then passes the whitespace before the
        // offset.
        xref_ = Numero(s + 9);
        // The offset must fall inside the file and land on the word "xref", or the table cannot be
        // read.
        if (xref_ <= 0 || xref_ >= b_.size() || !b_.mid(xref_, 4).startsWith("xref"))
            return false;
        qsizetype pos = xref_ + 4;
        const qsizetype trailer = b_.indexOf("trailer", pos);
        if (trailer < 0)
            return false;
        // Two-field lines are subsection headers "first count" and reset the running number.
        // Three-field lines are entries and each advances it. For example, "0 3" followed by three
        // entries covers objects 0, 1 and 2. Only "n" (in use) entries get an offset.
        const QList<QByteArray> linhas = b_.mid(pos, trailer - pos).split('\n');
        int numero = 0;
        for (const QByteArray& l : linhas) {
            // `simplified` also drops a "\r" left by "\r\n" line ends, so the field count holds
            // for either ending.
            const QList<QByteArray> partes = l.simplified().split(' ');
            if (partes.size() == 2)
                numero = partes[0].toInt();
            else if (partes.size() == 3) {
                if (partes[2] == "n")
                    offsets_.insert(numero, partes[0].toLongLong());
                ++numero;
            }
        }
        const QByteArray fim = b_.mid(trailer);
        tamanho_ = Captura(fim, "/Size\\s+(\\d+)").toInt();
        raiz_ = Captura(fim, "/Root\\s+(\\d+)\\s+0\\s+R").toInt();
        info_ = Captura(fim, "/Info\\s+(\\d+)\\s+0\\s+R").toInt();
        // `tamanho_` is the first object number the file does not use; the update numbers its new
        // objects from it.
        if (tamanho_ <= 0 || raiz_ <= 0)
            return false;
        const int arvore = Captura(Objeto(raiz_), "/Pages\\s+(\\d+)\\s+0\\s+R").toInt();
        return arvore > 0 && JuntaPaginas(arvore, 0) && !paginas_.isEmpty();
    }

    // The text between "N 0 obj" and "endobj".
    QByteArray Objeto(int n) const
    {
        // Searches "obj" from the table's offset, which finds the header's own keyword, and then
        // the next "endobj". It returns empty for an object outside the table or with a marker
        // missing.
        const qint64 o = offsets_.value(n, -1);
        if (o < 0)
            return {};
        const qsizetype de = b_.indexOf("obj", o);
        const qsizetype ate = b_.indexOf("endobj", de);
        return de < 0 || ate < 0 ? QByteArray() : b_.mid(de + 3, ate - de - 3).trimmed();
    }

    // Returns the first group of the first match, or empty. Latin-1 maps each byte to one
    // character and back, so no byte changes. An empty result's `toInt()` is 0, which callers take
    // as "absent".
    static QByteArray Captura(const QByteArray& texto, const char* padrao)
    {
        const QRegularExpressionMatch m = QRegularExpression(QLatin1String(padrao)).match(QString::fromLatin1(texto));
        return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
    }

    int tamanho_ = 0, raiz_ = 0, info_ = 0;
    qint64 xref_ = 0;
    QList<int> paginas_; // page objects in order

private:
    // Returns 0 when no digit follows the whitespace.
    qint64 Numero(qsizetype pos) const
    {
        while (pos < b_.size() && QChar::isSpace(uchar(b_[pos])))
            ++pos;
        qsizetype fim = pos;
        while (fim < b_.size() && b_[fim] >= '0' && b_[fim] <= '9')
            ++fim;
        return b_.mid(pos, fim - pos).toLongLong();
    }

    // Depth first, in /Kids order, so `paginas_` ends up in reading order. Any node without /Kids
    // counts as a page. The whole read fails past depth 32 or on an object it cannot find.
    bool JuntaPaginas(int no, int profundidade)
    {
        const QByteArray d = Objeto(no);
        if (profundidade > 32 || d.isEmpty())
            return false;
        if (!d.contains("/Kids")) {
            paginas_ << no;
            return true;
        }
        const QByteArray filhos = Captura(d, "/Kids\\s*\\[([^\\]]*)\\]");
        static const QRegularExpression ref(QStringLiteral("(\\d+)\\s+0\\s+R"));
        for (auto it = ref.globalMatch(QString::fromLatin1(filhos)); it.hasNext();)
            if (!JuntaPaginas(it.next().captured(1).toInt(), profundidade + 1))
                return false;
        return true;
    }

    const QByteArray& b_;
    // Object number to the byte offset of its "N 0 obj", for in-use entries only.
    QHash<int, qint64> offsets_;
};

// Fixed notation with two decimals, never an exponent: 12.3456 gives "12.35".
QByteArray Real(double v)
{
    return QByteArray::number(v, 'f', 2);
}

// A text string as UTF-16 with its byte-order mark, in hexadecimal.
QByteArray TextoPdf(const QString& s)
{
    QByteArray hex = "<FEFF";
    // Each QChar is one UTF-16 unit, written as four upper-case hex digits: "Olá" becomes
    // "<FEFF004F006C00E1>".
    for (QChar c : s)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// Gathers new and replaced objects by number, then appends them after the original bytes. It holds
// references to the PDF and the reader, which must outlive it.
class Atualizacao {
public:
    Atualizacao(const QByteArray& pdf, const LeitorPdf& l) : pdf_(pdf), l_(l), proximo_(l.tamanho_) {}

    int Novo() { return proximo_++; }

    // Writing a number again replaces the earlier body. A number from the file (a page, an
    // annotation array, the catalogue) makes this update's copy supersede the old one.
    void Escreve(int n, const QByteArray& corpo) { objetos_[n] = corpo; }

    // A page index outside the list falls back to the first page; `Le` only succeeds with at least
    // one. "/XYZ null y null" moves the view so that height y is at the top and keeps the left
    // edge and zoom.
    QByteArray Destino(const DestinoPdf& d) const
    {
        return "[" + QByteArray::number(l_.paginas_.value(d.pagina, l_.paginas_.first())) + " 0 R /XYZ null " + Real(d.y) +
               " null]";
    }

    QByteArray Fecha() const
    {
        QByteArray saida = pdf_;
        // The first appended "N 0 obj" must start on its own line.
        if (!saida.endsWith('\n'))
            saida += '\n';
        std::map<int, qint64> onde;
        for (const auto& [n, corpo] : objetos_) {
            onde[n] = saida.size();
            saida += QByteArray::number(n) + " 0 obj\n" + corpo + "\nendobj\n";
        }
        const qint64 xref = saida.size();
        saida += "xref\n";
        // Each run of consecutive numbers is one subsection. For numbers 5, 7, 8 and 9, the run
        // from 5 stops at 7 (not 6), giving "5 1"; the run from 7 gives "7 3".
        for (auto it = onde.begin(); it != onde.end();) {
            auto fim = it;
            int conta = 0;
            while (fim != onde.end() && fim->first == it->first + conta) {
                ++fim;
                ++conta;
            }
            saida += QByteArray::number(it->first) + ' ' + QByteArray::number(conta) + '\n';
            for (; it != fim; ++it)
                saida += QByteArray::number(it->second).rightJustified(10, '0') + " 00000 n \n";
        }
        // /Size is `proximo_`, one past the highest number handed out. /Prev points back at the
        // original table so readers chain both sections.
        saida += "trailer\n<< /Size " + QByteArray::number(proximo_) + " /Root " + QByteArray::number(l_.raiz_) + " 0 R";
        if (l_.info_ > 0)
            saida += " /Info " + QByteArray::number(l_.info_) + " 0 R";
        saida += " /Prev " + QByteArray::number(l_.xref_) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return saida;
    }

private:
    const QByteArray& pdf_;
    const LeitorPdf& l_;
    int proximo_;
    // Ordered by number, which the run grouping in `Fecha` depends on.
    std::map<int, QByteArray> objetos_;
};

// The page's annotation array given the new ones: the array object replaced, or the page itself.
void PoeAnotacoes(Atualizacao& a, const LeitorPdf& l, int pagina, const QByteArray& novas)
{
    const QByteArray d = l.Objeto(pagina);
    // When /Annots refers to an array object, that object is rewritten with the new references
    // appended and the page stays as it was.
    if (const int arranjo = LeitorPdf::Captura(d, "/Annots\\s+(\\d+)\\s+0\\s+R").toInt(); arranjo > 0) {
        QByteArray antigo = l.Objeto(arranjo).trimmed();
        // Drops the first and last characters, taken as the brackets.
        antigo = antigo.mid(1, antigo.size() - 2); // inside the brackets
        a.Escreve(arranjo, "[" + antigo + ' ' + novas + "]");
        return;
    }
    QByteArray nova = d;
    static const QRegularExpression embutido(QStringLiteral("/Annots\\s*\\[([^\\]]*)\\]"));
    const QString texto = QString::fromLatin1(d);
    if (const QRegularExpressionMatch m = embutido.match(texto); m.hasMatch())
        nova = texto.left(m.capturedStart()).toLatin1() + "/Annots [" + m.captured(1).toLatin1() + ' ' + novas + "]" +
               texto.mid(m.capturedEnd()).toLatin1();
    else
        nova = d.left(d.lastIndexOf(">>")) + "/Annots [" + novas + "]\n>>";
    a.Escreve(pagina, nova);
}

// The outline's items, each with its parent and siblings; returns the first and last numbers.
std::pair<int, int> EscreveItens(Atualizacao& a, const QList<EntradaIndice>& itens, int pai)
{
    // Every sibling's number is reserved before any is written, so /Next can point forward.
    // Children are numbered after all of their siblings. `itens` must not be empty because of
    // `first()`; both callers ensure that.
    QList<int> numeros;
    for (int i = 0; i < itens.size(); ++i)
        numeros << a.Novo();
    for (int i = 0; i < itens.size(); ++i) {
        const EntradaIndice& e = itens[i];
        QByteArray d = "<< /Title " + TextoPdf(e.titulo) + " /Parent " + QByteArray::number(pai) + " 0 R /Dest " +
                       a.Destino(e.destino);
        if (i > 0)
            d += " /Prev " + QByteArray::number(numeros[i - 1]) + " 0 R";
        if (i + 1 < itens.size())
            d += " /Next " + QByteArray::number(numeros[i + 1]) + " 0 R";
        if (!e.filhas.isEmpty()) {
            const auto [primeira, ultima] = EscreveItens(a, e.filhas, numeros[i]);
            // A negative /Count marks the item closed, hiding its children.
            d += " /First " + QByteArray::number(primeira) + " 0 R /Last " + QByteArray::number(ultima) + " 0 R /Count -" +
                 QByteArray::number(e.filhas.size());
        }
        a.Escreve(numeros[i], d + " >>");
    }
    return {numeros.first(), numeros.last()};
}

} // namespace

QByteArray LigaPdf(const QByteArray& pdf, const QList<LinkPdf>& links, const QList<EntradaIndice>& indice)
{
    LeitorPdf l(pdf);
    if (!l.Le())
        return {};
    Atualizacao a(pdf, l);
    std::map<int, QByteArray> porPagina;
    for (const LinkPdf& k : links) {
        // Links to a page the PDF does not have are dropped.
        if (k.pagina < 0 || k.pagina >= l.paginas_.size())
            continue;
        const int n = a.Novo();
        const QRectF& r = k.retangulo;
        // /Rect takes two opposite corners in page coordinates. "/Border [0 0 0]" draws no frame.
        a.Escreve(n, "<< /Type /Annot /Subtype /Link /Rect [" + Real(r.left()) + ' ' + Real(r.top()) + ' ' + Real(r.right()) +
                         ' ' + Real(r.bottom()) + "] /Border [0 0 0] /Dest " + a.Destino(k.destino) + " >>");
        // References are collected per page object, so each page's array is rewritten once. The
        // trailing space is trimmed below.
        porPagina[l.paginas_[k.pagina]] += QByteArray::number(n) + " 0 R ";
    }
    for (const auto& [pagina, novas] : porPagina)
        PoeAnotacoes(a, l, pagina, novas.trimmed());
    if (!indice.isEmpty()) {
        // The outline root's number is taken first, so the items can name it as /Parent.
        const int raiz = a.Novo();
        const auto [primeira, ultima] = EscreveItens(a, indice, raiz);
        a.Escreve(raiz, "<< /Type /Outlines /First " + QByteArray::number(primeira) + " 0 R /Last " + QByteArray::number(ultima) +
                            " 0 R /Count " + QByteArray::number(indice.size()) + " >>");
        // The catalogue gets /Outlines before its last ">>", and /PageMode /UseOutlines so viewers
        // open with the outline shown.
        const QByteArray catalogo = l.Objeto(l.raiz_);
        a.Escreve(l.raiz_, catalogo.left(catalogo.lastIndexOf(">>")) + "/Outlines " + QByteArray::number(raiz) +
                               " 0 R\n/PageMode /UseOutlines\n>>");
    }
    return a.Fecha();
}
