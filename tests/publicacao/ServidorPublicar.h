// A loopback server for the publishing client's tests: it reads each request whole (head and
// declared body), records it, and answers as the test says, including answers no real server
// gives on demand (silence, a cut, garbage, an endless body). Given a TLS configuration (its
// certificate and key) it speaks TLS.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

class ServidorPublicar : public QObject {
public:
    struct Pedido {
        QByteArray cabecalho; // request line and header lines, up to the blank line
        QByteArray corpo;
        QByteArray Linha() const { return cabecalho.left(cabecalho.indexOf("\r\n")); }
        QByteArray Campo(const QByteArray& nome) const
        {
            for (const QByteArray& l : cabecalho.split('\n'))
                if (l.startsWith(nome + ": "))
                    return l.mid(nome.size() + 2).trimmed();
            return {};
        }
    };
    enum class Modo { Responde, Corta, Cala };
    struct Resposta {
        Modo modo = Modo::Responde;
        QByteArray bytes; // sent whole, then the connection closes
    };

    explicit ServidorPublicar(const QSslConfiguration* tls = nullptr)
    {
        if (tls) {
            auto* ssl = new QSslServer;
            ssl->setSslConfiguration(*tls);
            servidor_.reset(ssl);
        } else {
            servidor_ = std::make_unique<QTcpServer>();
        }
        servidor_->listen(QHostAddress::LocalHost, 0);
        // A TLS connection is pending once its handshake is done.
        QObject::connect(servidor_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = servidor_->nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { Le(s); });
                if (s->bytesAvailable() > 0)
                    Le(s);
            }
        });
    }

    quint16 porta() const { return servidor_->serverPort(); }
    QString endereco() const { return QStringLiteral("127.0.0.1:%1/").arg(porta()); }

    static Resposta Com(const QByteArray& status, const QByteArray& corpo, const QByteArray& campos = {})
    {
        return {Modo::Responde, "HTTP/1.1 " + status + "\r\n" + campos + "Content-Type: text/plain; charset=utf-8\r\n"
                                    "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo};
    }

    // Answers every request; a test may set it at any time.
    std::function<Resposta(const Pedido&)> responde = [](const Pedido&) { return Com("404 Not Found", "Not found"); };
    QList<Pedido> pedidos; // every whole request, in arrival order

private:
    void Le(QTcpSocket* s)
    {
        QByteArray& recebido = parciais_[s];
        recebido += s->readAll();
        const qsizetype fim = recebido.indexOf("\r\n\r\n");
        if (fim < 0)
            return;
        Pedido p{recebido.left(fim + 2), {}};
        const qint64 tamanho = p.Campo("Content-Length").toLongLong();
        if (recebido.size() - (fim + 4) < tamanho)
            return;
        p.corpo = recebido.mid(fim + 4, tamanho);
        parciais_.remove(s);
        pedidos << p;
        const Resposta r = responde(p);
        if (r.modo == Modo::Cala)
            return;
        if (r.modo == Modo::Corta) {
            s->abort();
            return;
        }
        s->write(r.bytes);
        s->disconnectFromHost();
    }

    std::unique_ptr<QTcpServer> servidor_;
    QHash<QTcpSocket*, QByteArray> parciais_;
};
