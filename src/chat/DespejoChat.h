// The chat room as JSON, as the play tool prints it.
#pragma once
#include <QJsonObject>

class SalaChat;

// Chat, LstPar, Stk, Amigo, Conec, Nick, SemEspaco, FiltroMsg, TravaRolagem, CodigoEstacao and
// the books received.
QJsonObject DespejaChat(const SalaChat& sala);
