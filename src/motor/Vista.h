// The panel and page controls a reader sees, as plain values: the titles and labels, the gauges,
// which dice show, the choices, the switch button, the badge's place and the in-page
// browser's. The engine fills it; the desktop's game page and the web reader show it.
#pragma once
#include "motor/EstadoJogo.h"
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

// A font as the books set it: name, size in points, colour value, bold, italic.
struct Fonte {
    QString nome;
    int pontos = 8;
    uint32_t cor = 0;
    bool negrito = false;
    bool italico = false;

    // Pixel height at the screen's 96 pixels per inch.
    int AlturaPixels() const;
    QFont ParaQFont() const;
    bool operator==(const Fonte&) const = default;
};

struct Rotulo {
    QString texto;
    bool visivel = true;
    uint32_t cor = 0;
    bool operator==(const Rotulo&) const = default;
};

// A choice button `BotoesEscolha`k with its label `LegendasEscolha`k.
struct Escolha {
    QString legenda;
    bool visivel = false;
    Fonte fonte;
    bool operator==(const Escolha&) const = default;
};

struct Vista {
    Rotulo Titulo;              // the main page's title line, where the game's messages go
    Rotulo Pagina;              // "Página: N"
    Rotulo Personagem;          // the character's name
    Rotulo Defesa, Ataque;      // the captions of the defence and attack dice
    Rotulo NomeOgro, ForcaOgro; // the opponent's name and its gauge's caption
    Rotulo LegendaForca, LegendaPoder, LegendaSorte;
    Medidor Forca, Poder, Sorte, Ogro;
    bool DadoAtVisivel = false, DadoDfVisivel = true;
    std::array<Escolha, 5> Escolhas; // 1 to 4
    bool MudaHabilitado = true;
    QPoint Distintivo{5, 385}; // the opening page's badge
    int TopoWeb = 1000;        // 0 shown over the text area, 1000 out of sight
    QRect AreaWeb{0, 0, 640, 345};
    bool operator==(const Vista&) const = default;
};
