// Fuzz target: any bytes from a client that entered the room, cut into pieces with pauses
// between them (see Alvo.h), to the chat server on loopback, with another participant in the
// room to take what is relayed; and the frame splitter alone. With envelopes (mode bit 1) the
// pauses change no frame; without them a pause may end a frame early, never make one up.
#include "arquivos/Configuracao.h"
#include "chat/Protocolo.h"
#include "chat/SalaChat.h"
#include "chat/servidor/ServidorChat.h"
#include "fuzz/Alvo.h"
#include "motor/TextoLivro.h"
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// The server's quiet time: a pause at least this long ends the frame in progress.
const int Quieto = ServidorChat::Limites{}.quietoMs;

// The frames cut from the pieces, as the server cuts them; false when one grew too large.
bool Quadros(const std::vector<Pedaco>& pedacos, std::vector<QByteArray>& saida)
{
    DivisorQuadros divisor;
    divisor.AceitaEnvelopes();
    for (const Pedaco& p : pedacos) {
        if (!divisor.Acrescenta(p.bytes, saida))
            return false;
        if (p.pausaMs >= Quieto)
            divisor.Silencio(saida);
    }
    divisor.Encerra(saida);
    return true;
}

// Each frame cut with pauses is one cut without them, in order, whole or cut short.
bool SoCortes(const std::vector<QByteArray>& cortados, const std::vector<QByteArray>& inteiros)
{
    size_t j = 0;
    for (const QByteArray& q : cortados) {
        while (j < inteiros.size() && !inteiros[j].startsWith(q))
            ++j;
        if (j++ == inteiros.size())
            return false;
    }
    return true;
}

// Runs the event loop until `pronto` holds, for two seconds at most.
template <typename F>
void Ate(F pronto)
{
    QDeadlineTimer prazo(2000);
    while (!pronto() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

ServidorChat::Limites LimitesDoAlvo()
{
    ServidorChat::Limites l;
    l.quietoMs = 0; // the fake clock: a turn of the event loop is a long pause
    return l;
}

// The server and a participant that stays in the room across inputs.
struct Sala {
    ServidorChat servidor{LimitesDoAlvo()};
    QTemporaryDir pasta;
    Configuracao campos;
    QTextDocument documento;
    TextoLivro livro{&documento};
    SalaChat ouvinte{campos, livro, pasta.path() + QLatin1Char('/')};

    Sala()
    {
        servidor.Escuta(QHostAddress::LocalHost, 0);
        campos.Nick = QStringLiteral("ouvinte");
        ouvinte.Host = QStringLiteral("127.0.0.1");
        ouvinte.Porta = servidor.Porta();
        ouvinte.AbreOficina();
        ouvinte.AlternaConexao();
        Ate([this] { return !ouvinte.LstPar.empty(); });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const EntradaComPausas entrada = LeEntrada(dados, tamanho);
    const bool envelopes = entrada.modo & 1;
    // With envelopes the stream follows the client's answer to the offer.
    const QByteArray inicio = envelopes ? "w2#|AAAAAAAA|" + QByteArray(OfertaEnvelopes) + ":" + Envelope("w2#fuzz|AAAAAAAA|slc:")
                                        : QByteArray("w2#fuzz|AAAAAAAA|slc:");
    const QByteArray fluxo = inicio + entrada.fluxo.toByteArray();
    const std::vector<Pedaco> pedacos = Pedacos(entrada.controles, fluxo);
    std::vector<QByteArray> inteiros, cortados;
    if (Quadros({{fluxo, 0}}, inteiros) && Quadros(pedacos, cortados) &&
        !(envelopes ? cortados == inteiros : SoCortes(cortados, inteiros)))
        __builtin_trap();

    static Sala sala;
    QTcpSocket cliente;
    cliente.connectToHost(QHostAddress::LocalHost, sala.servidor.Porta());
    Ate([&] { return sala.servidor.Clientes() == 2; });
    for (const Pedaco& p : pedacos) {
        cliente.write(p.bytes.data(), p.bytes.size());
        cliente.flush();
        if (p.pausaMs >= Quieto)
            for (int i = 0; i < 3; ++i) // the server reads, then its quiet timer runs out
                QCoreApplication::processEvents();
    }
    cliente.disconnectFromHost();
    Ate([&] { return cliente.state() == QAbstractSocket::UnconnectedState && sala.servidor.Clientes() == 1; });
    return 0;
}
