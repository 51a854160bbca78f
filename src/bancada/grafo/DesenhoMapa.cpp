// The book's map laid out by Graphviz's dot and drawn as SVG.
#include "bancada/grafo/DesenhoMapa.h"
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#include <memory>

namespace {

// A node's fill colour, outline colour and Graphviz style, as literal strings handed straight to
// node attributes.
struct Aparencia {
    const char* preenchimento;
    const char* contorno;
    const char* estilo;
};

// The colours here are the ones the map window's legend shows, so the two change together. A page
// that does not exist also gets a dashed outline. Normal falls to the white default below.
Aparencia AparenciaDe(NoMapa::Marca marca)
{
    switch (marca) {
    case NoMapa::Marca::Faltando: return {"#ffe4e4", "#c00000", "dashed,filled"};
    case NoMapa::Marca::ComErro: return {"#ff9c9c", "#a00000", "filled"};
    case NoMapa::Marca::SemSaida: return {"#ffd080", "#a06000", "filled"};
    case NoMapa::Marca::Inalcancada: return {"#dcdcdc", "#808080", "filled"};
    case NoMapa::Marca::Fim: return {"#c8f0c8", "#207020", "filled"};
    case NoMapa::Marca::Normal: break;
    }
    return {"#ffffff", "#303030", "filled"};
}

// An edge's colour, line style, label and pen width, all as Graphviz attribute strings.
struct Traco {
    const char* cor;
    const char* estilo;
    const char* rotulo;
    const char* espessura;
};

// A plain choice gets an empty label, which MapaEmSvg tests to leave that edge unlabelled.
Traco TracoDe(Caminho::Tipo tipo)
{
    switch (tipo) {
    case Caminho::Tipo::Luta: return {"#b00000", "bold", "luta", "2"};
    case Caminho::Tipo::Morte: return {"#600000", "dashed", "morte", "1"};
    case Caminho::Tipo::Teste: return {"#0050c0", "dashed", "dado", "1"};
    case Caminho::Tipo::Salto: return {"#8000a0", "dotted", "sorte", "1"};
    case Caminho::Tipo::Escolha: break;
    }
    return {"#303030", "solid", "", "1"};
}

// Graphviz reads "\" in labels as the start of an escape, and a control character would
// make the SVG unreadable.
QByteArray Rotulo(const NoMapa& n)
{
    // Every non-printable character, such as a newline or tab, becomes a space, so only the breaks
    // added below split the label. The backslash is doubled afterwards, so "a\b" reaches Graphviz
    // as "a\\b" and shows one backslash.
    QString inicio = n.inicio;
    for (QChar& c : inicio)
        if (!c.isPrint())
            c = u' ';
    inicio.replace(u'\\', QStringLiteral("\\\\"));
    QString texto = QString::number(n.pagina);
    if (n.marca == NoMapa::Marca::Faltando)
        texto += QStringLiteral("\nnão existe");
    else if (!inicio.isEmpty())
        texto += QStringLiteral("\n") + inicio;
    return texto.toUtf8();
}

// agsafeset declares the attribute for this kind of object with an empty default if it is not
// declared yet, then sets it. The const_casts are there because the C API takes char*.
void Poe(void* objeto, const char* nome, const QByteArray& valor)
{
    agsafeset(objeto, const_cast<char*>(nome), const_cast<char*>(valor.constData()), const_cast<char*>(""));
}

// Past this many nodes, or four times as many edges (480), the map is laid out by sfdp instead of
// dot.
constexpr qsizetype MaximoPorNiveis = 120;

// One context for the process: it reads Graphviz's plugin list once.
GVC_t* Contexto()
{
    // A function-local static is made once, on the first call, and is never freed.
    static GVC_t* const contexto = gvContext();
    return contexto;
}

} // namespace

QString IdDoNo(int pagina)
{
    return QLatin1Char('p') + QString::number(pagina);
}

// "p12" gives 12. "x12" and a bare "p" leave ok false and give nothing.
std::optional<int> PaginaDoId(const QString& id)
{
    bool ok = false;
    const int pagina = id.startsWith(u'p') ? id.mid(1).toInt(&ok) : 0;
    return ok ? std::optional<int>(pagina) : std::nullopt;
}

