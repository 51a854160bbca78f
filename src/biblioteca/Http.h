// The library's HTTP/1.0 client: the request exactly as the library server expects it, the
// reader of the response head, and one transfer on a connection of its own.
#pragma once
#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

class QIODevice;
class QTcpSocket;

// What one request is made of: the address and the settings read from the Config panel.
struct PedidoHttp {
    QString url;
    QString proxy;  // empty: a direct connection; may carry ":" and a port
    QString prPort; // the proxy's port when `proxy` names none
    QString login;  // empty: no authorization header
    QString senha;
};

// What a request other than a GET sends (publishing): its method, and its body with its type.
struct EnvioHttp {
    QByteArray metodo = "GET";
    QByteArray corpo;
    QByteArray tipo;
};

// A URL split into its parts; a URL without a scheme is taken as "http".
struct EnderecoUrl {
    bool valido = false; // false: a scheme other than http or https, no host, or a bad port
    bool tls = false;    // "https://": the connection speaks TLS, port 443 unless one is given
    QByteArray host;
    int porta = 80;
    QByteArray portaEscrita; // the port as the URL writes it, empty when it gives none
    QByteArray caminho = "/";
};
EnderecoUrl DivideUrl(const QString& url);

// Whether `host` is this machine: "localhost", 127.0.0.0/8 or ::1. Nothing sent there crosses a
// network, so a password may go there in clear.
bool HostLocal(const QString& host);

// What a download's label or a publishing's message says of a TLS connection that failed.
inline QString RecusaTls(const QString& motivo)
{
    return QStringLiteral("Conexão segura recusada: %1").arg(motivo);
}

// Where the connection goes and the bytes sent on it.
struct Conexao {
    bool valida = false; // false: no connection can be made (no request goes out)
    bool tls = false;    // speaks TLS with `nomeTls`, checking its certificate
    QString host;
    quint16 porta = 0;
    QString nomeTls;   // the name the certificate must carry: the URL's host
    QByteArray pedido; // the request's head; a body goes after it
};
Conexao PreparaPedido(const PedidoHttp& p, const EnvioHttp& envio = {});

// Reads the status line and the header lines of a response as its bytes arrive.
class LeitorResposta {
public:
    static constexpr qsizetype LimiteCabecalho = 64 * 1024;
    enum class Estado { Cabecalho, Corpo, Recusada };

    // `leErros`: a status of 400 or more is read as any other, for a caller that shows the
    // server's reasons; otherwise it refuses the response.
    explicit LeitorResposta(bool leErros = false) : leErros_(leErros) {}

    // Takes bytes of the head; answers how many it used. Whatever follows the blank line
    // that ends the head is body and is left to the caller.
    qsizetype Alimenta(const char* dados, qsizetype tamanho);

    Estado estado() const { return estado_; }
    int codigo() const { return status_; } // the status code
    // Whether the response was refused for what it is (no HTTP status line, a head too long),
    // not for its status.
    bool Ilegivel() const { return estado_ == Estado::Recusada && (status_ < 400 || leErros_); }
    qsizetype Lidos() const { return lidos_; }
    qint64 tamanhoDeclarado() const { return declarado_; } // -1 when the response declares none
    // The media type the response declares, in lower case and without its parameters
    // ("text/plain"); empty when it declares none.
    QByteArray tipo() const { return tipo_; }

private:
    bool LeLinha(QByteArrayView linha);

    bool leErros_;
    Estado estado_ = Estado::Cabecalho;
    QByteArray linha_; // the part of a line received so far
    qsizetype lidos_ = 0;
    int status_ = 0;
    qint64 declarado_ = -1;
    QByteArray tipo_;
};

// The server's own words in a body: UTF-8 when they are, else the library's Windows-1252,
// without carriage returns or control characters but line breaks and tabs, trimmed, and cut
// past `maior` characters.
QString TextoDoServidor(const QByteArray& corpo, qsizetype maior = 4000);
// The words of an answer whose head is `cabeca`: its body when it is plain text (a library's
// server answers so, in Portuguese); nothing for an error page in HTML or anything else.
QString PalavrasDaResposta(const LeitorResposta& cabeca, const QByteArray& corpo, qsizetype maior = 4000);

