// The chat server's address as a person types it: "HOST" or "HOST:PORTA".
#include "chat/EnderecoChat.h"

std::optional<EnderecoChat> LeEnderecoChat(const QString& texto, quint16 portaPadrao)
{
    const qsizetype dois = texto.lastIndexOf(u':');
    const QString host = dois < 0 ? texto : texto.left(dois);
    uint porta = portaPadrao;
    if (dois >= 0) {
        bool ok = false;
        porta = texto.mid(dois + 1).toUInt(&ok);
        if (!ok || porta < 1 || porta > 65535)
            return std::nullopt;
    }
    if (host.isEmpty())
        return std::nullopt;
    return EnderecoChat{host, quint16(porta)};
}
