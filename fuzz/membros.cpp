// Fuzz target: any bytes as a members file. A file read holds only well-formed bcrypt entries
// and names the costliest for an unknown login; a refused one holds none. No password is
// checked: an input's cost could take years.
#include "publicacao/Membros.h"
#include "fuzz/Alvo.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const Membros m = LeMembros(QByteArrayView(reinterpret_cast<const char*>(dados), qsizetype(tamanho)));
    if (m.recusa.isEmpty() == m.hashes.empty())
        std::abort(); // either read with members or refused with none
    for (const auto& [login, hash] : m.hashes)
        if (login.isEmpty() || login.contains(':') || hash.size() != 60 || !hash.startsWith("$2") ||
            hash.mid(4, 2) > m.maisCaro.mid(4, 2))
            std::abort();
    // An unknown login's check costs what the costliest member's does.
    if (m.maisCaro.isEmpty() != m.hashes.empty())
        std::abort();
    return 0;
}
