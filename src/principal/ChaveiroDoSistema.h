// The desktop's keyring through QtKeychain (the secret service on Linux): the program's own
// Chaveiro. Tests use their own, so they never touch a person's keyring.
#pragma once
#include "arquivos/Chaveiro.h"

class ChaveiroDoSistema : public Chaveiro {
public:
    Leitura LeSenha() override;
    Resultado Grava(const QString& senha) override;
    QString Erro() const override { return erro_; }

private:
    QString erro_;
};
