// The chat server's clients in its tests: an author at the program, and a raw socket that
// writes frames by hand.
#pragma once
#include "arquivos/Configuracao.h"
#include "chat/Rede.h"
#include "chat/SalaChat.h"
#include "motor/TextoLivro.h"
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>

// One author at the program: settings, editor text and the chat room object.
struct Autor {
    QTemporaryDir dir;
    Configuracao campos;
    QTextDocument documento;
    TextoLivro livro{&documento};
    SalaChat sala;
    QStringList status; // every caption `Stk` took

    Autor(const QString& nick, quint16 porta) : sala(campos, livro, dir.path() + QLatin1Char('/'))
    {
        campos.Nick = nick;
        sala.Host = QStringLiteral("127.0.0.1");
        sala.Porta = porta;
        QObject::connect(&sala, &SalaChat::mudou, &sala, [this] {
            if (status.isEmpty() || status.back() != sala.Stk)
                status << sala.Stk;
        });
    }
    void Entra()
    {
        sala.AbreOficina();
        sala.AlternaConexao();
    }
    QStringList Nicks() const
    {
        QStringList n;
        for (const Participante& p : sala.LstPar)
            n << p.texto;
        return n;
    }
    bool Mostrou(const QString& texto) const
    {
        return std::any_of(sala.Chat.begin(), sala.Chat.end(), [&](const LinhaChat& l) { return l.texto == texto; });
    }
    void Diz(const QString& texto)
    {
        sala.Digita = texto;
        sala.EnviaDigitado();
        sala.EsvaziaDigitacao();
    }
};

// A raw client that writes frames by hand.
struct Bruto {
    QTcpSocket socket;
    QByteArray lido;
    explicit Bruto(quint16 porta, bool le = true)
    {
        if (le)
            QObject::connect(&socket, &QIODevice::readyRead, &socket, [this] { lido += socket.readAll(); });
        else
            socket.setReadBufferSize(1); // takes nothing: the server's writes pile up
        socket.connectToHost(QHostAddress::LocalHost, porta);
        EXPECT_TRUE(socket.waitForConnected(10000));
    }
    void Manda(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    bool Caiu() const { return socket.state() == QAbstractSocket::UnconnectedState; }
};
