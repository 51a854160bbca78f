// Saved games: the numbers of "jogo.rec"'s format, and named games as a list shows them.
// The web reader keeps its named games in the browser with the same format and pictures.
#pragma once
#include "motor/EstadoJogo.h"
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

// A saved game's numbers: the current character, then the eight records, one number a line.
// Reading stops at the first number that does not read; `lidos` counts those before it.
struct NumerosSalvos {
    int pers = 0; // checked before the game narrows it to the 8 bits it keeps it in
    std::array<FichaPers, 9> fichas{};
    int lidos = 0;

    static constexpr int Total = 1 + 8 * FichaPers::NumCampos;
    bool Inteiros() const { return lidos == Total; }
    bool PersValido() const { return lidos > 0 && pers >= 1 && pers <= 8; }
};
NumerosSalvos LeNumerosSalvos(const QByteArray& dados);

// A named game as a list shows it.
struct SalvoComNome {
    QString nome;
    int pers = 1;
    QString nomePers; // as the game playing now names its characters
    int pagina = 0;   // the current character's saved page
    QDateTime data;   // when it was saved
    QImage miniatura; // null when its picture is missing
    bool danificado = false; // its numbers do not read: it can be deleted, not opened
};
// A named game's file is a few hundred bytes; a larger one is no saved game.
inline constexpr qint64 MaximoArquivoSalvo = 64 * 1024;

// The small picture of a screen in a list of games: a quarter of its sides.
inline constexpr QSize TamanhoMiniatura(160, 106);
QImage Miniatura(const QImage& tela);

// The saved game GRV writes, "jogo.rec", and the extension every saved game has.
inline const QString NomeJogoGravado = QStringLiteral("jogo");
inline const QString ExtensaoJogoSalvo = QStringLiteral(".rec");

// The typed name without the blanks around it, when it can name a game: 1 to 60 characters,
// no control character, none of / \ : * ? " < > |, no dot first (it names a file), and not
// GRV's game's name in any case.
std::optional<QString> NomeDeSalvo(const QString& digitado);
inline constexpr int MaximoNomeSalvo = 60;
