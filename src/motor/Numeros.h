// Number and colour reading as books write them.
#pragma once
#include "arte/Cores.h"
#include <QColor>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// The ordinary string-to-integer conversion: leading blanks, an optional sign,
// decimal digits, or hexadecimal after "$", "x", "X", "0x", "0X"; nothing may follow.
std::optional<int32_t> LeInteiro(QStringView texto);
// Same, but a bad number raises the standard conversion error.
int32_t StrToInt(const QString& texto);

// A result worked out in 64 bits, kept within the int range: a book's numbers never wrap.
int Satura(int64_t v);

// A colour value: the text read as a hexadecimal number behind "$" (low byte red,
// then green, then blue). A bad value raises the conversion error with "$" included.
uint32_t LeCor(const QString& texto);

// The book's six-digit spelling of a colour value ("0000FF" is red); arte/Cores.h turns one
// into a QColor and back.
QString CorHex(uint32_t cor);
