// The tag scanner and the tag table, shared by the interpreter and the book checker.
#pragma once
#include <QList>
#include <QString>
#include "motor/EstadoJogo.h"
#include <QStringView>
#include <optional>

// One tag as the scanner reads it: "<", a three-character name, one operator, a value, ">".
struct TagLida {
    QString nome;
    QChar oper; // null when the line ends before it
    QString valor;
    int abre = 0;     // 1-based position of "<" in the line
    int proxima = 0;  // 1-based position just after the tag: `PosLinha` after reading it
    bool fechada = false;
};

// Reads the first tag at or after the 1-based position `pos`; nothing when `pos` is not
// before the line's end or no "<" follows. An open tag runs to the end of the line and
// loses the line's last character.
std::optional<TagLida> LeTag(const QString& linha, int pos);
// The tags a whole-line run carries out ("/@", "/*" lines); text outside them is skipped.
QList<TagLida> TagsDaLinha(const QString& linha);
// The tags met while a text line is drawn: the character after a tag is always text,
// even another "<".
QList<TagLida> TagsDoTexto(const QString& linha);

// A name of the tag table; any other name does nothing.
bool TagConhecida(QStringView nome);
// Alignment by an "aln" value: 0 left, 1 centred, 2 right, 3 justified; nothing for any other.
std::optional<Alinhamento> AlinhamentoDe(QStringView valor);
