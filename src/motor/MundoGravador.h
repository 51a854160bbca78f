// The seam for tests and the play tool: records what the game asked of the world.
#pragma once
#include "motor/GeradorContado.h"
#include "motor/Mundo.h"
#include <QStringList>
#include <stdexcept>
#include <vector>

// Raised when a scripted draw is missing or out of range: the script cannot go on.
class SorteiosEsgotados : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MundoGravador : public Mundo {
public:
    struct ChamadaSom {
        int jogador;    // 1 `Toca`, 2 `Toca2`
        bool toca;      // true play, false close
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

    // Every call is recorded below; nothing plays or shows.
    void TocaArquivo(int jogador, const QString& nome, const QString& caminho) override;
    void FechaJogador(int jogador) override;
    bool Tocando(int jogador) override;
    void NavegaWeb(const QString& endereco) override;
    void ParaNavegadores() override;
    // Repaints are counted and pauses added up, never waited.
    void Repinta() override;
    void Pausa(int ms) override;
    void MostraCursor(bool visivel) override;
    void MostraAba(int indice) override;
    void AbortaDownload() override;
    void ParaHttpLivro() override;
    int Sorteia(int n) override;
    // The place in the list, or in the seeded generator.
    uint64_t LugarDosSorteios() const override;
    void VoltaAosSorteios(uint64_t lugar) override;

    std::vector<ChamadaSom> sons;
    QStringList tocando{QString(), QString(), QString()}; // by player; empty when closed
    QStringList navegacoes;
    int paradasNavegador = 0;
    long long pausasMs = 0;
    std::vector<int> pausas; // every pause asked for, in order
    int repinturas = 0;
    int sorteios = 0;
    int abortos = 0;
    int paradasHttp = 0;
    bool cursorVisivel = true;
    int cursorEscondido = 0; // how many times the pointer was hidden
    std::vector<int> abas;

private:
    std::vector<int> roteiro_;
    size_t proximo_ = 0;
    bool usaRoteiro_ = false;
    GeradorContado gerador_;
};
