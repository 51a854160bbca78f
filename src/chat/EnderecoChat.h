// The chat server's address as a person types it: "HOST" or "HOST:PORTA".
#pragma once
#include <QString>
#include <optional>

struct EnderecoChat {
    QString host;
    quint16 porta;
};

// Reads "HOST[:PORTA]"; without a port, `portaPadrao`. Nothing for an empty host or a port
// that is not a number from 1 to 65535.
std::optional<EnderecoChat> LeEnderecoChat(const QString& texto, quint16 portaPadrao);
