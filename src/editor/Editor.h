// The editor's own rules: the tag menu, colours as tag values, and find next.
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

// Find next: from the end of the selection (or from 0 without one), case exact,
// no wrap-around. Returns the match's start or -1.
qsizetype AchaProximo(const QString& texto, qsizetype inicioSelecao, qsizetype tamanhoSelecao,
                      const QString& procurado);