// How a transfer ended.
enum class FimTransferencia {
    Andando,       // not ended yet
    Completa,      // the server closed, or the declared length arrived
    Falhou,        // no connection, a refused head, a broken body, an abort
    Excedida,      // the body is, or says it is, longer than the transfer's limit
    SemProgresso,  // nothing moved for the transfer's quiet time
    FalhaGravacao, // the target refused a write (a full disk)
    FalhaTls,      // the TLS handshake failed, or the certificate was not trusted
};

// One request on its own connection: the body goes to `destino` in arrival order, and the
// request completes when the declared length has arrived or the server closes the connection.
// A body longer than `limite` and a connection quiet for `semProgresso` (connecting
// included) end it as failed. `envio` is sent after the head; `leErros` reads the body of an
// answer of 400 or more too. Without it such a body is kept apart, up to `LimitePalavras`
// bytes, and never reaches `destino`: a plain-text one is the server's words in MotivoDaFalha.
class TransferenciaHttp : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype LimitePalavras = 4096;
    TransferenciaHttp(const PedidoHttp& pedido, QIODevice* destino, qint64 limite, std::chrono::milliseconds semProgresso,
                      QObject* pai = nullptr, const EnvioHttp& envio = {}, bool leErros = false);
    ~TransferenciaHttp() override;

    void Inicia();
    // Ends the transfer as failed; the end event fires first when part of a body had arrived.
    void Aborta();

    bool Terminada() const { return fim_ != FimTransferencia::Andando; }
    bool Completa() const { return fim_ == FimTransferencia::Completa; }
    FimTransferencia Fim() const { return fim_; }
    qint64 Recebidos() const { return recebidos_; }
    qint64 Declarado() const { return leitor_.tamanhoDeclarado(); }
    const LeitorResposta& Resposta() const { return leitor_; }
    // The request's bytes handed to the connection so far, and all of them.
    qint64 Enviados() const { return enviados_; }
    qint64 TamanhoPedido() const { return conexao_.pedido.size() + corpo_.size(); }
    // Why the TLS connection failed, as Qt words it; empty otherwise.
    QString ErroTls() const { return erroTls_; }
    // Why the transfer failed, in Portuguese for the person who asked, with what to do: no
    // server at the address, refused (with the server's own words when it sent plain text),
    // not found, a wrong login, no answer within the quiet time (said), the proxy, a broken or
    // unreadable answer, a body past the limit; empty when it completed or was aborted. It
    // begins in lower case, to follow "Catálogo não baixado: " and the like.
    QString MotivoDaFalha() const;
    // The plain-text words of an answer of 400 or more; empty when it sent none.
    QString PalavrasDoServidor() const;

signals:
    void DocBegin(); // the first piece of the body has arrived, before it is written
    void DocData();  // a piece has been counted and written
    void DocEnd();   // the connection ended after at least one piece
    void enviou();   // a piece of the request went out
    void terminou(); // always, once, however the transfer ends

private:
    void Le();
    bool Recebe(const char* dados, qsizetype tamanho);
    bool GravaCorpo(const char* dados, qsizetype tamanho);
    bool TerminaSeCompleto();
    bool GuardaPalavras(const char* dados, qsizetype tamanho);
    // An answer of 400 or more that this transfer does not read as a body.
    bool Recusada() const { return !leErros_ && leitor_.codigo() >= 400; }
    QString MotivoDoStatus(int status) const;
    QString MotivoDoSocket() const;
    void Encerra(FimTransferencia fim);
    void FimDaConexao();
    void Conectado();
    void EnviaCorpo();

    Conexao conexao_;
    const QByteArray corpo_;
    qint64 corpoEnviado_ = 0;
    QIODevice* destino_;
    const qint64 limite_;
    QTcpSocket* socket_ = nullptr;
    QTimer quieto_; // restarted by every sign of progress
    const bool leErros_;
    LeitorResposta leitor_;
    QByteArray palavras_; // the body of a refusal
    qint64 recebidos_ = 0;
    qint64 enviados_ = 0;
    QString erroTls_;
    QAbstractSocket::SocketError erroSocket_ = QAbstractSocket::UnknownSocketError;
    bool abortada_ = false;
    const bool porProxy_;
    const bool urlValida_;
    FimTransferencia fim_ = FimTransferencia::Andando;
};
