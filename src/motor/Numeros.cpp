// Number and colour reading as books write them.
#include "motor/Numeros.h"
#include "motor/Erro.h"
#include <algorithm>

ErroRelatado ErroInteiro(const QString& lido)
{
    return ErroRelatado(QStringLiteral("'%1' is not a valid integer value").arg(lido));
}

ErroRelatado ErroCriarArquivo(const QString& caminho)
{
    return ErroRelatado(QStringLiteral("Cannot create file %1").arg(caminho));
}

std::optional<int32_t> LeInteiro(QStringView texto)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    // Only leading spaces are skipped; a trailing space fails the read.
    while (i < n && texto[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == u'+' || texto[i] == u'-')) {
        negativo = texto[i] == u'-';
        ++i;
    }
    int base = 10;
    // The sign comes before the prefix: "-$FF" reads -255, and "0x1A" reads 26.
    if (i < n && (texto[i] == u'$' || texto[i] == u'x' || texto[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && texto[i] == u'0' && (texto[i + 1] == u'x' || texto[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A text with nothing after its sign or prefix, such as "-" or "$", is no number.
    if (i >= n)
        return std::nullopt;
    int64_t valor = 0;
    for (; i < n; ++i) {
        const char16_t c = texto[i].unicode();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return std::nullopt;
        valor = valor * base + d;
        // Hexadecimal may fill all 32 bits (a colour "FFFFFFFF"); decimal must fit the signed range.
        if (valor > (base == 16 ? int64_t(0xFFFFFFFF) : int64_t(0x80000000)))
            return std::nullopt;
    }
    if (base == 16)
        valor = int32_t(uint32_t(valor));
    if (negativo)
        valor = -valor;
    if (valor > INT32_MAX || valor < INT32_MIN)
        return std::nullopt;
    return int32_t(valor);
}

int32_t StrToInt(const QString& texto)
{
    if (auto v = LeInteiro(texto))
        return *v;
    throw ErroInteiro(texto);
}

int Satura(int64_t v)
{
    return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

uint32_t LeCor(const QString& texto)
{
    // Colours are always hexadecimal: "FF0000" is read as "$FF0000".
    return uint32_t(StrToInt(QLatin1Char('$') + texto));
}

QString CorHex(uint32_t cor)
{
    // The top byte is dropped and six uppercase digits are padded with zeros: 0xFF gives "0000FF",
    // 0x1ABCDEF gives "ABCDEF".
    return QStringLiteral("%1").arg(cor & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}
