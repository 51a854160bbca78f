// The game's data as bytes: everything the engine needs to go on from where it stands, except
// the pictures, which are rebuilt from the book (see Partida).
#pragma once
#include "motor/CamposDoJogo.h"
#include <QByteArray>
#include <optional>

class MundoWeb;

// `versao`: the version of the engine's list of fields to write with.
QByteArray EmBytes(const Jogo& jogo, const MundoWeb& mundo, int versao = VersaoDosCampos);
// False when the bytes do not read as a whole picture of the data; the game may then be half set.
bool DeBytes(const QByteArray& dados, Jogo& jogo, MundoWeb& mundo, int versao = VersaoDosCampos);
// Bytes of an older list written in today's, so a reader's game from before an upgrade goes on;
// none when they do not read.
std::optional<QByteArray> BytesDeHoje(const QByteArray& dados, int versao);
