// Fuzz target: any bytes as a numbering file ("PAGINA=SECAO" lines) and as a book's information
// page. A file read gives each page one section and each section one page, page 0 only section 1;
// written again it reads back the same; numbering a made-up book with those numbers kept keeps
// every one and gives every page a section no other page has.
#include "edicao/Numeracao.h"
#include "edicao/MontaEdicao.h"
#include "fuzz/Alvo.h"
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const ArquivoNumeracao a = LeNumeracao(bytes);
    std::set<int> secoes;
    for (const auto& [pagina, secao] : a.secoes)
        if (pagina < 0 || pagina > 999 || secao < 1 || !secoes.insert(secao).second || ((pagina == 0) != (secao == 1)))
            std::abort();
    if (LeNumeracao(EscreveNumeracao(a.secoes, a.comentarios)).secoes != a.secoes)
        std::abort();
    // A book of the pages the file names, page 0 and one more, each leading to the next two.
    GrafoSecoes grafo;
    std::set<int> paginas{0, 1000 - 1};
    for (const auto& [pagina, secao] : a.secoes)
        paginas.insert(pagina);
    grafo.paginas = QList<int>(paginas.begin(), paginas.end());
    for (qsizetype i = 0; i < grafo.paginas.size(); ++i)
        grafo.destinos[grafo.paginas[i]] = {grafo.paginas[(i + 1) % grafo.paginas.size()],
                                            grafo.paginas[(i + 2) % grafo.paginas.size()]};
    const Numeracao n = Numera(grafo, a.secoes, uint32_t(tamanho));
    std::set<int> dadas;
    for (int p : grafo.paginas) {
        const auto s = n.secaoDe.find(p);
        if (s == n.secaoDe.end() || !dadas.insert(s->second).second || (a.secoes.count(p) && a.secoes.at(p) != s->second))
            std::abort();
    }
    const InformacaoLivro info = LeInformacao(bytes);
    if (info.titulo.contains(u'\n') || info.autor.contains(u'\n'))
        std::abort();
    return 0;
}
