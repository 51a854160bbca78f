// JSON written as text.
#include "web/TextoJson.h"
#include <algorithm>
#include <charconv>

namespace {

// The caller masks to four bits, so u is 0 to 15 and gives '0'–'9' or 'a'–'f'.
char Hexa(uint u)
{
    return char(u < 10 ? '0' + u : 'a' + u - 10);
}

void EscapaUnicode(QByteArray& saida, char16_t u)
{
    saida += "\\u";
    for (int deslocamento = 12; deslocamento >= 0; deslocamento -= 4)
        saida += Hexa((u >> deslocamento) & 0xF);
}

} // namespace

void EscreveJson(QByteArray& saida, const QString& texto)
{
    // QJsonDocument's escapes: the quote, the backslash and control characters; UTF-8 for the
    // rest, a lone surrogate as \uXXXX.
    saida += '"';
    // constData, not utf16: that one makes a null string empty, and the game keeps the difference.
    const auto* c = reinterpret_cast<const char16_t*>(texto.constData());
    const char16_t* fim = c + texto.size();
    while (c != fim) {
        // A run of characters that go as they are, appended at once.
        const char16_t* simples = c;
        // Printable ASCII other than the quote and backslash; each unit is below 0x80, so it is
        // also one UTF-8 byte.
        while (c != fim && *c < 0x80 && *c >= 0x20 && *c != u'"' && *c != u'\\')
            ++c;
        if (c != simples) {
            const qsizetype antes = saida.size();
            // Growing once and copying narrows each UTF-16 unit straight to a byte, instead of
            // appending them one at a time.
            saida.resize(antes + (c - simples));
            std::copy(simples, c, saida.data() + antes);
            continue;
        }
        const char16_t u = *c++;
        if (u < 0x80) {
            switch (u) {
            case u'"': saida += "\\\""; break;
            case u'\\': saida += "\\\\"; break;
            case 0x8: saida += "\\b"; break;
            case 0xC: saida += "\\f"; break;
            case 0xA: saida += "\\n"; break;
            case 0xD: saida += "\\r"; break;
            case 0x9: saida += "\\t"; break;
            default: EscapaUnicode(saida, u);
            }
        } else if (QChar::isHighSurrogate(u) && c != fim && QChar::isLowSurrogate(*c)) {
            // Both halves of the pair are consumed and written as one four-byte UTF-8 character,
            // e.g. U+1F600.
            const char32_t ponto = QChar::surrogateToUcs4(u, *c++);
            saida += QString::fromUcs4(&ponto, 1).toUtf8();
        } else if (QChar::isSurrogate(u)) {
            // A high surrogate with no low one after it, or a low one on its own, has no UTF-8
            // form and goes escaped.
            EscapaUnicode(saida, u);
        } else {
            // Characters from 0x80 up in the Basic Multilingual Plane, as two or three UTF-8
            // bytes.
            saida += QStringView(&u, 1).toUtf8();
        }
    }
    saida += '"';
}

QByteArray ListaJson(const QStringList& textos)
{
    QByteArray saida = "[";
    for (const QString& t : textos) {
        // More than "[" written means an element came before; each element is at least two bytes
        // ("" for a string).
        if (saida.size() > 1)
            saida += ',';
        EscreveJson(saida, t);
    }
    return saida + ']';
}

QByteArray ListaJson(std::initializer_list<int> numeros)
{
    QByteArray saida = "[";
    for (const int n : numeros) {
        if (saida.size() > 1)
            saida += ',';
        saida += QByteArray::number(n);
    }
    return saida + ']';
}

void ObjetoJson::Escreve(QByteArray& saida)
{
    saida += '{';
    EscreveMembros(saida);
    saida += '}';
}

void ObjetoJson::EscreveMembros(QByteArray& saida)
{
    // Sorts the members in place, by QString's comparison of UTF-16 units; a repeated key is
    // written each time it was inserted, in no set order between them.
    std::sort(membros_.begin(), membros_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    bool primeiro = true;
    for (const auto& [chave, valor] : membros_) {
        if (!primeiro)
            saida += ',';
        primeiro = false;
        EscreveJson(saida, chave);
        saida += ':';
        if (const int* n = std::get_if<int>(&valor)) {
            // Any int fits: the longest, "-2147483648", is 11 characters; to_chars's ptr marks the
            // end of what it wrote.
            char numero[16];
            saida.append(numero, std::to_chars(numero, numero + sizeof numero, *n).ptr - numero);
        } else if (const bool* b = std::get_if<bool>(&valor)) {
            saida += *b ? "true" : "false";
        } else if (const QString* t = std::get_if<QString>(&valor)) {
            EscreveJson(saida, *t);
        } else if (const Escrito* e = std::get_if<Escrito>(&valor)) {
            // Appended as it is, without checking that it is JSON.
            saida += e->json;
        } else {
            // The one alternative left is nullptr_t.
            saida += "null";
        }
    }
}

QByteArray ObjetoJson::Texto()
{
    QByteArray saida;
    Escreve(saida);
    return saida;
}
