// Fuzz target: any bytes as a game's state sent back by a browser: as the sealed text (with a
// click, and with a screen picture's request), as the compressed bytes behind the seal (zstd's,
// or qCompress's from before), as the opened bytes, and as the game's data
// restored into a game that then presents a page, and carried on as a game of another version
// of the book.
#include "fuzz/LeitorAlvo.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "web/EstadoEmBytes.h"
#include "web/Partida.h"
#include "web/Selo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    Leitor& leitor = LeitorDeExemplo();
    const QByteArray bytes = Bytes(dados, tamanho);
    AbreSelo(QString::fromLatin1(bytes), ChaveFuzz);
    // Behind the seal, the opener of its compressed bytes, as if a key had leaked.
    Descomprime(bytes);
    leitor.Atende(Pedido{"POST",
                         QStringLiteral("exemplos/caverna/caverna"),
                         {{QStringLiteral("acao"), "escolha:1"}, {QStringLiteral("estado"), bytes}}});
    leitor.Atende(Pedido{"POST",
                         QStringLiteral("exemplos/caverna/caverna"),
                         {{QStringLiteral("tela"), bytes.left(22)}, {QStringLiteral("estado"), bytes}}});
    // Behind the seal: bytes only this server writes, read as if a key had leaked.
    if (const std::optional<EstadoWeb> e = LeEstado(bytes)) {
        // As a game of another version of the book, carried on into this one.
        EstadoWeb outra = *e;
        outra.local = QStringLiteral("exemplos/caverna/caverna");
        outra.impressao = "outra";
        leitor.Atende(Pedido{"POST",
                             outra.local,
                             {{QStringLiteral("acao"), "continua"},
                              {QStringLiteral("estado"), Sela(EscreveEstado(outra), ChaveFuzz).toLatin1()}}});
        QTextDocument documento;
        PoeLinhas(documento, {QStringLiteral("@000"), QStringLiteral("x"), QStringLiteral("/a :0"), QStringLiteral("@FIM")});
        TextoLivro texto(&documento);
        MundoWeb mundo;
        Jogo jogo(texto, mundo);
        if (DeBytes(e->agora, jogo, mundo)) {
            mundo.Comeca();
            try {
                jogo.MostraPagina();
                jogo.Escolhe(1);
            } catch (const ErroRelatado&) {
            }
        }
    }
    return 0;
}
