// Fuzz target: any bytes as a members file. A file read holds only well-formed bcrypt entries;
// a refused one holds none. No password is checked: an input's cost could take years.
#include "fuzz/Alvo.h"
#include "publicacao/Membros.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const Membros m = LeMembros(QByteArrayView(reinterpret_cast<const char*>(dados), qsizetype(tamanho)));
    if (m.recusa.isEmpty() == m.hashes.empty())
        std::abort(); // either read with members or refused with none
    for (const auto& [login, hash] : m.hashes)
        if (login.isEmpty() || login.contains(':') || hash.size() != 60 || !hash.startsWith("$2"))
            std::abort();
    return 0;
}
