// Dice and fights: rolling the three-faced dice, fight exchanges and dice tests.
#include "runtime/Jogo.h"

void Jogo::MostraDados()
{
    DadoDf = MatDadDf.copy(48 * Estado.FaceDf, 0, 48, 35);
    DadoAt = MatDadAt.copy(48 * Estado.FaceAt, 0, 48, 35);
    mundo.Repinta();
}

void Jogo::PausaPasso() {}
void Jogo::RolaDado() {}
int Jogo::ContaGiros(int, int) { return 0; }
void Jogo::Luta() {}
void Jogo::TesteDado() {}
