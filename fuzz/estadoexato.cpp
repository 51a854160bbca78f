// Fuzz target: any bytes as a named game's exact state, whole (head and checks) and as its
// fields alone, put back over a game of a small book, which then plays on.
#include "fuzz/Alvo.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    QTextDocument documento;
    // The saved inputs were written by `quelar-roteiro LIVRO --semente 1 rodar abrir salva:x`
    // over a file of these lines.
    PoeLinhas(documento, {QStringLiteral("@000"), QStringLiteral("x"), QStringLiteral("/Ir :1"), QStringLiteral("@001"),
                          QStringLiteral("<frc-1>y"), QStringLiteral("@FIM")});
    TextoLivro texto(&documento);
    MundoGravador mundo;
    mundo.DefineSemente(1);
    Jogo jogo(texto, mundo);
    try {
        jogo.RodaLivro();
        jogo.ComecaJogo();
        const QByteArray salvo = jogo.JogoSalvoNoLugar();
        if (!jogo.RepoeEstadoExato(bytes, salvo))
            jogo.RepoeCamposExatos(bytes);
        jogo.Escolhe(1);
        jogo.TrocaPersonagem();
        jogo.Volta();
    } catch (const ErroRelatado&) {
    }
    return 0;
}
