// The single record of the running game, and the gauges that hold the live values.
#include "motor/EstadoJogo.h"
#include "motor/Erro.h"
#include "motor/Numeros.h"
#include <algorithm>

int& FichaPers::Campo(int i)
{
    // Field pointers in the saved game's order map index i to its field, so callers keep i within
    // 0 to 7.
    static constexpr int FichaPers::*campos[NumCampos] = {&FichaPers::ForcaAtual, &FichaPers::ForcaMax,   &FichaPers::PoderAtual,
                                                          &FichaPers::PoderMax,   &FichaPers::SorteAtual, &FichaPers::SorteMax,
                                                          &FichaPers::LinhaSalva, &FichaPers::PaginaSalva};
    return this->*campos[i];
}

EstadoJogo::EstadoJogo()
{
    EndWeb = EndWebPadrao;
    ForcaOgro.fill(255);
    PalavrasLuta = {QString(), "Revidou", "Revidei", "Bati", "Apanhei", "Defendeu", "Defendi", ">>>", "<<<"};
    SonsLuta = {QString(), "morre.wav", "morro.wav", "defende.wav", "defendo.wav"};
    NomesPers = {QString(),
                 "O Executivo",
                 "A Bruxa",
                 "O Mago",
                 "O Guerreiro",
                 QStringLiteral("O Médico"),
                 "O Louco",
                 QStringLiteral("O Bárbaro"),
                 QStringLiteral("O Robô")};
    // Row c - 1 holds character c's six starting values in Campo order; LinhaSalva, PaginaSalva
    // and Pers[0] stay 0. For example, character 1 starts with ForcaAtual 6 and ForcaMax 7.
    const int iniciais[8][6] = {{6, 7, 2, 3, 9, 10}, {4, 5, 7, 8, 3, 4}, {5, 6, 7, 10, 6, 8}, {9, 10, 4, 5, 8, 10},
                                {6, 7, 3, 4, 7, 8},  {5, 8, 5, 7, 2, 2}, {8, 10, 4, 5, 3, 4}, {5, 9, 1, 1, 9, 10}};
    for (int c = 1; c <= 8; ++c)
        for (int i = 0; i < 6; ++i)
            Pers[c].Campo(i) = iniciais[c - 1][i];
}

void Medidor::DefineValor(int v)
{
    // With maximo 100, DefineValor(150) stores 100 and DefineValor(-5) stores 0.
    valor = std::clamp(v, 0, maximo);
}

void Medidor::LarguraPeloMaximo()
{
    // The product is taken in 64 bits, so seven times a large maximum cannot overflow int before
    // Satura gets it.
    largura = Satura(7 * int64_t(maximo)); // a book may set any maximum
}

void Medidor::DefineMaximo(int m)
{
    // Checked before anything changes, so a refused maximum leaves the gauge as it was.
    if (m < 0)
        throw ErroRelatado(QStringLiteral("Property value out of range"));
    maximo = m;
    // With valor 80, DefineMaximo(50) leaves valor 50.
    valor = std::min(valor, maximo);
}
