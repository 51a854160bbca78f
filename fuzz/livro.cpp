// Fuzz target: any bytes as a book, run and played through every kind of click.
#include "fuzz/Alvo.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include <QDir>
#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    QTextDocument documento;
    PoeLinhas(documento, DivideLinhas(DeWindows1252(QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho)))));
    TextoLivro texto(&documento);
    MundoGravador mundo;
    mundo.DefineSemente(uint32_t(tamanho));
    Jogo jogo(texto, mundo);
    jogo.MudaDirJogo(QDir::tempPath() + QStringLiteral("/quelar-fuzz-inexistente/"));
    const std::function<void()> acoes[] = {
        [&] { jogo.RodaLivro(); },       [&] { jogo.ComecaJogo(); }, [&] { jogo.Escolhe(1); },
        [&] { jogo.Escolhe(2); },        [&] { jogo.Escolhe(3); },   [&] { jogo.Escolhe(4); },
        [&] { jogo.TrocaPersonagem(); }, [&] { jogo.Escolhe(1); },   [&] { jogo.MostraPaginaDaLinha(int(tamanho % 64)); },
        [&] { jogo.VoltaAoEditor(); },
    };
    for (const auto& acao : acoes) {
        try {
            acao();
        } catch (const ErroRelatado&) {
            // reported to the user; the next click goes on
        }
    }
    return 0;
}
