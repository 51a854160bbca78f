// How the dice roll on screen: the reader's choice, not the book's. The draws, the faces and
// the results are the same for the three; only the waiting changes.
#pragma once
#include <QString>
#include <array>
#include <optional>

enum class RitmoDados { Animados, Rapidos, SemAnimacao };

// The names the settings offer and keep, in the order of `RitmoDados`.
inline const std::array<QString, 3> NomesRitmoDados = {QStringLiteral("animados"), QStringLiteral("rápidos"),
                                                       QStringLiteral("sem animação")};

inline QString NomeDoRitmo(RitmoDados ritmo)
{
    return NomesRitmoDados[size_t(ritmo)];
}

// The pace a name stands for; nothing for any other text.
inline std::optional<RitmoDados> RitmoDoNome(const QString& nome)
{
    for (size_t i = 0; i < NomesRitmoDados.size(); ++i)
        if (NomesRitmoDados[i] == nome)
            return RitmoDados(i);
    return std::nullopt;
}