QByteArray MapaEmSvg(const MapaLivro& mapa)
{
    // The agclose deleter closes the graph on every return, including the failed layout. That
    // happens after gvFreeLayout, which must run first.
    const std::unique_ptr<Agraph_t, int (*)(Agraph_t*)> grafo(agopen(const_cast<char*>("mapa"), Agdirected, nullptr), agclose);
    Agraph_t* g = grafo.get();
    Poe(g, "rankdir", "TB");
    Poe(g, "nodesep", "0.25");
    Poe(g, "ranksep", "0.45");
    Poe(g, "fontname", "Helvetica");
    Poe(g, "bgcolor", "transparent");
    // dot draws the clearest map, by levels, but its time grows steeply with the pages: past
    // a few dozen its passes are cut short, and long books are laid out by forces (sfdp),
    // spread until no two pages overlap.
    const bool longo = mapa.nos.size() > MaximoPorNiveis || mapa.arestas.size() > 4 * MaximoPorNiveis;
    // For example, 50 nodes and 100 edges go to dot with its passes cut short; 121 nodes, or 100
    // nodes with 481 edges, go to sfdp.
    if (longo) {
        Poe(g, "overlap", "scale");
    } else if (mapa.nos.size() > 40) {
        Poe(g, "nslimit", "0.5");
        Poe(g, "mclimit", "0.5");
    }
    for (const NoMapa& n : mapa.nos) {
        const QByteArray nome = IdDoNo(n.pagina).toUtf8();
        // The node's name is also its SVG id, which is how the map window finds each page's group.
        Agnode_t* no = agnode(g, const_cast<char*>(nome.constData()), 1);
        const Aparencia a = AparenciaDe(n.marca);
        Poe(no, "id", nome);
        Poe(no, "label", Rotulo(n));
        Poe(no, "shape", "box");
        Poe(no, "style", a.estilo);
        Poe(no, "fillcolor", a.preenchimento);
        Poe(no, "color", a.contorno);
        Poe(no, "fontname", "Helvetica");
        Poe(no, "fontsize", "10");
        Poe(no, "margin", "0.08,0.04");
        // Page 0 gets a thicker border, and an end of the book gets a double outline.
        if (n.pagina == 0)
            Poe(no, "penwidth", "2");
        if (n.marca == NoMapa::Marca::Fim)
            Poe(no, "peripheries", "2");
    }
    for (const ArestaMapa& a : mapa.arestas) {
        // With a create flag of 0, these calls only look up nodes made above. The temporary
        // QByteArray lives until the end of the full expression, so its pointer stays valid during
        // the call.
        Agnode_t* de = agnode(g, const_cast<char*>(IdDoNo(a.de).toUtf8().constData()), 0);
        Agnode_t* para = agnode(g, const_cast<char*>(IdDoNo(a.para).toUtf8().constData()), 0);
        Agedge_t* aresta = agedge(g, de, para, nullptr, 1);
        const Traco t = TracoDe(a.tipo);
        Poe(aresta, "color", t.cor);
        Poe(aresta, "style", t.estilo);
        Poe(aresta, "penwidth", t.espessura);
        Poe(aresta, "arrowsize", "0.7");
        // Only fights, deaths, tests and jumps carry a label.
        if (*t.rotulo) {
            Poe(aresta, "label", t.rotulo);
            Poe(aresta, "fontsize", "8");
            Poe(aresta, "fontcolor", t.cor);
            Poe(aresta, "fontname", "Helvetica");
        }
    }
    GVC_t* contexto = Contexto();
    // A failed layout returns an empty byte array.
    if (gvLayout(contexto, g, longo ? "sfdp" : "dot") != 0)
        return {};
    char* dados = nullptr;
    unsigned int tamanho = 0;
    QByteArray svg;
    // The bytes are copied into the QByteArray before Graphviz's buffer is freed.
    if (gvRenderData(contexto, g, "svg", &dados, &tamanho) == 0)
        svg = QByteArray(dados, qsizetype(tamanho));
    gvFreeRenderData(dados);
    gvFreeLayout(contexto, g);
    return svg;
}
