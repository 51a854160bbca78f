// A keyring of the test's own, present, absent or failing, in place of the desktop's, which a
// test never touches.
#pragma once
#include "arquivos/Chaveiro.h"
#include <QByteArray>

class ChaveiroDeTeste : public Chaveiro {
public:
    explicit ChaveiroDeTeste(Resultado modo) : modo(modo) {}
    Leitura LeSenha() override
    {
        ++leituras;
        return {modo, modo == Resultado::Feito ? guardada : QString()};
    }
    Resultado Grava(const QString& senha) override
    {
        ++gravacoes;
        if (modo == Resultado::Feito)
            guardada = senha;
        return modo;
    }
    QString Erro() const override { return modo == Resultado::Falhou ? QStringLiteral("chaveiro travado") : QString(); }

    Resultado modo;
    QString guardada;
    int leituras = 0, gravacoes = 0;
};

// The settings file of before: six lines, the password in clear.
inline const QByteArray ArquivoAntigo = "srv/\r\n\r\n80\r\nnick\r\nana\r\nsegredo\r\n";
