// The random play-tester.
#include "bancada/JogosAoAcaso.h"
#include "bancada/Verificador.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include <QHash>
#include <QJsonArray>
#include <QLocale>
#include <random>

namespace {

// One game, from the run button to the stop, on its own copy of the fresh game.
class Partida {
public:
    // `j_` is a copy of the fresh game, so every game starts from the same state, while the report
    // and the choice generator are shared by reference and carry over from game to game.
    Partida(const Jogo& inicial, RelatorioJogos& r, std::mt19937& escolhas) : j_(inicial), r_(r), escolhas_(escolhas) {}

    void Joga()
    {
        Tenta([&] { j_.RodaLivro(); });
        Tenta([&] { j_.ComecaJogo(); });
        // Neither a missing start page nor a header error counts as a final.
        if (j_.paginaMostrada() < 0)
            return; // nothing on screen: no page 0, or the headers stopped the game
        atual_ = j_.paginaMostrada();
        Visita();
        for (int cliques = 0;; ++cliques) {
            const QList<int> visiveis = Visiveis();
            QList<int> destinos;
            for (int k : visiveis)
                destinos << j_.estado().DestAcao[k];
            // The game ends on the page it stands on when strength is zero, when no choice is
            // visible, or when `FimDoLivro` says so; that page's final count goes up.
            if (j_.vista().Forca.valor == 0 || visiveis.isEmpty() || FimDoLivro(atual_, destinos)) {
                ++r_.finais[atual_];
                return;
            }
            // This test comes after the end test, so a game that ends on its last allowed click is
            // still counted as a final.
            if (cliques == CliquesAteParar) {
                ++r_.paradosPorCliques;
                return;
            }
            // Each visible choice is equally likely: with choices 1, 3 and 4 visible, each has one
            // chance in three.
            Clica(visiveis[std::uniform_int_distribution<int>(0, int(visiveis.size()) - 1)(escolhas_)]);
            // A click that shows no page, such as an undecided fight exchange, leaves `atual_` and
            // the visit counts as they were.
            if (j_.paginaMostrada() >= 0) {
                atual_ = j_.paginaMostrada();
                if (Visita() == VisitasAteParar) {
                    ++r_.paradosPorRepeticao;
                    return;
                }
            }
        }
    }

private:
    QList<int> Visiveis() const
    {
        QList<int> k;
        // Only slots 1 to 4 are offered; slot 0 is never clicked.
        for (int i = 1; i <= 4; ++i)
            if (j_.vista().Escolhas[i].visivel)
                k << i;
        return k;
    }

    int Visita()
    {
        r_.alcancadas.insert(atual_);
        // Returns the count including this visit, so the first arrival at a page gives 1.
        return ++vistas_[atual_];
    }

    void Clica(int k)
    {
        // The code, the page and the source page are read before `Escolhe`, which changes the
        // state.
        const int codigo = j_.estado().DestAcao[k];
        const int antes = j_.estado().Pagina;
        const int pagina = atual_;
        // Clearing the shown page first means that a negative `paginaMostrada()` after the click
        // tells that this click showed nothing.
        j_.EsquecePaginaMostrada();
        Tenta([&] { j_.Escolhe(k); });
        if (codigo == TesteDeDado) {
            // Dice tests are counted per source page and per page reached after the test.
            ++r_.testes[pagina][j_.estado().Pagina];
        } else if (codigo == LutaAnonima || codigo == LutaNumerada) {
            // An exchange that decides nothing leaves the page as it was; a decided fight
            // presents the won page, or else the death page.
            if (j_.paginaMostrada() < 0 && j_.estado().Pagina == antes)
                return;
            // A fight counts as won when it lands on the page in `NumAtivo.Num1`.
            const bool ganhou = j_.estado().Pagina == j_.estado().NumAtivo.Num1;
            RelatorioJogos::Luta& luta = r_.lutas[pagina];
            ++luta.lutas;
            luta.vitorias += ganhou;
            // Strength is summed over won fights only.
            luta.somaForca += ganhou ? j_.vista().Forca.valor : 0;
        }
    }

