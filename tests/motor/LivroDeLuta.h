// A one-page fight book: choice 1 fights an unnamed opponent, choice 2 numbered opponent 1 of
// strength 3, choice 3 is a dice test. Shared by the engine's fight tests and the play tool's.
#pragma once
#include <QStringList>

inline QStringList LivroDeLuta(const QString& cabecalho, const QString& marcador = QStringLiteral("@000"))
{
    return {cabecalho,
            marcador,
            "Lute!",
            "%Lutar :10",
            "%Ogro :10,1,3",
            "?Teste :40,41,42",
            "",
            "@010",
            "Venceu.",
            "/Volta :0",
            "",
            "@040",
            "@041",
            "@042",
            "@950",
            "Morreu o medico.",
            "@999",
            "Morreu.",
            "@FIM"};
}
