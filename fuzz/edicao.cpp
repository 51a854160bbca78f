// Fuzz target: any bytes as a book, find and replace and a renumbering planned and written, and
// each line read as the editor's colouring reads it. The first four bytes choose the pages, the
// options and where to look; the book's first line is the expression sought. The edits written
// into the bytes must read back as the edited lines, and every coloured stretch lie in its line.
#include "editor/Busca.h"
#include "editor/Realce.h"
#include "editor/Renumera.h"
#include "fuzz/Alvo.h"
#include <cstdlib>

namespace {

void ConfereGravacao(const QByteArray& bytes, const QStringList& linhas, const QList<Edicao>& edicoes)
{
    const BytesEditados b = AplicaAosBytes(bytes, edicoes);
    if (b.erro.isEmpty() && LinhasDosBytes(b.bytes) != AplicaEdicoes(linhas, edicoes))
        std::abort();
}

void ConfereColoracao(const QStringList& linhas)
{
    for (const QString& linha : linhas) {
        const LinhaColorida c = LeLinhaColorida(linha);
        const auto dentro = [&](int inicio, int tamanho) {
            return inicio >= 0 && tamanho >= 0 && inicio + tamanho <= linha.size();
        };
        for (const TagColorida& t : c.tags)
            if (!dentro(t.inicio, t.tamanho))
                std::abort();
        for (const NumeroDePagina& n : c.paginas)
            if (!dentro(n.inicio, n.tamanho))
                std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    if (tamanho < 4)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(dados) + 4, qsizetype(tamanho - 4));
    const QStringList linhas = LinhasDosBytes(bytes);
    const int de = (dados[0] << 2 | dados[1] >> 6) % 1000, para = (dados[2] << 2 | dados[3] >> 6) % 1000;
    const Renumeracao r = PlanejaRenumeracao(linhas, de, para);
    ConfereGravacao(bytes, linhas, r.edicoes);

    const OpcoesBusca opcoes{.maiusculas = (dados[1] & 1) != 0,
                             .palavraInteira = (dados[1] & 2) != 0,
                             .regex = (dados[1] & 4) != 0,
                             .onde = OndeBuscar((dados[3] & 3) % 3)};
    const Busca busca(linhas.value(0).left(64), opcoes);
    const Substituicoes s = busca.SubstituiTodos(linhas, QStringLiteral("«\\1\\0»"));
    ConfereGravacao(bytes, linhas, s.edicoes);
    ConfereColoracao(linhas);
    return 0;
}
