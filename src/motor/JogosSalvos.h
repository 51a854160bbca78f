// Named games as a list shows them; their format is "jogo.rec"'s (motor/FormatoJogoSalvo.h).
// The web reader keeps its named games in the browser with the same format and pictures.
#pragma once
#include "motor/FormatoJogoSalvo.h"
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

// A named game as a list shows it.
struct SalvoComNome {
    QString nome;
    int pers = 1;
    QString nomePers;        // as the game playing now names its characters
    int pagina = 0;          // the current character's saved page
    QDateTime data;          // when it was saved
    QImage miniatura;        // null when its picture is missing
    bool danificado = false; // its numbers do not read: it can be deleted, not opened
};

// The small picture of a screen in a list of games: a quarter of its sides.
inline constexpr QSize TamanhoMiniatura(160, 106);
QImage Miniatura(const QImage& tela);

// The typed name without the blanks around it, when it can name a game: 1 to 60 characters,
// no control character, none of / \ : * ? " < > |, no dot first (it names a file), and not
// GRV's game's name in any case.
std::optional<QString> NomeDeSalvo(const QString& digitado);
// The name NomeDeSalvo reads; an error report saying why when it reads none.
QString NomeValidoDeSalvo(const QString& digitado);
inline constexpr int MaximoNomeSalvo = 60;
