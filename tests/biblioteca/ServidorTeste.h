// A loopback HTTP server for the library's tests: it records the exact bytes of every
// request and answers each request target as the test says.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <optional>

// A whole HTTP request: its request line and header lines, up to the blank line, and the body its
// Content-Length declares.
struct PedidoInteiro {
    QByteArray cabecalho;
    QByteArray corpo;
};

// The first request of `recebido` once it arrived whole, taken out of it; nothing before.
inline std::optional<PedidoInteiro> TiraPedido(QByteArray& recebido)
{
    const qsizetype fim = recebido.indexOf("\r\n\r\n");
    if (fim < 0)
        return std::nullopt;
    PedidoInteiro p{recebido.left(fim + 2), {}};
    qint64 tamanho = 0;
    for (const QByteArray& linha : p.cabecalho.split('\n'))
        if (linha.toLower().startsWith("content-length:"))
            tamanho = linha.mid(15).trimmed().toLongLong();
    if (recebido.size() - (fim + 4) < tamanho)
        return std::nullopt;
    p.corpo = recebido.mid(fim + 4, tamanho);
    recebido.remove(0, fim + 4 + tamanho);
    return p;
}

class ServidorTeste : public QObject {
public:
    struct Resposta {
        QByteArray bytes;    // sent at once: status line, headers, body
        bool segura = false; // keep the connection open afterwards (a slow body)
    };

    ServidorTeste()
    {
        servidor_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { Le(s); });
        });
    }

    quint16 porta() const { return servidor_.serverPort(); }
    QString endereco() const { return QStringLiteral("127.0.0.1:%1/").arg(porta()); }

    // A 200 answer with the body and its declared length.
    static Resposta Ok(const QByteArray& corpo)
    {
        return {"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo};
    }
    // Answers the request target (the path, or the whole URL through a proxy).
    void Responde(const QByteArray& alvo, Resposta r) { respostas_[alvo] = std::move(r); }

    // Runs once a held answer went out, with the connection, so a test can act mid-body.
    std::function<void(QTcpSocket*)> aoSegurar;
    // Sends more on a held connection, or closes it.
    static void Envia(QTcpSocket* s, const QByteArray& bytes) { s->write(bytes); }
    static void Fecha(QTcpSocket* s) { s->disconnectFromHost(); }

    QList<QByteArray> pedidos; // every request's bytes, in arrival order

private:
    void Le(QTcpSocket* s)
    {
        QByteArray& recebido = parciais_[s];
        recebido += s->readAll();
        const std::optional<PedidoInteiro> inteiro = TiraPedido(recebido);
        if (!inteiro)
            return;
        const QByteArray pedido = inteiro->cabecalho + "\r\n";
        parciais_.remove(s);
        pedidos << pedido;
        const QByteArray alvo = pedido.split(' ').value(1);
        const Resposta r = respostas_.value(alvo, {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nNot found"});
        s->write(r.bytes);
        if (!r.segura) {
            s->disconnectFromHost();
            return;
        }
        s->flush();
        if (aoSegurar)
            aoSegurar(s);
    }

    QTcpServer servidor_;
    QHash<QByteArray, Resposta> respostas_;
    QHash<QTcpSocket*, QByteArray> parciais_;
};

// A loopback port where nothing listens: connections to it are refused.
inline quint16 PortaFechada()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}