    // As in the program, an error report ends the click that met it and the game goes on.
    void Tenta(const std::function<void()>& acao)
    {
        try {
            acao();
        } catch (const ErroRelatado& e) {
            // The line being read: a header's while the book starts, a body's on a page.
            const int linha = std::max(j_.estado().LinhaVarre, j_.estado().LinhaBusca);
            // Errors are merged by line and text, so an error met in every game appears once with
            // its count.
            for (RelatorioJogos::Erro& erro : r_.erros)
                if (erro.linha == linha && erro.texto == e.texto()) {
                    ++erro.vezes;
                    return;
                }
            // The line is kept counting from zero; the reports add one.
            r_.erros.append({linha, e.texto(), 1});
        }
    }

    Jogo j_;
    RelatorioJogos& r_;
    std::mt19937& escolhas_;
    int atual_ = -1;
    // Visits per page in this game only, which is what the repetition limit is compared against.
    QHash<int, int> vistas_;
};

QString Pagina(int p)
{
    return QString::number(p);
}

QString Porcento(int parte, int todo)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(todo > 0 ? 100.0 * parte / todo : 0, 'f', 1) + QLatin1Char('%');
}

QString Lista(const QList<int>& paginas)
{
    QStringList s;
    for (int p : paginas)
        s << Pagina(p);
    return s.isEmpty() ? QStringLiteral("nenhuma") : s.join(u' ');
}

} // namespace

RelatorioJogos JogaAoAcaso(TextoLivro& texto, const QString& dirJogo, int jogos, uint32_t semente,
                           const std::function<bool(int)>& progresso)
{
    RelatorioJogos r;
    r.semente = semente;
    // The book is checked before any game, and its page list later yields the pages never reached.
    const Verificacao v = VerificaLivro(texto, dirJogo);
    if (v.saltosSemFim) {
        // Every click into them would run a thousand jumps only to end in an error report, and a
        // game would go on so until its click limit.
        r.recusa = QStringLiteral("o livro tem saltos aleatórios que nunca param: veja a verificação");
        return r;
    }

    MundoGravador mundo;
    mundo.DefineSemente(semente);
    // The choices come from a generator of their own, so the dice draw the same numbers
    // whatever the choices were.
    std::seed_seq sementeDasEscolhas{semente, 1u};
    std::mt19937 escolhas(sementeDasEscolhas);
    Ensaio ensaio;
    // The starting game is built and prepared once; each game works on its own copy of it.
    Jogo inicial(texto, mundo);
    inicial.MudaDirJogo(dirJogo);
    inicial.Ensaia(ensaio);
    for (int g = 0; g < jogos; ++g) {
        // The world is restarted before each game, and its `pausasMs` is added to the report after
        // the game.
        mundo.Recomeca();
        Partida(inicial, r, escolhas).Joga();
        r.pausasMs += mundo.pausasMs;
        ++r.jogos;
        // The callback gets the number of games played so far; returning false stops early, and
        // `r.jogos` then holds only the games actually played.
        if (progresso && !progresso(r.jogos))
            break;
    }
    for (const auto& [numero, pagina] : v.paginas)
        if (!r.alcancadas.count(numero))
            r.nunca << numero;
    return r;
}

