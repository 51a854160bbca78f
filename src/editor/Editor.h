// The editor's own rules: the tag menu and colours as tag values.
#pragma once
#include <QColor>
#include <QString>
#include <array>

struct EntradaMenuTag {
    QString entrada; // what the menu shows
    QString modelo;  // what goes into the tag field
};

const std::array<EntradaMenuTag, 22>& MenuTags();

// Six upper-case hexadecimal digits, blue, green, red: pure red gives "0000FF".
QString CorParaTag(const QColor& cor);
