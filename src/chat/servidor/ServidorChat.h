// The chat server: one room relaying between the program's clients over TCP, built from the
// same protocol code as the client. It decides what the protocol leaves open: who gets each
// message, what the participant list's flags mean, keep-alive, unique nicks, book relay, and
// how a slow or hostile client is held back or cut off without harming the others.
#pragma once
#include "chat/RecepcaoLivros.h"
#include "chat/servidor/Relogio.h"
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <memory>
#include <vector>

class QTcpSocket;

class ServidorChat : public QObject {
    Q_OBJECT
public:
    struct Limites {
        int pingMs = 30000;                 // "png" to every client this often
        int silencioSalaMs = 90000;         // a client in the room that sends nothing this long is dropped
        int silencioForaMs = 600000;        // the same for one that left the room
        int prazoEntradaMs = 15000;         // a connection that has not entered the room by then is dropped
        int quietoMs = 20;                  // without envelopes, a client's last frame is complete after this quiet
        int listaMs = 250;                  // participant list changes go out at most this often
        qsizetype maxSaida = 4 << 20;       // bytes waiting to be written to one client
        qint64 maxSaidaTotal = 256ll << 20; // the same, summed over every client
        qsizetype altoRepasse = 1 << 20;    // a book's receiver holding this much stops its sender
        qsizetype leitura = 64 * 1024;      // bytes taken from one client at a time
        double bytesPorSegundo = 1 << 20;   // past the burst, a sender is read no faster than this
        double rajadaBytes = 16 << 20;
        double falasPorSegundo = 5; // "msg" and "pgt" frames
        double rajadaFalas = 20;
        int maxClientes = 20000;
        int maxPorEndereco = 20; // connections from one address at once
        int fechaMs = 5000;      // a closing client that does not take what is pending is aborted
        int retomaMs = 200;      // with no descriptor free, accepting is tried again this often
        // A book larger than a receiving program takes is refused at the server: its lines as the
        // program counts them, and the bytes relayed.
        int livroLinhas = RecepcaoLivros::Limites{}.linhas;
        qint64 livroBytes = 32ll << 20;
    };

    // Its deadlines, quiet times and rates run on `relogio`, the system's unless a test gives its own.
    explicit ServidorChat(Limites limites, QObject* pai = nullptr, std::shared_ptr<Relogio> relogio = RelogioDoSistema());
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
    // Bytes waiting in the server to be written, summed over every client.
    qint64 SaidaPendente() const { return *saidaTotal_; }
    // Bytes taken from every client so far.
    qint64 Recebidos() const { return recebidos_; }
    // Senders of a book held back until its receiver reads.
    int Retidos() const;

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
    class Ouvinte;

    void NovaConexao(qintptr descritor);
    void Recusa(qintptr descritor, const QString& motivo);
    void Adota(QTcpSocket* socket, const QString& origem);
    void Le(Cliente& c);
    bool Pausado(const Cliente& c) const;
    void Retoma(Cliente& c);
    void RetomaQuemEspera();
    void UltimoQuadro(Cliente& c, bool fim);
    void Processa(Cliente& c, const std::vector<QByteArray>& quadros);
    void Trata(Cliente& c, const QByteArray& quadro);
    void Entra(Cliente& c, const QByteArray& nick);
    void Sai(Cliente& c);
    void AvisaSaida(const QList<QByteArray>& nicks);
    void Fala(Cliente& c, QByteArrayView codigo, const QByteArray& texto);
    void Repassa(Cliente& c, const QByteArray& carga);
    void RecusaLivro(Cliente& c, const QByteArray& alvo, const QString& motivo);
    void FechaTransferencias(Cliente& c);
    void Envia(Cliente& c, const QByteArray& mensagem);
    bool CabeNaSaida(Cliente& c, qsizetype bytes);
    void Corta(Cliente& c);
    void ATodos(const QByteArray& mensagem, bool soNaSala);
    void Derruba(Cliente& c, const QByteArray& motivo = {});
    void Recolhe();
    void Fecha(QTcpSocket* s);
    void VeSeAcabou();
    void MudouLista();
    void MandaLista();
    void Pinga();
    Cliente* Acha(const QByteArray& nick);
    qint64 Agora() const { return relogio_->Agora(); }

    Limites lim_;
    std::shared_ptr<Relogio> relogio_; // first in, last out: every alarm below is its
    Ouvinte* servidor_;
    std::vector<std::unique_ptr<Cliente>> clientes_; // in order of arrival
    QSet<QByteArray> senhas_;                        // login and password joined, as "tvd:" sends them
    std::unique_ptr<Alarme> ping_;
    std::unique_ptr<Alarme> lista_;
    std::unique_ptr<Alarme> retomaAceite_;
    QHash<QString, int> porEndereco_;
    std::shared_ptr<qint64> saidaTotal_ = std::make_shared<qint64>(0);
    qint64 recebidos_ = 0;
    bool retomar_ = false;
    bool recolher_ = false;
    int fechando_ = 0; // sockets closed but not yet gone
    bool encerrando_ = false;
    bool encerrado_ = false;
};
