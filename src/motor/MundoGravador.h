// The seam for tests and the play tool: records what the game asked of the world, and, once
// attached to the game, what it told its observers.
#pragma once
#include "motor/GeradorContado.h"
#include "motor/Mundo.h"
#include "motor/ObservadorDoJogo.h"
#include <QStringList>
#include <stdexcept>
#include <vector>

// Raised when a scripted draw is missing or out of range: the script cannot go on.
class SorteiosEsgotados : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MundoGravador : public Mundo, public ObservadorDoJogo {
public:
    struct ChamadaSom {
        int jogador;     // 1 `Toca`, 2 `Toca2`
        bool toca;       // true play, false close
        QString arquivo; // name as given; for a close, the file the player held
    };

    MundoGravador();
    // Draws answered from this list, in order.
    void DefineSorteios(std::vector<int> valores);
    // Draws from a seeded generator.
    void DefineSemente(uint32_t semente);
    // Forgets what was recorded and closes both players, keeping the draws where they are:
    // the next game starts from a quiet world.
    void Recomeca();

    // Every call is recorded beside it; nothing plays, shows or waits.
    void TocaArquivo(int jogador, const QString& nome, const QString& caminho) override;
    void FechaJogador(int jogador) override;
    bool Tocando(int jogador) override;
    std::vector<ChamadaSom> sons;
    QStringList tocando{QString(), QString(), QString()}; // by player; empty when closed

    void NavegaWeb(const QString& endereco) override;
    void ParaNavegadores() override;
    QStringList navegacoes;
    int paradasNavegador = 0;

    void Repinta() override;
    void Pausa(int ms) override;
    int repinturas = 0;
    long long pausasMs = 0;
    std::vector<int> pausas; // every pause asked for, in order

    void MostraCursor(bool visivel) override;
    bool cursorVisivel = true;
    int cursorEscondido = 0; // how many times the pointer was hidden
    void AbaPedida(Aba aba) override;
    std::vector<int> abas;
    void LivroVaiRodar() override;
    int livrosRodados = 0;
    void NavegadorDaPaginaAbre() override;
    int paradasHttp = 0;

    int Sorteia(int n) override;
    int sorteios = 0;
    // The place in the list, or in the seeded generator.
    uint64_t LugarDosSorteios() const override;
    void VoltaAosSorteios(uint64_t lugar) override;
    uint32_t SementeDosSorteios() const override;
    void SemeiaSorteios(uint32_t semente) override;

private:
    std::vector<int> roteiro_;
    size_t proximo_ = 0;
    bool usaRoteiro_ = false;
    GeradorContado gerador_;
};
