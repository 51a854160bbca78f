// A book's opening and header lines run for a rehearsal (the checker, the editor's page beside
// the text): as the run button runs them, but a line whose tag fails ends there, is told, and the
// next one goes on, so everything after a bad line is still seen.
#pragma once
#include <functional>

class ErroRelatado;
class Jogo;

void EnsaiaInicio(Jogo& jogo, const std::function<void(int linha, const ErroRelatado& erro)>& falha = {});
