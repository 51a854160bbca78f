// The chat server: one room relaying between the program's clients over TCP, built from the
// same protocol code as the client. It decides what the protocol leaves open: who gets each
// message, what the participant list's flags mean, keep-alive, unique nicks, book relay, and
// how a slow or hostile client is cut off without harming the others.
#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

class ServidorChat : public QObject {
    Q_OBJECT
public:
    struct Limites {
        int pingMs = 30000;           // "png" to every client this often
        int silencioSalaMs = 90000;   // a client in the room that sends nothing this long is dropped
        int silencioForaMs = 600000;  // the same for one that has not entered the room
        int quietoMs = 20;            // a client's last frame is complete after this quiet
        int listaMs = 250;            // participant list changes go out at most this often
        qsizetype maxSaida = 8 << 20; // bytes waiting to be written to one client
        double bytesPorSegundo = 1 << 20;
        double rajadaBytes = 16 << 20;
        double falasPorSegundo = 5; // "msg" and "pgt" frames
        double rajadaFalas = 20;
        int maxClientes = 20000;
        int fechaMs = 5000; // a closing client that does not take what is pending is aborted
    };

    explicit ServidorChat(Limites limites, QObject* pai = nullptr);
    ~ServidorChat() override;

    bool Escuta(const QHostAddress& endereco, quint16 porta);
    quint16 Porta() const;
    QString Erro() const;
    // The club's logins: one "login:senha" per line. False when the file cannot be read.
    bool CarregaSenhas(const QString& arquivo);
    // Tells every client "off", lets what is pending go out, and stops listening.
    void Encerra();
    int Clientes() const { return int(clientes_.size()); }
    // The nicks in the room, in order of arrival.
    QList<QByteArray> NaSala() const;

signals:
    // Every client has gone after Encerra.
    void encerrado();

private:
    struct Balde {
        double fichas;
        qint64 ultimo = 0;
        bool Gasta(double n, double porSegundo, double rajada, qint64 agora);
    };
    struct Cliente;

    void NovaConexao();
    void Le(Cliente& c);
    void UltimoQuadro(Cliente& c);
    void Trata(Cliente& c, const QByteArray& quadro);
    void Entra(Cliente& c, const QByteArray& nick);
    void Sai(Cliente& c);
    void AvisaSaida(const QList<QByteArray>& nicks);
    void Fala(Cliente& c, QByteArrayView codigo, const QByteArray& texto);
    void Repassa(Cliente& c, const QByteArray& carga);
    void Envia(Cliente& c, const QByteArray& mensagem);
    void ATodos(const QByteArray& mensagem, bool soNaSala);
    void Derruba(Cliente& c, const QByteArray& motivo = {});
    void Recolhe();
    void Fecha(QTcpSocket* s);
    void VeSeAcabou();
    void MudouLista();
    void MandaLista();
    void Pinga();
    Cliente* Acha(const QByteArray& nick);
    qint64 Agora() const { return relogio_.elapsed(); }

    Limites lim_;
    QTcpServer* servidor_;
    std::vector<std::unique_ptr<Cliente>> clientes_; // in order of arrival
    QSet<QByteArray> senhas_;                        // login and password joined, as "tvd:" sends them
    QElapsedTimer relogio_;
    QTimer ping_;
    QTimer lista_;
    bool recolher_ = false;
    int fechando_ = 0; // sockets closed but not yet gone
    bool encerrando_ = false;
    bool encerrado_ = false;
};
