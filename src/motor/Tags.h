// The book's tag language: the scanner, the table of tags with each one's kind and effect, and
// the values a tag takes. The engine carries the tags out; the checker and the web reader ask
// the same table what a tag is.
#pragma once
#include "motor/Alinhamento.h"
#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// One tag as the scanner reads it: "<", a three-character name, one operator, a value, ">".
struct TagLida {
    QString nome;
    QChar oper; // null when the line ends before it
    QString valor;
    int abre = 0;    // 1-based position of "<" in the line
    int proxima = 0; // 1-based position just after the tag: `PosLinha` after reading it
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

// What a tag works on.
enum class TipoTag {
    Texto,      // the page text's font, colours, margins and alignment
    Tela,       // the screen cleared to its background
    Figura,     // a picture from a file: background, opening, panel, portrait, dice strip
    Abertura,   // the opening page's badge
    Personagem, // the character's gauges
    Luta,       // the opponent, the dice and the damage of a fight
    Som,        // a sound, now or in a fight
    Web,        // the in-page browser
    Pausa,      // a pause in the page
};

class Jogo;

// One entry of the tag table.
struct DescricaoTag {
    const char* nome;
    TipoTag tipo;
    bool guardada; // the engine swallows a failure inside it silently
    void (*efeito)(Jogo&, const TagLida&);
};

// The table's entry for a name; nothing for a name outside it, which does nothing.
const DescricaoTag* DescricaoDe(QStringView nome);
bool TagConhecida(QStringView nome);
// Whether the tag, as written, reads a picture file of the book ("prs" only with "=").
bool LeFigura(const TagLida& t);
// Whether the tag, as written, names a sound file of the book.
bool NomeiaSom(const TagLida& t);
