// The book's map: its nodes, arrows and marks, and the same map drawn by Graphviz.
#include "bancada/MapaLivro.h"
#include "bancada/grafo/DesenhoMapa.h"
#include "motor/FixtureLivro.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using fixture_livro::Livro;

namespace {

// Page 0 leads by choice to 1, by a fight to 2 and by a test to 3 or 7; 1 is a dead end, 2
// holds an error, 3 is an end of the book, 4 is never reached and 7 does not exist.
const QStringList Livro7{"/*<aln=e>",
                         "@000",
                         "Início da aventura",
                         "/Ir :1",
                         "%Lutar :2",
                         "?Sorte :3,3,7",
                         "",
                         "@001",
                         "Beco.",
                         "",
                         "@002",
                         "Texto <sze=x>",
                         "/Fim :3",
                         "",
                         "@003 rnd=2,0,0",
                         "Fim.",
                         "/Recomeçar :0",
                         "",
                         "@004",
                         "Sozinha.",
                         "/Fim :3",
                         "",
                         "@999",
                         "Morreu.",
                         "/Recomeçar :0",
                         "",
                         "@FIM"};

// Checks the fixture book's text with the system temp folder as the book's folder, then builds the
// map from the checker's findings; the trailing separator ends the folder path.
MapaLivro Mapa(const QStringList& linhas)
{
    Livro l(linhas);
    return MontaMapa(VerificaLivro(l.texto, QDir::tempPath() + QDir::separator()));
}

// The ids and fill colours of the SVG's node groups, sorted.
QStringList NosDoSvg(const QByteArray& svg)
{
    QStringList nos;
    QXmlStreamReader xml(svg);
    QString no;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        // A node group's id is held until the first polygon after it, whose fill is that node's
        // colour; clearing it then keeps later polygons from being counted.
        if (xml.name() == QLatin1String("g") && xml.attributes().value("class") == QLatin1String("node"))
            no = xml.attributes().value("id").toString();
        else if (!no.isEmpty() && xml.name() == QLatin1String("polygon")) {
            nos << no + u' ' + xml.attributes().value("fill").toString();
            no.clear();
        }
    }
    // Sorting as strings puts "p7" before "p999".
    nos.sort();
    return nos;
}

} // namespace

TEST(Mapa, NosESetasComAsMarcasDoVerificador)
{
    const MapaLivro mapa = Mapa(Livro7);
    QStringList nos;
    for (const NoMapa& n : mapa.nos)
        nos << QStringLiteral("%1:%2:%3").arg(n.pagina).arg(int(n.marca)).arg(n.linha + 1);
    using M = NoMapa::Marca;
    auto no = [](int p, M m, int linha) { return QStringLiteral("%1:%2:%3").arg(p).arg(int(m)).arg(linha); };
    // Nodes follow the book's order, and pages that are referred to but absent come after them.
    EXPECT_EQ(nos, QStringList({no(0, M::ComErro, 2), no(1, M::SemSaida, 8), no(2, M::ComErro, 11), no(3, M::Fim, 15),
                                no(4, M::Inalcancada, 19), no(999, M::Fim, 23), no(7, M::Faltando, 0)}));
    // The node keeps the page's first line of text.
    EXPECT_EQ(mapa.No(0)->inicio, QStringLiteral("Início da aventura"));

    // Arrows of different kinds between the same pages stay apart: 3 to 0 is both a jump from rnd
    // and a choice. Page 0 names 999 nowhere, yet has an arrow of kind Morte to it.
    QStringList setas;
    for (const ArestaMapa& a : mapa.arestas)
        setas << QStringLiteral("%1>%2:%3").arg(a.de).arg(a.para).arg(int(a.tipo));
    using T = Caminho::Tipo;
    auto seta = [](int de, int para, T t) { return QStringLiteral("%1>%2:%3").arg(de).arg(para).arg(int(t)); };
    // One arrow per way: the test's two faces to page 3 make one arrow.
    EXPECT_EQ(setas, QStringList({seta(0, 1, T::Escolha), seta(0, 2, T::Luta), seta(0, 3, T::Teste), seta(0, 7, T::Teste),
                                  seta(0, 999, T::Morte), seta(2, 3, T::Escolha), seta(3, 0, T::Salto), seta(3, 0, T::Escolha),
                                  seta(4, 3, T::Escolha), seta(999, 0, T::Escolha)}));
}

TEST(Mapa, SvgDoGraphvizComUmGrupoPorPaginaNaSuaCor)
{
    const QByteArray svg = MapaEmSvg(Mapa(Livro7));
    ASSERT_TRUE(svg.startsWith("<?xml")) << svg.left(200).toStdString();
    // Pages with the same mark share a fill: 0 and 2 have errors, 3 and 999 are ends, and 1, 4 and
    // 7 each have a colour of their own.
    EXPECT_EQ(NosDoSvg(svg).join(u','), QStringLiteral("p0 #ff9c9c,p1 #ffd080,p2 #ff9c9c,p3 #c8f0c8,p4 #dcdcdc,"
                                                       "p7 #ffe4e4,p999 #c8f0c8"));
    EXPECT_TRUE(svg.contains(">Início da aventura<"));
    // Fight arrows carry the label "luta".
    EXPECT_TRUE(svg.contains(">luta<"));
    // Node ids and page numbers convert both ways; an id that is not a node's, such as an edge's,
    // gives no page.
    EXPECT_EQ(PaginaDoId(IdDoNo(42)), 42);
    EXPECT_FALSE(PaginaDoId(QStringLiteral("edge3")));
}

TEST(Mapa, ComandoGravaOMesmoMapa)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("mapa.svg"));
    QProcess p;
    p.start(QStringLiteral(QUELAR_VERIFICA),
            {"--mapa", svg, QStringLiteral(QUELAR_FIXTURES "/../assets/exemplos/caverna/caverna.txt")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The sample adventure's map holds 27 node groups.
    EXPECT_EQ(NosDoSvg(f.readAll()).size(), 27);

    // The same QProcess starts again once the first run has finished; a map path inside a folder
    // that does not exist ends with status 2.
    p.start(QStringLiteral(QUELAR_VERIFICA),
            {"--mapa", dir.filePath("nada/mapa.svg"), QStringLiteral(QUELAR_FIXTURES "/../assets/exemplos/caverna/caverna.txt")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
}

TEST(Mapa, RotulosComBarraECaracteresDeControleDaoUmSvgLegivel)
{
    // The label holds a control character and a backslash followed by n, and neither may break the
    // SVG.
    const QByteArray svg = MapaEmSvg(Mapa({"@000", QStringLiteral("Um\x01 caminho\\n torto"), "/Fim :0", "", "@FIM"}));
    QXmlStreamReader xml(svg);
    // Reading to the end makes the parser meet any error anywhere in the document.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The backslash and the n stay as two characters instead of becoming a line break under
    // Graphviz's label escapes.
    EXPECT_TRUE(svg.contains("caminho\\n torto")) << svg.toStdString();
}
