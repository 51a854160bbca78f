// The HTTP side of quelar-web: takes the connections on a pool of threads, within the limits of
// `LimitesHttp`, and hands each request below "/ler/" to the reader.
#pragma once
#include "publicacao/Membros.h"
#include "publicacao/Publicador.h"
#include "web/Leitor.h"
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

// What one client may take of the server: each limit and what the client gets past it is listed in
// doc/leitor-web-limites.md. The defaults are quelar-web's.
struct LimitesHttp {
    std::chrono::milliseconds espera{5000};    // the most one read or write of a socket waits
    std::chrono::milliseconds pedido{10000};   // a request must arrive whole within this
    std::chrono::milliseconds resposta{30000}; // an answer must leave whole within this
    std::chrono::milliseconds ociosa{5000};    // a connection waits this long for its next request
    std::chrono::milliseconds parada{1000};    // every thread busy and none done for this long: refused
    qsizetype cabeca = 32 * 1024;              // bytes of a request's line and headers
    int linhasCabeca = 100;                    // lines of a request's line and headers
    // Clients not held to half the threads: the nginx in front, which brings every reader.
    QStringList proxies{QStringLiteral("127.0.0.1")};
};

// The most a publishing request's body may carry: a book package at its largest.
inline const qint64 MaximoPacote = LimitesPacote{}.bytes;

// Publishing books over HTTP (doc/publicar.md): PUT and DELETE /ler/_publicar/NOME by the club's
// members, with Basic authentication; and GET /ler/_club, which tells nginx whether a login is a
// member's, to guard the club's folder.
struct OpcoesPublicacao {
    QString biblioteca; // the library folder books are published into
    // The members file, read again when it changes; none: publishing and the club are refused (403)
    std::shared_ptr<ArquivoDeMembros> membros;
    // Where the reader's link begins ("https://livros.exemplo.org"); empty: from the request's
    // Host and X-Forwarded-Proto, as nginx passes them.
    QString origem;
    CotaMembro cota;                               // how much each member may publish
    std::function<void(EtapaPublicacao)> aoPassar; // told at each step of a publishing (tests)
};

class ServidorWeb {
public:
    ServidorWeb(Leitor& leitor, int fios, LimitesHttp limites = {}, OpcoesPublicacao publicacao = {});
    ~ServidorWeb();
    // Binds the address; port 0 takes any free one. The port bound, or -1.
    int Escuta(const QString& endereco, int porta);
    // Serves until `Para`, from any thread.
    bool Serve();
    void Para();
    // Serves one connected socket on the calling thread until it closes, and closes it; after
    // `Escuta`. For the fuzz target, which feeds a request's bytes through a socket pair.
    void AtendeConexao(int soquete);

private:
    struct Interno;
    std::unique_ptr<Interno> d_;
};
