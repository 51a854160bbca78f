// Why quelar-web refuses a request, as a status, and what it tells the client then.
#pragma once
#include "PedidoRecebido.h"
#include <QString>
#include <optional>

extern const QString ErroOcupado;

// The message of a refusal's status, in the server's words.
QString MensagemDoStatus(int status);
// Why a request's body is not read, as a status: a body is read only when its length is said,
// within `maximo`, and as it stands (a compressed one would be inflated whole, past any limit).
// `levaCorpo`: a request that must say its length. Checked before the body is read; the
// connection then closes, its body unread.
std::optional<int> RecusaDoCorpo(const PedidoRecebido& req, qint64 maximo, bool levaCorpo);
