// The game page 'Jogo' and the opening page 'Inicio': widgets that show the game's data
// and pass clicks on; they hold no game state of their own.
#pragma once
#include "motor/RitmoDados.h"
#include <QLabel>
#include <QWidget>
#include <array>

class BarraMedidor;
class Jogo;
class QComboBox;
class QPushButton;
class Navegador;

class AbaJogo : public QWidget {
    Q_OBJECT
public:
    AbaJogo(QWidget* pai, const QImage& figuraMuda);

    // Shows the game's data as it stands now.
    void Atualiza(const Jogo& jogo);
    // The in-page browser, created the first time a page asks for it.
    Navegador* AreaWeb();
    bool TemNavegador() const { return navegador_ != nullptr; }

    QLabel* Painel; // a drag surface
    QLabel* Telao;
    std::array<QPushButton*, 5> BotoesEscolha{};
    std::array<QLabel*, 5> LegendasEscolha{};
    QPushButton* Muda;
    QPushButton* btRec;
    QPushButton* btGrv;
    QPushButton* btVolta;  // also Backspace and Ctrl+Z while the page shows
    QPushButton* btAvanca; // also Ctrl+Shift+Z
    QPushButton* btSalvos; // the named games
    QComboBox* Dados;      // how the dice roll: "animados", "rápidos", "sem animação"
    QWidget* MolduraWeb;

signals:
    void escolha(int k);
    void muda();
    void grava();
    void recupera();
    void volta();
    void avanca();
    void salvos();
    void ritmoDados(RitmoDados ritmo);

private:
    QLabel *foto_, *rotuloPersonagem_, *rotuloPagina_, *legendaForca_, *legendaPoder_, *legendaSorte_, *rotuloNomeOgro_,
        *rotuloForcaOgro_, *rotuloAtaque_, *rotuloDefesa_, *dadoAt_, *dadoDf_;
    BarraMedidor *forca_, *poder_, *sorte_, *ogro_;
    Navegador* navegador_ = nullptr;
};

class AbaAbertura : public QWidget {
    Q_OBJECT
public:
    AbaAbertura(QWidget* pai, const QImage& distintivo);
    void Atualiza(const Jogo& jogo);

    QLabel* Aber; // a click starts the game; also a drag surface
    QLabel* Distintivo;

signals:
    void abre();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
};
