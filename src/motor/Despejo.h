// The game state as one JSON object, read alike by authors, tests and the play tool.
#pragma once
#include "motor/JogosSalvos.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

class Jogo;
class MundoGravador;

QJsonObject DespejaJogo(const Jogo& jogo);
// What the recording seam saw: sounds, addresses, pauses and draws.
QJsonObject DespejaMundo(const MundoGravador& mundo);
// Named games as a list shows them, in its order.
QJsonArray DespejaSalvos(const QList<SalvoComNome>& salvos);
