// The game page 'Jogo' and the opening page 'Inicio': widgets that show the game's data
// and pass clicks on; they hold no game state of their own.
#pragma once
#include <QLabel>
#include <QWidget>
#include <array>

class BarraMedidor;
class Jogo;
class QPushButton;
class Navegador;

class PaginaJogo : public QWidget {
    Q_OBJECT
public:
    PaginaJogo(QWidget* pai, const QImage& figuraMuda);

    // Shows the game's data as it stands now.
    void Atualiza(const Jogo& jogo);
    // The in-page browser, created the first time a page asks for it.
    Navegador* Web1();
    bool TemWeb1() const { return web1_ != nullptr; }

    QLabel* Painel;   // a drag surface
    QLabel* Telao;
    std::array<QPushButton*, 5> Ac{};
    std::array<QLabel*, 5> Acao{};
    QPushButton* Muda;
    QPushButton* btRec;
    QPushButton* btGrv;
    QWidget* Wb1;

signals:
    void escolha(int k);
    void muda();
    void grava();
    void recupera();

private:
    QLabel *Foto, *LabPer, *LabPag, *Lb2, *Lb3, *Lb4, *LbnOgro, *LbfOgro, *LabAt, *LabDf, *DadoAt, *DadoDf;
    BarraMedidor *Forca, *Poder, *Sorte, *Ogro;
    Navegador* web1_ = nullptr;
};

class PaginaInicio : public QWidget {
    Q_OBJECT
public:
    PaginaInicio(QWidget* pai, const QImage& distintivo);
    void Atualiza(const Jogo& jogo);

    QLabel* Aber; // a click starts the game; also a drag surface
    QLabel* Image2;

signals:
    void abre();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
};
