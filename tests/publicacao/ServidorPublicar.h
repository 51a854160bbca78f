// A loopback server for the publishing client's tests: it reads each request whole (head and
// declared body), records it, and answers as the test says, including answers no real server
// gives on demand (silence, a cut, garbage, an endless body). Given a TLS configuration (its
// certificate and key) it speaks TLS.
#pragma once
#include "biblioteca/ServidorTeste.h"
#include "publicacao/Publicador.h"
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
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
        return {Modo::Responde, "HTTP/1.1 " + status + "\r\n" + campos +
                                    "Content-Type: text/plain; charset=utf-8\r\n"
                                    "Content-Length: " +
                                    QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo};
    }

    // A library's publishing routes over the folder `raiz`, as the library's server publishes
    // (PublicaLivro, RemoveLivro) for the one member ana:segredo, and its files by GET; a link
    // begins with `endereco`.
    static Resposta Biblioteca(const QString& raiz, const QString& endereco, const Pedido& p)
    {
        const QList<QByteArray> linha = p.Linha().split(' ');
        const QUrl url(QString::fromLatin1(linha.value(1))); // a path, or a whole URL through a proxy
        const QString caminho = url.path();
        if (linha[0] == "GET") {
            QFile f(raiz + caminho);
            return f.open(QIODevice::ReadOnly) ? Com("200 OK", f.readAll()) : Com("404 Not Found", "");
        }
        if (p.Campo("Authorization") != "Basic " + QByteArray("ana:segredo").toBase64())
            return Com("401 X", "", "WWW-Authenticate: Basic realm=\"membros\"\r\n");
        const QString nome = caminho.section(u'/', 3);
        const auto status = [](int s) { return QByteArray::number(s) + " X"; };
        if (linha[0] == "DELETE") {
            const ResultadoPublicacao r = RemoveLivro(raiz, nome, "ana");
            return Com(status(r.status), r.mensagem.toUtf8());
        }
        const QString grupo = QUrlQuery(url).queryItemValue(QStringLiteral("grupo"), QUrl::FullyDecoded);
        const ResultadoPublicacao r = PublicaLivro(raiz, {nome, grupo.isEmpty() ? GrupoPadrao : grupo, "ana"}, p.corpo);
        const bool feito = r.status == 200 || r.status == 201;
        return Com(status(r.status), feito ? (endereco + "ler/livros/" + nome + "/" + nome).toUtf8() : r.mensagem.toUtf8());
    }

    // Answers every request; a test may set it at any time.
    std::function<Resposta(const Pedido&)> responde = [](const Pedido&) { return Com("404 Not Found", "Not found"); };
    QList<Pedido> pedidos; // every whole request, in arrival order

private:
    void Le(QTcpSocket* s)
    {
        QByteArray& recebido = parciais_[s];
        recebido += s->readAll();
        const std::optional<PedidoInteiro> inteiro = TiraPedido(recebido);
        if (!inteiro)
            return;
        const Pedido p{inteiro->cabecalho, inteiro->corpo};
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
