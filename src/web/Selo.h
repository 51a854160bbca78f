// The key that seals each game's state, and the sealed state as the browser carries it.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The server's key: read from `caminho`, or made there at first start (32 random bytes, mode
// 0600, its folder made if missing). Several processes starting at once agree on one key: the
// file appears whole or not at all. A key readable by others, or of another size, is refused.
struct ChaveLida {
    QByteArray chave;
    QString erro; // empty when the key is good
};
ChaveLida CarregaOuCriaChave(const QString& caminho);
// The key file's place when none is given: $STATE_DIRECTORY, $XDG_STATE_HOME/quelar-web or
// ~/.local/state/quelar-web, then "chave".
QString CaminhoChavePadrao();

// Sealed bytes as text for a URL or a form: a keyed hash (HMAC-SHA256, 16 bytes kept) and the
// compressed bytes, in base64url.
QString Sela(const QByteArray& dados, const QByteArray& chave);
// The bytes, or nothing when the text was damaged, forged or sealed with another key.
std::optional<QByteArray> AbreSelo(const QString& texto, const QByteArray& chave);
// The sealed bytes opened, zstd's or, from states sealed before it, qCompress's; nothing when they
// do not open or would open past 64 KiB.
std::optional<QByteArray> Descomprime(const QByteArray& comprimido);
