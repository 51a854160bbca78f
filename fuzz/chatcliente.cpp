// Fuzz target: any bytes from the chat server, cut into pieces with pauses between them (see
// Alvo.h), through the client's reader and every message code, in the chat. With envelopes
// (mode bit 1) the pauses change nothing; without them a pause may end a message early (and
// say so once its tail is dropped), never make one up.
#include "arquivos/Configuracao.h"
#include "chat/SalaChat.h"
#include "fuzz/Alvo.h"
#include "motor/TextoLivro.h"
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

std::vector<MensagemServidor> Mensagens(const std::vector<Pedaco>& pedacos, bool envelopes, int silencioMs)
{
    LeitorMensagens leitor;
    if (envelopes)
        leitor.EsperaEnvelopes();
    std::vector<MensagemServidor> saida;
    for (const Pedaco& p : pedacos) {
        leitor.Acrescenta(p.bytes, saida);
        if (p.pausaMs >= silencioMs)
            leitor.Silencio(saida);
    }
    leitor.Encerra(saida);
    return saida;
}

bool Iguais(const std::vector<MensagemServidor>& a, const std::vector<MensagemServidor>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.codigo == y.codigo && x.dados == y.dados; });
}

// Each message read with pauses is one read without them, in order, whole or cut short; a
// notice of a cut names the message just before it, once.
bool SoCortes(const std::vector<MensagemServidor>& cortadas, const std::vector<MensagemServidor>& inteiras)
{
    size_t j = 0;
    const MensagemServidor* anterior = nullptr;
    for (const MensagemServidor& m : cortadas) {
        if (m.cortada) {
            if (!anterior || anterior->codigo != m.codigo || anterior->dados != m.dados)
                return false;
            anterior = nullptr;
            continue;
        }
        while (j < inteiras.size() && !(inteiras[j].codigo == m.codigo && inteiras[j].dados.startsWith(m.dados)))
            ++j;
        if (j++ == inteiras.size())
            return false;
        anterior = &m;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const EntradaComPausas entrada = LeEntrada(dados, tamanho);
    const bool envelopes = entrada.modo & 1;
    // With envelopes the stream follows the server's confirmation.
    const QByteArray fluxo = (envelopes ? MontaMensagem(ConfirmaEnvelopes, {}) : QByteArray()) + entrada.fluxo.toByteArray();
    const std::vector<Pedaco> pedacos = Pedacos(entrada.controles, fluxo);

    QTemporaryDir pasta; // books received are saved here
    Configuracao campos;
    campos.Nick = QStringLiteral("ana");
    QTextDocument documento;
    TextoLivro livro(&documento);
    SalaChat sala(campos, livro, pasta.path() + QLatin1Char('/'));

    const std::vector<MensagemServidor> inteiras = Mensagens({{fluxo, 0}}, envelopes, sala.SilencioMs);
    const std::vector<MensagemServidor> cortadas = Mensagens(pedacos, envelopes, sala.SilencioMs);
    if (fluxo.size() < LeitorMensagens::LimiteMensagem &&
        !(envelopes ? Iguais(cortadas, inteiras) : SoCortes(cortadas, inteiras)))
        __builtin_trap();
    // Read whole, nothing is cut.
    if (std::any_of(inteiras.begin(), inteiras.end(), [](const MensagemServidor& m) { return m.cortada; }))
        __builtin_trap();

    sala.AlternaConexao(); // in the chat, as a reader of every message code (no connection: "png" is not answered)
    for (const Pedaco& p : pedacos) {
        sala.Recebe(p.bytes);
        if (p.pausaMs >= sala.SilencioMs)
            sala.EsvaziaLeitor(); // what the quiet timer does after such a pause
    }
    sala.EsvaziaLeitor();
    if (sala.Chat.size() > SalaChat::MaxLinhasChat || sala.LstPar.size() > SalaChat::MaxParticipantes)
        __builtin_trap();
    return 0;
}
