// Character, dice and combat tags.
#include "runtime/Jogo.h"

void Jogo::TagMedidor(int) {}
void Jogo::TagPrs() {}
void Jogo::TagPts() {}
void Jogo::TagStd() {}
void Jogo::TagVdd() {}
void Jogo::TagFaixaDado(QImage&) {}
void Jogo::TagDf() {}
void Jogo::TagDfs() {}
