// The single record of the running game, and the gauges that hold the live values.
#pragma once
#include "motor/Alinhamento.h"
#include <QString>
#include <array>
#include <cstdint>

// Arrays below are indexed as the books count (1 to 4, 1 to 8, 1 to 20); index 0 is unused.

struct FichaPers {
    int ForcaAtual = 0, ForcaMax = 0, PoderAtual = 0, PoderMax = 0;
    int SorteAtual = 0, SorteMax = 0, LinhaSalva = 0, PaginaSalva = 0;

    static constexpr int NumCampos = 8;
    int& Campo(int i); // 0 to 7, in the order above (the saved game's order)
    int Campo(int i) const { return const_cast<FichaPers*>(this)->Campo(i); }
    bool operator==(const FichaPers&) const = default;
};

struct NumerosAcao {
    int Num1 = 0, Num2 = 0, Num3 = 0;
    bool operator==(const NumerosAcao&) const = default;
};

// A fight with one die (the defence die tells both sides' rolls) or with two.
enum TipoLuta : uint8_t { UmDado = 1, DoisDados = 2 };
// What a die's face means in a fight: the other side strikes back, the roller hits, or it is parried.
enum FaceDado : uint8_t { FaceRevida = 0, FaceAcerta = 1, FaceDefende = 2 };

// Codes a choice carries instead of a page number.
enum CodigoAcao : int { LutaAnonima = -1, TesteDeDado = -2, LutaNumerada = -3 };

struct EstadoJogo {
    EstadoJogo();

    // Book cursor
    QString LinhaAtual;
    int PosLinha = 0; // 1-based
    int Pagina = 0;
    int LinhaBusca = 0;
    int LinhaPaginas = 0;
    int LinhaVarre = 0;

    // Layout
    int MargemEsq = 10;
    int MargemSup = 10;
    Alinhamento Alinha = Alinhamento::Esquerda;
    int Entrelinha = 0;
    int CanetaX = 0, CanetaY = 0;
    int DeslocWeb = 0;
    QString EndWeb;
    QString ExtWeb = QStringLiteral("html");

    // Choices
    std::array<int, 5> DestAcao{};
    std::array<NumerosAcao, 5> NumAcao{};
    NumerosAcao NumAtivo;

    // Dice and combat: the numbers below are kept in saved states as they are.
    uint8_t ModoLuta = UmDado; // a TipoLuta
    uint8_t VezOgro = 0;
    uint8_t DadoRola = 0;
    uint8_t FaceAt = 0; // a FaceDado
    uint8_t FaceDf = 0;
    uint8_t Giros = 0;
    uint16_t Pausa = 0;
    std::array<uint8_t, 21> ForcaOgro{};
    int Dano = 1;
    uint8_t SorteAjuda = 0;
    uint8_t PoderAjuda = 0;
    uint8_t OgroNumerado = 0;
    char ModoMorte = '=';
    std::array<QString, 9> PalavrasLuta;
    std::array<QString, 5> SonsLuta;

    // Characters
    uint8_t PersAtual = 1;
    std::array<FichaPers, 9> Pers{};
    std::array<QString, 9> NomesPers;

    // Every field is in the list of motor/Fita.h, which writes and reads the record.
    bool operator==(const EstadoJogo&) const = default;
};

// The library server's host in the default base address of in-page web pages.
inline const QString EndWebPadrao = QStringLiteral("www.quelar.com.br/vorpek/avn/");

// A horizontal gauge: current value kept within 0 and the maximum.
struct Medidor {
    int valor = 0;
    int maximo = 100;
    int largura = 0;
    bool visivel = true;
    uint32_t corFrente = 0x00FF00; // lime
    uint32_t corFundo = 0x804000;

    void DefineValor(int v);
    // A negative maximum is refused with an error; a lower one pulls the value down.
    void DefineMaximo(int m);
    // Seven pixels for each point of the maximum.
    void LarguraPeloMaximo();
    bool operator==(const Medidor&) const = default;
};