QJsonObject RelatorioEmJson(const RelatorioJogos& r)
{
    QJsonArray alcancadas, nunca, erros;
    for (int p : r.alcancadas)
        alcancadas << p;
    for (int p : r.nunca)
        nunca << p;
    for (const RelatorioJogos::Erro& e : r.erros)
        erros << QJsonObject{{"linha", e.linha + 1}, {"texto", e.texto}};
    QJsonObject finais, lutas, testes;
    // The JSON keys are page numbers written as strings, since JSON object keys must be text.
    for (const auto& [p, vezes] : r.finais)
        finais[Pagina(p)] = vezes;
    for (const auto& [p, l] : r.lutas)
        lutas[Pagina(p)] = QJsonObject{{"lutas", l.lutas}, {"vitorias", l.vitorias}, {"forca_media", l.ForcaMedia()}};
    for (const auto& [p, saidas] : r.testes) {
        QJsonObject porDestino;
        for (const auto& [destino, vezes] : saidas)
            porDestino[Pagina(destino)] = vezes;
        testes[Pagina(p)] = porDestino;
    }
    return QJsonObject{{"jogos", r.jogos},       {"paginas_alcancadas", alcancadas},
                       {"paginas_nunca", nunca}, {"finais", finais},
                       {"erros", erros},         {"lutas", lutas},
                       {"testes", testes}};
}

QString RelatorioEmTexto(const RelatorioJogos& r)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QStringList t;
    // The heading keeps the seed, so a run can be repeated with the same games.
    t << QStringLiteral("%1 jogos ao acaso (semente %2)").arg(r.jogos).arg(r.semente);
    if (!r.recusa.isEmpty())
        t << QStringLiteral("Nenhum jogo: %1").arg(r.recusa);
    t << QStringLiteral("Páginas alcançadas (%1): %2")
             .arg(r.alcancadas.size())
             .arg(Lista(QList<int>(r.alcancadas.begin(), r.alcancadas.end())));
    t << QStringLiteral("Páginas nunca alcançadas (%1): %2").arg(r.nunca.size()).arg(Lista(r.nunca));
    t << QStringLiteral("Finais:");
    for (const auto& [p, vezes] : r.finais)
        t << QStringLiteral("  página %1: %2 jogos (%3)").arg(p).arg(vezes).arg(Porcento(vezes, r.jogos));
    // The line about stopped games appears only when some game hit a limit.
    if (r.paradosPorRepeticao + r.paradosPorCliques > 0)
        t << QStringLiteral("Jogos parados: %1 numa página vista %2 vezes, %3 depois de %4 cliques")
                 .arg(r.paradosPorRepeticao)
                 .arg(VisitasAteParar)
                 .arg(r.paradosPorCliques)
                 .arg(br.toString(CliquesAteParar));
    t << (r.erros.isEmpty() ? QStringLiteral("Erros: nenhum") : QStringLiteral("Erros:"));
    for (const RelatorioJogos::Erro& e : r.erros)
        t << QStringLiteral("  linha %1 (%2 vezes): %3").arg(e.linha + 1).arg(e.vezes).arg(e.texto);
    if (!r.lutas.empty())
        t << QStringLiteral("Lutas:");
    for (const auto& [p, l] : r.lutas)
        t << QStringLiteral("  página %1: %2 lutas, %3 vencidas (%4), força média no fim %5")
                 .arg(p)
                 .arg(l.lutas)
                 .arg(l.vitorias)
                 .arg(Porcento(l.vitorias, l.lutas))
                 .arg(br.toString(l.ForcaMedia(), 'f', 1));
    if (!r.testes.empty())
        t << QStringLiteral("Testes de dado:");
    for (const auto& [p, saidas] : r.testes) {
        int total = 0;
        // Shares are taken per source page: 6 games to page 10 and 2 to page 20 give 75,0% and
        // 25,0%.
        for (const auto& [destino, vezes] : saidas)
            total += vezes;
        QStringList partes;
        for (const auto& [destino, vezes] : saidas)
            partes << QStringLiteral("%1 → %2 (%3)").arg(destino).arg(vezes).arg(Porcento(vezes, total));
        t << QStringLiteral("  página %1: %2").arg(p).arg(partes.join(QStringLiteral(", ")));
    }
    // Guarded against zero games; 12000 ms over 4 games reads "3,0 s".
    if (r.jogos > 0)
        t << QStringLiteral("Pausas de animação: em média %1 s por jogo").arg(br.toString(r.pausasMs / 1000.0 / r.jogos, 'f', 1));
    // The text ends with a newline after its last line.
    return t.join(u'\n') + u'\n';
}
