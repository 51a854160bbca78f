// Loopback servers for the chat's tests, and a wait that runs the event loop.
#pragma once
#include "Espera.h"
#include "biblioteca/ServidorTeste.h"
#include "chat/Protocolo.h"
#include <QTcpServer>
#include <QTcpSocket>

// A server of one connection that keeps every byte it receives and writes what it is told.
struct ServidorDeUmCliente {
    QTcpServer servidor;
    QTcpSocket* conexao = nullptr;
    QByteArray recebido;

    ServidorDeUmCliente()
    {
        servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor, &QTcpServer::newConnection, &servidor, [this] {
            conexao = servidor.nextPendingConnection();
            QObject::connect(conexao, &QIODevice::readyRead, &servidor, [this] { recebido += conexao->readAll(); });
        });
    }
    quint16 Porta() const { return servidor.serverPort(); }
    void Envia(const QByteArray& bytes)
    {
        conexao->write(bytes);
        conexao->flush();
    }
    // The frames received so far, cut as the chat server cuts them.
    std::vector<QByteArray> Quadros() const
    {
        DivisorQuadros divisor;
        std::vector<QByteArray> quadros;
        divisor.Acrescenta(recebido, quadros);
        divisor.Encerra(quadros);
        return quadros;
    }
    // Their payloads, after the head.
    std::vector<QByteArray> Cargas() const
    {
        std::vector<QByteArray> cargas;
        for (const QByteArray& q : Quadros()) {
            CabecalhoQuadro c;
            LeCabecalho(q, &c);
            cargas.push_back(q.mid(c.tamanho));
        }
        return cargas;
    }
};
