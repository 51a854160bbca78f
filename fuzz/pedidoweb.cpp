// Fuzz target: any bytes as what a client sends on one connection to quelar-web (requests one
// after another: their lines and heads, bodies compressed, chunked or of any length, fields named
// twice), read by the server's own connection code through a socket pair, with limits short
// enough that no input waits. Publishing is on, for one member ("leitor", "quelar"), into an empty
// library of its own, so a package that passes lands there and nowhere else.
#include "fuzz/LeitorAlvo.h"
#include "web/http/ServidorWeb.h"
#include <QFile>
#include <QTemporaryDir>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

ServidorWeb& Servidor()
{
    static ServidorWeb* servidor = [] {
        LimitesHttp limites;
        limites.espera = limites.pedido = limites.ociosa = std::chrono::milliseconds(100);
        limites.resposta = std::chrono::seconds(1);
        static QTemporaryDir publicadas, membros;
        QFile arquivo(membros.filePath(QStringLiteral("membros")));
        arquivo.open(QIODevice::WriteOnly);
        arquivo.write("leitor:$2y$05$Lc0g9g0aPxQljkOypnkKyu4epB/.C3hOklKsm7aBK.622eGdaW5pu\n");
        arquivo.close();
        OpcoesPublicacao publicacao{publicadas.path(), std::make_shared<ArquivoDeMembros>(arquivo.fileName()), {}, {}, {}};
        auto* s = new ServidorWeb(LeitorDeExemplo(), 1, limites, std::move(publicacao));
        s->Escuta(QStringLiteral("127.0.0.1"), 0);
        return s;
    }();
    return *servidor;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    ServidorWeb& servidor = Servidor();
    int par[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, par) != 0)
        return 0;
    // The client writes the input and ends it, and reads every answer, each on a thread of its
    // own, so neither side waits for the other.
    std::thread escreve([fd = par[0], dados, tamanho] {
        for (size_t feito = 0; feito < tamanho;) {
            const ssize_t n = ::send(fd, dados + feito, tamanho - feito, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            feito += size_t(n);
        }
        ::shutdown(fd, SHUT_WR);
    });
    std::thread le([fd = par[0]] {
        char resposta[65536];
        while (::recv(fd, resposta, sizeof resposta, 0) > 0) {}
    });
    servidor.AtendeConexao(par[1]);
    escreve.join();
    le.join();
    ::close(par[0]);
    return 0;
}
