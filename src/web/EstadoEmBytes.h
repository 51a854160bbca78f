// The game's data as bytes: everything the engine needs to go on from where it stands, except
// the pictures, which are rebuilt from the book (see Partida).
#pragma once
#include <QByteArray>

class Jogo;
class MundoWeb;

QByteArray EmBytes(const Jogo& jogo, const MundoWeb& mundo);
// False when the bytes do not read as a whole picture of the data; the game may then be half set.
bool DeBytes(const QByteArray& dados, Jogo& jogo, MundoWeb& mundo);
