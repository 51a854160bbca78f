// The visible text of an HTML page.
#include "web/TextoHtml.h"
#include "motor/ArquivoLivro.h"
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <array>
#include <optional>

namespace {

// The references pages use by name: Latin-1's, in code point order from U+00A0; then the
// markup's own, the rest of Windows-1252's and HTML 4's spaces and marks.
const std::array<const char*, 96> NomesLatin1 = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",   "laquo",
    "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
    "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute",
    "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
const struct {
    const char* nome;
    char32_t letra;
} OutrosNomes[] = {{"amp", '&'},       {"lt", '<'},        {"gt", '>'},        {"quot", '"'},      {"apos", '\''},
                   {"OElig", 0x152},   {"oelig", 0x153},   {"Scaron", 0x160},  {"scaron", 0x161},  {"Yuml", 0x178},
                   {"Zcaron", 0x17D},  {"zcaron", 0x17E},  {"fnof", 0x192},    {"circ", 0x2C6},    {"tilde", 0x2DC},
                   {"ensp", 0x2002},   {"emsp", 0x2003},   {"thinsp", 0x2009}, {"zwnj", 0x200C},   {"zwj", 0x200D},
                   {"lrm", 0x200E},    {"rlm", 0x200F},    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},
                   {"rsquo", 0x2019},  {"sbquo", 0x201A},  {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bdquo", 0x201E},
                   {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022},   {"hellip", 0x2026}, {"permil", 0x2030},
                   {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"euro", 0x20AC},   {"trade", 0x2122}};

const QHash<QString, char32_t>& Nomes()
{
    static const QHash<QString, char32_t> nomes = [] {
        QHash<QString, char32_t> n;
        for (size_t i = 0; i < NomesLatin1.size(); ++i)
            n.insert(QLatin1String(NomesLatin1[i]), char32_t(0xA0 + i));
        for (const auto& o : OutrosNomes)
            n.insert(QLatin1String(o.nome), o.letra);
        return n;
    }();
    return nomes;
}
// At least the longest name above: past it a "&" is only a letter.
constexpr qsizetype MaximoNome = 8;

// Elements whose content is not shown.
const QStringList Ocultos = {QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("title")};
// Elements that begin and end a block: their tags part words.
const QSet<QString> Blocos = [] {
    QSet<QString> b;
    for (const char* nome :
         {"address", "article", "aside", "blockquote", "body", "br",       "caption",    "center", "dd",      "details",
          "dialog",  "dir",     "div",   "dl",         "dt",   "fieldset", "figcaption", "figure", "footer",  "form",
          "h1",      "h2",      "h3",    "h4",         "h5",   "h6",       "head",       "header", "hr",      "html",
          "li",      "main",    "menu",  "nav",        "ol",   "option",   "p",          "pre",    "section", "summary",
          "table",   "tbody",   "td",    "tfoot",      "th",   "thead",    "tr",         "ul"})
        b.insert(QLatin1String(nome));
    return b;
}();

bool Espaco(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// A tag name's letters; it begins with a letter.
bool LetraDeNome(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// A control character (a NUL among them) reads as a space, as whitespace does.
QChar Visivel(QChar c)
{
    return c.category() == QChar::Other_Control ? QChar(u' ') : c;
}

int DigitoAscii(QChar c, bool hexa)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (hexa && c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (hexa && c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// A code point a reference names, as the page's text takes it: none, the surrogates and those
// past Unicode as U+FFFD; 128 to 159 as the Windows-1252 letters pages mean by them.
QString Letra(char32_t codigo)
{
    if (codigo == 0 || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF))
        return QString(QChar::ReplacementCharacter);
    QString letra = codigo >= 0x80 && codigo <= 0x9F ? DeWindows1252(QByteArray(1, char(codigo))) : QString::fromUcs4(&codigo, 1);
    if (letra.size() == 1)
        letra[0] = Visivel(letra[0]);
    return letra;
}

// Reads the page from left to right once: every search starts where the last one ended, or
// looks a bounded number of letters ahead.
class Leitura {
public:
    explicit Leitura(const QString& html) : h_(html) { texto_.reserve(h_.size()); }

    QString Texto()
    {
        while (i_ < h_.size()) {
            const QChar c = h_[i_];
            if (c == u'<')
                Marcacao();
            else if (c == u'&')
                Referencia();
            else
                Poe(c);
        }
        return texto_.simplified();
    }

private:
    void Poe(QChar c)
    {
        texto_ += Visivel(c);
        ++i_;
    }

    // Past the next `fim` at or after `de`, or to the end when there is none.
    void PulaAte(QStringView fim, qsizetype de)
    {
        const qsizetype achado = h_.indexOf(fim, de);
        i_ = achado < 0 ? h_.size() : achado + fim.size();
    }

    void Marcacao()
    {
        const QStringView resto = QStringView(h_).sliced(i_);
        // "<!-->" and "<!--->" are empty comments.
        if (resto.startsWith(u"<!--"))
            return PulaAte(u"-->", i_ + 2);
        const bool fecha = resto.startsWith(u"</");
        const qsizetype nome = i_ + (fecha ? 2 : 1);
        if (nome < h_.size() && LetraDeNome(h_[nome]) && !h_[nome].isDigit())
            return Etiqueta(nome, fecha);
        // A declaration, an instruction or an end tag without a name: nothing of it shows.
        if (resto.startsWith(u"<!") || resto.startsWith(u"<?") || fecha)
            return PulaAte(u">", i_ + 1);
        Poe(u'<');
    }

    // A tag whose name begins at `de`.
    void Etiqueta(qsizetype de, bool fecha)
    {
        qsizetype fim = de;
        while (fim < h_.size() && LetraDeNome(h_[fim]))
            ++fim;
        const QString nome = h_.mid(de, fim - de).toLower();
        i_ = FimDaEtiqueta(fim);
        if (Blocos.contains(nome))
            texto_ += u' ';
        if (!fecha && Ocultos.contains(nome))
            PulaOculto(nome);
    }

    // Past the ">" that ends a tag's attributes, a quoted value's ">" skipped: a quote opens a
    // value only after an "=".
    qsizetype FimDaEtiqueta(qsizetype de) const
    {
        QChar aspas, anterior;
        for (qsizetype j = de; j < h_.size(); ++j) {
            const QChar c = h_[j];
            if (!aspas.isNull()) {
                if (c == aspas)
                    aspas = QChar();
                continue;
            }
            if (c == u'>')
                return j + 1;
            if ((c == u'"' || c == u'\'') && anterior == u'=')
                aspas = c;
            if (!Espaco(c))
                anterior = c;
        }
        return h_.size();
    }

    // Past the end tag of an element whose content is not shown, or to the end without one.
    void PulaOculto(const QString& nome)
    {
        const QString fim = QStringLiteral("</") + nome;
        for (qsizetype j = h_.indexOf(fim, i_, Qt::CaseInsensitive); j >= 0; j = h_.indexOf(fim, j + 1, Qt::CaseInsensitive)) {
            const qsizetype depois = j + fim.size();
            if (depois == h_.size() || Espaco(h_[depois]) || h_[depois] == u'/' || h_[depois] == u'>') {
                i_ = FimDaEtiqueta(depois);
                return;
            }
        }
        i_ = h_.size();
    }

    // A character reference, decoded when it names a letter; else its "&" is only a letter.
    void Referencia()
    {
        const bool numerica = i_ + 1 < h_.size() && h_[i_ + 1] == u'#';
        const std::optional<QString> letra = numerica ? Numerica() : PorNome();
        if (letra)
            texto_ += *letra;
        else
            Poe(u'&');
    }

    // "&#N;" or "&#xN;", at least one digit, the ";" optional.
    std::optional<QString> Numerica()
    {
        qsizetype j = i_ + 2;
        const bool hexa = j < h_.size() && (h_[j] == u'x' || h_[j] == u'X');
        j += hexa;
        const qsizetype inicio = j;
        char32_t codigo = 0;
        for (int valor; j < h_.size() && (valor = DigitoAscii(h_[j], hexa)) >= 0; ++j)
            // Past Unicode it stays past: the digits are read on, the value no longer grows.
            codigo = std::min<char32_t>(codigo * (hexa ? 16 : 10) + char32_t(valor), 0x110000);
        if (j == inicio)
            return std::nullopt;
        i_ = j < h_.size() && h_[j] == u';' ? j + 1 : j;
        return Letra(codigo);
    }

    // "&name;", the ";" required within the longest name's reach.
    std::optional<QString> PorNome()
    {
        const QStringView adiante = QStringView(h_).sliced(i_ + 1).left(MaximoNome + 1);
        const qsizetype ponto = adiante.indexOf(u';');
        if (ponto < 0)
            return std::nullopt;
        const auto achado = Nomes().constFind(adiante.left(ponto).toString());
        if (achado == Nomes().constEnd())
            return std::nullopt;
        i_ += ponto + 2;
        return Letra(*achado);
    }

    const QString& h_;
    qsizetype i_ = 0;
    QString texto_;
};

} // namespace

QString TextoDoHtml(const QByteArray& windows1252)
{
    return Leitura(DeWindows1252(windows1252)).Texto();
}
