// A draw of the engine's (a number from 0 to N - 1) as a table for real six-sided dice: one die
// when N divides 6 or is below 6 (the faces above N rolled again), two dice read as a number from
// 1 to 36 up to 36, and in proportion beyond, where the chance is only near the engine's.
#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <utility>

struct TabelaDado {
    static constexpr int RolaDeNovo = -2;
    QString pedido; // "Role um dado", "Role dois dados"
    // Faces ("1–2", "5") and the page the draw leads to, -1 to stay, or `RolaDeNovo`; consecutive
    // faces that lead to the same place share a row. Empty when every draw stays.
    QList<std::pair<QString, int>> linhas;
    bool doisDados = false;
    bool aproximada = false;
};

// `destino(r)` is where draw r leads: a page, or -1 to stay.
TabelaDado TabelaDeSorteio(int n, const std::function<int(int r)>& destino);
// How two dice make a number from 1 to 36, said once in the rules.
extern const QString LeituraDeDoisDados;
