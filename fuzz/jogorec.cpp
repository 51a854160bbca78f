// Fuzz target: any bytes as a saved game "jogo.rec", restored, and as a named game, listed and opened.
#include "fuzz/Alvo.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    // The folder is kept across inputs, so the Truncate below is what clears the previous input's
    // bytes.
    static QTemporaryDir pasta;
    QDir(pasta.path()).mkpath(QStringLiteral("salvos"));
    // The same bytes go in twice: as the saved game jogo.rec and as the named game "x" under
    // salvos, whose folder must exist first or the open fails.
    for (const QString& nome : {QStringLiteral("jogo.rec"), QStringLiteral("salvos/x.rec")}) {
        QFile rec(pasta.filePath(nome));
        rec.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Each QFile closes as its iteration ends, so the bytes are on disk before the game reads
        // them.
        rec.write(reinterpret_cast<const char*>(dados), qint64(tamanho));
    }
    QTextDocument documento;
    PoeLinhas(documento, {QStringLiteral("@000"), QStringLiteral("x"), QStringLiteral("@FIM")});
    TextoLivro texto(&documento);
    MundoGravador mundo;
    Jogo jogo(texto, mundo);
    jogo.MudaDirJogo(pasta.path() + QLatin1Char('/'));
    try {
        jogo.CarregaJogoGravado();
        jogo.TrocaPersonagem();
    } catch (const ErroRelatado&) {
    }
    // A separate try means a refused jogo.rec still leaves the named game listed and opened.
    try {
        jogo.Salvos();
        jogo.AbreSalvo(QStringLiteral("x"));
        jogo.Volta();
    } catch (const ErroRelatado&) {
    }
    return 0;
}
