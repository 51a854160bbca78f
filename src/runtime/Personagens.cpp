// The eight characters on the panel, the switch between them and the saved game.
#include "runtime/Jogo.h"
#include <QPainter>

void Jogo::MostraPers()
{
    const int c = Estado.PersAtual;
    LabPer.texto = Estado.NomesPers[c];
    Foto = Galeria.copy(37 * (c - 1), 0, 37, 46);
    const FichaPers& ficha = Estado.Pers[c];
    for (int i = 0; i < 3; ++i) {
        Medidor& m = MedidorDe(i);
        m.largura = 7 * ficha.Campo(2 * i + 1);
        m.maximo = std::max(0, ficha.Campo(2 * i + 1));
        m.DefineValor(ficha.Campo(2 * i));
    }
    AtualizaVariaveis();
}

void Jogo::MudaClick() {}
void Jogo::btGrvClick() {}
void Jogo::btRecClick() {}
