// Colour values as the books and the program's pictures write them: one number whose low byte
// is red, then green, then blue ("0000FF" is red).
#pragma once
#include <QColor>
#include <cstdint>

inline QColor ParaQColor(uint32_t cor)
{
    return QColor(int(cor & 0xFF), int((cor >> 8) & 0xFF), int((cor >> 16) & 0xFF));
}

inline uint32_t DeQColor(const QColor& cor)
{
    return uint32_t(cor.red()) | uint32_t(cor.green()) << 8 | uint32_t(cor.blue()) << 16;
}
