// The saved game's format, "jogo.rec": the current character, then the eight records, one
// number a line. GRV, REC and every named game read and write it.
#pragma once
#include "motor/EstadoJogo.h"
#include <QByteArray>
#include <QString>
#include <array>

// A saved game's numbers.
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

// The saved game GRV writes, "jogo.rec", and the extension every saved game has.
inline const QString NomeJogoGravado = QStringLiteral("jogo");
inline const QString ExtensaoJogoSalvo = QStringLiteral(".rec");
// A saved game is a few hundred bytes; a larger file is no saved game.
inline constexpr qint64 MaximoArquivoSalvo = 64 * 1024;

// A named game's exact state, in a file beside its saved game ("NOME.estado"): the game as it
// stood, its pictures and its draws, for the book text and the saved game it was written with.
// GRV and REC have none: they read the saved page again. The file holds the screen and the
// pictures a book set, each at most PixelsMaximosNaFita, packed; a larger file is not read.
inline const QString ExtensaoEstadoExato = QStringLiteral(".estado");
inline constexpr qint64 MaximoEstadoExato = 32 * 1024 * 1024;
// A named game's draws are put back by drawing them again: more than this is no game's.
inline constexpr quint64 SorteiosMaximosExatos = 1 << 24;
