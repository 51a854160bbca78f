// The map of a book.
#include "bancada/MapaLivro.h"
#include <set>

namespace {

// Marks are tested in the enum's order, so a page that has an error and is also unreachable is
// drawn as ComErro. A way to a missing page counts as an error on the page it leaves.
NoMapa::Marca MarcaDe(const PaginaLivro& p)
{
    if (p.comErro || p.alvoFaltando)
        return NoMapa::Marca::ComErro;
    if (p.semSaida)
        return NoMapa::Marca::SemSaida;
    if (!p.alcancada)
        return NoMapa::Marca::Inalcancada;
    return p.fim ? NoMapa::Marca::Fim : NoMapa::Marca::Normal;
}

} // namespace

const NoMapa* MapaLivro::No(int pagina) const
{
    for (const NoMapa& n : nos)
        if (n.pagina == pagina)
            return &n;
    return nullptr;
}

MapaLivro MontaMapa(const Verificacao& v)
{
    MapaLivro mapa;
    std::set<int> faltando;
    // Ways are kept by (from, to, type): two choice lines to the same page give one arrow, but a
    // choice and a won fight to that page give two.
    std::set<std::tuple<int, int, int>> vistas;
    for (const auto& [numero, p] : v.paginas) {
        mapa.nos.append({numero, p.inicio, MarcaDe(p), p.linha});
        for (const Caminho& c : p.caminhos) {
            if (!vistas.insert({numero, c.destino, int(c.tipo)}).second)
                continue;
            mapa.arestas.append({numero, c.destino, c.tipo});
            if (!v.paginas.count(c.destino))
                faltando.insert(c.destino);
        }
    }
    // Each missing target is added once, after every real page, with no first words and line -1.
    for (int p : faltando)
        mapa.nos.append({p, QString(), NoMapa::Marca::Faltando, -1});
    return mapa;
}
