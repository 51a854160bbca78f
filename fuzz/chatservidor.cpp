// Fuzz target: any bytes from a client that entered the room, to the chat server on loopback,
// with another participant in the room to take what is relayed; and the frame splitter alone,
// which must cut the same frames however the bytes are split.
#include "arquivos/Configuracao.h"
#include "chat-servidor/ServidorChat.h"
#include "chat/Protocolo.h"
#include "chat/SalaChat.h"
#include "fuzz/Alvo.h"
#include "runtime/TextoLivro.h"
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

std::vector<QByteArray> Quadros(QByteArrayView bytes, qsizetype passo)
{
    DivisorQuadros divisor;
    std::vector<QByteArray> saida;
    for (qsizetype i = 0; i < bytes.size(); i += passo)
        if (!divisor.Acrescenta(bytes.sliced(i, std::min(passo, bytes.size() - i)), saida))
            return {};
    divisor.Encerra(saida);
    return saida;
}

// Runs the event loop until `pronto` holds, for two seconds at most.
template <typename F>
void Ate(F pronto)
{
    QDeadlineTimer prazo(2000);
    while (!pronto() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The server and a participant that stays in the room across inputs.
struct Sala {
    ServidorChat servidor{ServidorChat::Limites{}};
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
        ouvinte.btConecMouseDown();
        Ate([this] { return !ouvinte.LstPar.empty(); });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const QByteArrayView bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    if (Quadros(bytes, std::max<qsizetype>(1, bytes.size())) != Quadros(bytes, tamanho > 0 ? 1 + dados[0] % 64 : 1))
        __builtin_trap();

    static Sala sala;
    QTcpSocket cliente;
    cliente.connectToHost(QHostAddress::LocalHost, sala.servidor.Porta());
    Ate([&] { return sala.servidor.Clientes() == 2; });
    cliente.write("w2#fuzz|AAAAAAAA|slc:");
    cliente.write(bytes.data(), bytes.size());
    cliente.disconnectFromHost();
    Ate([&] { return cliente.state() == QAbstractSocket::UnconnectedState && sala.servidor.Clientes() == 1; });
    return 0;
}
