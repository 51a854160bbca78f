// Reading the saved game's numbers.
#include "motor/FormatoJogoSalvo.h"
#include "motor/ArquivoLivro.h"
#include "motor/Numeros.h"

NumerosSalvos LeNumerosSalvos(const QByteArray& dados)
{
    NumerosSalvos n;
    const QStringList linhas = DivideLinhas(DeWindows1252(dados));
    for (; n.lidos < NumerosSalvos::Total; ++n.lidos) {
        // A missing line reads as an empty one, which is no number.
        const std::optional<int32_t> v = LeInteiro(linhas.value(n.lidos));
        if (!v)
            break;
        if (n.lidos == 0) {
            n.pers = *v;
        } else {
            const int i = n.lidos - 1;
            n.fichas[1 + i / FichaPers::NumCampos].Campo(i % FichaPers::NumCampos) = *v;
        }
    }
    return n;
}
