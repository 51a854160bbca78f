// Publishing from the program: the open book checked and packaged, sent to the library's server
// with the club's login, and the server's answer made into the reader's link or a message.
#pragma once
#include "bancada/Verificador.h"
#include "biblioteca/CanalHttp.h"
#include "publicacao/DadosPublicacao.h"
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

struct Configuracao;
struct EnvioHttp;
class TextoLivro;
class TransferenciaHttp;

struct ResultadoEnvio {
    int status = 0;   // the server's HTTP status; 0 when none came or nothing was sent
    QString link;     // the reader's link, once published
    QString mensagem; // why it did not work: the server's reasons, or ours; empty when it did
    QList<Problema> problemas; // the checker's, with their lines, when the book was not sent

    bool Ok() const { return mensagem.isEmpty(); }
};

// What a server can make one publishing take. The defaults hold in the program; tests lower them.
struct LimitesEnvio {
    qint64 resposta = 1 << 20; // the answer's body: a link, or the reasons of a refusal
    std::chrono::milliseconds semProgresso = LimiteSemProgresso;
};

// The address a book is published at and removed from: `Server` (made to end in "/", as the
// catalogue makes it), "ler/_publicar/" and the book's name, with its group when one is named.
QString EnderecoPublicacao(QString& server, const QString& nome, const QString& grupo = {});

class EnvioLivro : public QObject {
    Q_OBJECT
public:
    explicit EnvioLivro(Configuracao& campos);
    ~EnvioLivro() override;

    LimitesEnvio limites;
    // Asked before the club's password first goes in clear to a server (see LoginPodeIr); a
    // refusal sends nothing.
    PerguntaSenha perguntaSenha;

    // Checks the book `texto`, whose file is `arquivoLivro` ("NOME.txt", in the folder that
    // holds its pictures and sounds), packages it with the text as `texto` holds it and, when any
    // is given, with `dados` (title, description, group, cover), and sends it in `dados.grupo`
    // (the server's default group when empty). A book with an error, or fields past their
    // bounds, is not sent.
    ResultadoEnvio Publica(TextoLivro& texto, const QString& arquivoLivro, const DadosPublicacao& dados = {});
    // Removes the book `arquivoLivro` names from the server.
    ResultadoEnvio Retira(const QString& arquivoLivro);
    // Stops the request in flight, if any; its caller then sees a failure.
    void Aborta();
    bool Ocupado() const { return atual_ != nullptr; }

signals:
    // The request's bytes handed to the connection so far, out of all of them.
    void progresso(qint64 enviados, qint64 total);

private:
    // The book's name, or the reason it cannot be published; with a login to send.
    QString MotivoAntesDeEnviar(const QString& nome) const;
    // Sends `envio` to `url` with the club's login and waits for the answer.
    ResultadoEnvio Envia(const QString& url, const EnvioHttp& envio);

    Configuracao& campos_;
    TransferenciaHttp* atual_ = nullptr;
};
