// The seam for tests and the play tool: records what the game asked of the world.
#include "motor/MundoGravador.h"
#include <random>

// Seeded from the machine, and with `usaRoteiro_` false, so until DefineSemente or DefineSorteios
// is called, each run draws differently.
MundoGravador::MundoGravador() : gerador_(std::random_device{}()) {}

void MundoGravador::DefineSorteios(std::vector<int> valores)
{
    // Starts from the list's first value and switches the draws to it.
    roteiro_ = std::move(valores);
    proximo_ = 0;
    usaRoteiro_ = true;
}

void MundoGravador::DefineSemente(uint32_t semente)
{
    // Switches back to the generator; the list is kept but no longer read.
    gerador_.Semeia(semente);
    usaRoteiro_ = false;
}

void MundoGravador::Recomeca()
{
    sons.clear();
    // Index 0 is unused so players 1 and 2 index directly; clearing here closes them without
    // recording a close in `sons`.
    tocando = QStringList{QString(), QString(), QString()};
    navegacoes.clear();
    paradasNavegador = 0;
    pausasMs = 0;
    pausas.clear();
    repinturas = 0;
    livrosRodados = 0;
    paradasHttp = 0;
    cursorVisivel = true;
    cursorEscondido = 0;
    abas.clear();
}

void MundoGravador::TocaArquivo(int jogador, const QString& nome, const QString&)
{
    sons.push_back({jogador, true, nome});
    tocando[jogador] = nome;
}

void MundoGravador::FechaJogador(int jogador)
{
    // Records the file the player held, empty when it held none.
    sons.push_back({jogador, false, tocando[jogador]});
    tocando[jogador].clear();
}

bool MundoGravador::Tocando(int jogador)
{
    // A sound counts as playing from its start until its player is closed.
    return !tocando[jogador].isEmpty();
}

void MundoGravador::NavegaWeb(const QString& endereco)
{
    navegacoes << endereco;
}

void MundoGravador::ParaNavegadores()
{
    ++paradasNavegador;
}

void MundoGravador::Repinta()
{
    ++repinturas;
}

void MundoGravador::Pausa(int ms)
{
    pausas.push_back(ms);
    pausasMs += ms;
}

void MundoGravador::MostraCursor(bool visivel)
{
    // Counts every hide, including one while already hidden.
    if (!visivel)
        ++cursorEscondido;
    cursorVisivel = visivel;
}

void MundoGravador::AbaPedida(Aba aba)
{
    abas.push_back(int(aba));
}

void MundoGravador::LivroVaiRodar()
{
    ++livrosRodados;
}

void MundoGravador::NavegadorDaPaginaAbre()
{
    ++paradasHttp;
}

int MundoGravador::Sorteia(int n)
{
    // Counted before the list is checked, so the numbers in the messages are this draw's 1-based
    // position.
    ++sorteios;
    if (!usaRoteiro_)
        return gerador_.Sorteia(n);
    if (proximo_ >= roteiro_.size())
        throw SorteiosEsgotados("a lista de sorteios acabou no sorteio " + std::to_string(sorteios) + " (de 0 a " +
                                std::to_string(n - 1) + ")");
    const int v = roteiro_[proximo_++];
    // With n 6, a listed 6 is rejected; the list has already moved past it.
    if (v < 0 || v >= n)
        throw SorteiosEsgotados("o sorteio " + std::to_string(sorteios) + " pede um numero de 0 a " + std::to_string(n - 1) +
                                ", mas a lista da " + std::to_string(v));
    return v;
}

uint64_t MundoGravador::LugarDosSorteios() const
{
    // In list mode the place is the index of the next value, so VoltaAosSorteios with it replays
    // the same values.
    return usaRoteiro_ ? proximo_ : gerador_.Lugar();
}

void MundoGravador::VoltaAosSorteios(uint64_t lugar)
{
    if (usaRoteiro_)
        proximo_ = size_t(lugar);
    else
        gerador_.VaiA(lugar);
}

uint32_t MundoGravador::SementeDosSorteios() const
{
    // Reports the generator's seed even when a list is in use; SemeiaSorteios reseeds without
    // leaving list mode, unlike DefineSemente.
    return gerador_.Semente();
}

void MundoGravador::SemeiaSorteios(uint32_t semente)
{
    gerador_.Semeia(semente);
}
