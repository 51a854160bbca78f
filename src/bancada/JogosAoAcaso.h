// The random play-tester: whole games played through the real engine, choosing at random
// among the visible choices, with the dice drawn from a seeded generator.
#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

class TextoLivro;

// A game stops at an end of the book, at the player's death (força 0), on a page seen this
// many times in that game, or after this many clicks.
inline constexpr int VisitasAteParar = 50;
inline constexpr int CliquesAteParar = 10000;

struct RelatorioJogos {
    struct Luta {
        int lutas = 0; // fights decided: won, or lost by the player's death
        int vitorias = 0;
        double somaForca = 0; // força left at each fight's end (0 when lost)
        double ForcaMedia() const { return lutas > 0 ? somaForca / lutas : 0; }
    };
    struct Erro {
        int linha = 0; // from 0
        QString texto;
        int vezes = 0;
    };

    int jogos = 0;
    uint32_t semente = 0;
    std::set<int> alcancadas;
    QList<int> nunca;                         // pages of the book never presented
    std::map<int, int> finais;                // page where games ended -> games
    QList<Erro> erros;                        // each error report once, in the order first met
    std::map<int, Luta> lutas;                // by fight page
    std::map<int, std::map<int, int>> testes; // test page -> page presented -> times
    int paradosPorRepeticao = 0, paradosPorCliques = 0;
    long long pausasMs = 0; // all games' pauses together
    QString recusa;         // why no game was played, if none was
};

// Plays `jogos` games of the book in `dirJogo` (ending in a separator); the same seed gives
// the same report. `progresso`, when given, hears of every finished game and may stop the run
// by answering false.
RelatorioJogos JogaAoAcaso(TextoLivro& texto, const QString& dirJogo, int jogos, uint32_t semente,
                           const std::function<bool(int)>& progresso = {});

// The report as one JSON object: "jogos", "paginas_alcancadas", "paginas_nunca", "finais",
// "erros" (each "linha" from 1 and "texto"), "lutas" (each "lutas", "vitorias", "forca_media")
// and "testes"; pages are decimal strings where they are keys.
QJsonObject RelatorioEmJson(const RelatorioJogos& r);
// The same report for people, in Portuguese.
QString RelatorioEmTexto(const RelatorioJogos& r);
