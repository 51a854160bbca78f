// Fuzz target: any bytes from the chat server, cut into reads of a size the first byte picks,
// through the client's reader and every message code, in the chat.
#include "arquivos/Configuracao.h"
#include "chat/SalaChat.h"
#include "fuzz/Alvo.h"
#include "runtime/TextoLivro.h"
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// The messages of a stream read in pieces of `passo` bytes.
std::vector<MensagemServidor> Mensagens(QByteArrayView bytes, qsizetype passo)
{
    LeitorMensagens leitor;
    std::vector<MensagemServidor> saida;
    for (qsizetype i = 0; i < bytes.size(); i += passo)
        leitor.Acrescenta(bytes.sliced(i, std::min(passo, bytes.size() - i)), saida);
    leitor.Encerra(saida);
    return saida;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const QByteArrayView bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const qsizetype passo = tamanho > 0 ? 1 + dados[0] % 64 : 1;

    // However the stream is cut, the same messages come out.
    const std::vector<MensagemServidor> inteiras = Mensagens(bytes, std::max<qsizetype>(1, bytes.size()));
    const std::vector<MensagemServidor> cortadas = Mensagens(bytes, passo);
    if (inteiras.size() != cortadas.size())
        __builtin_trap();
    for (size_t i = 0; i < inteiras.size(); ++i)
        if (inteiras[i].codigo != cortadas[i].codigo || inteiras[i].dados != cortadas[i].dados)
            __builtin_trap();

    QTemporaryDir pasta; // books received are saved here
    Configuracao campos;
    campos.Nick = QStringLiteral("ana");
    QTextDocument documento;
    TextoLivro livro(&documento);
    SalaChat sala(campos, livro, pasta.path() + QLatin1Char('/'));
    sala.btConecMouseDown(); // in the chat, so "png" is answered (and dropped: no connection)
    for (qsizetype i = 0; i < bytes.size(); i += passo)
        sala.Recebe(bytes.sliced(i, std::min(passo, bytes.size() - i)));
    sala.EsvaziaLeitor();
    if (sala.Chat.size() > SalaChat::MaxLinhasChat || sala.LstPar.size() > SalaChat::MaxParticipantes)
        __builtin_trap();
    return 0;
}
