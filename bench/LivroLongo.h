// A long book for the benchmarks: 1,000 pages of 25 lines each.
#pragma once
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>

inline constexpr int Paginas = 1000;

// Roughly 60 characters of prose, varied by page and line so no two lines are alike.
inline QString LinhaDeTexto(int pagina, int linha)
{
    return QStringLiteral("Na página %1, linha %2, o herói caminha pela estrada escura e fria.").arg(pagina).arg(linha);
}

// 1,000 pages of 25 lines each: marker, 19 text lines, a blank, three choices, a blank.
inline QStringList LivroLongo()
{
    QStringList linhas{QStringLiteral("/@<bkg=000000><nrv=0,0>"), QStringLiteral("/*<aln=esquerda><ndf=arial><sze=14>"),
                       QStringLiteral("/*<ink=000000><bkg=C0C0C0><cls=>")};
    for (int p = 0; p < Paginas; ++p) {
        linhas << QStringLiteral("@%1").arg(p, 3, 10, QLatin1Char('0'));
        for (int l = 0; l < 19; ++l)
            linhas << LinhaDeTexto(p, l);
        linhas << QString();
        linhas << QStringLiteral("/Seguir em frente :%1").arg((p + 1) % Paginas);
        linhas << QStringLiteral("/Voltar atrás :%1").arg(std::max(p - 1, 0));
        linhas << QStringLiteral("/Recomeçar :0");
        linhas << QString();
    }
    linhas << QStringLiteral("@FIM");
    return linhas;
}

// The long book in a document of its own, as the editor holds a book, for the engine's readers.
struct LivroLongoNumDocumento {
    QTextDocument documento;
    TextoLivro texto{&documento};
    LivroLongoNumDocumento() { PoeLinhas(documento, LivroLongo()); }
};
