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
#include <memory>

struct Configuracao;
struct EnvioHttp;
class TextoLivro;
class TransferenciaHttp;

struct ResultadoEnvio {
    int status = 0;            // the server's HTTP status; 0 when none came or nothing was sent
    QString link;              // the reader's link, once published
    QString mensagem;          // why it did not work: the server's reasons, or ours; empty when it did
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

// Told how a publishing or a removal ended.
using FimEnvio = std::function<void(const ResultadoEnvio&)>;

// What a publishing asked for while another runs is told.
inline const QString EnvioJaEmCurso = QStringLiteral("Já há um envio em andamento: espere ele terminar, e tente de novo.");

// Publishing starts its request and returns; what follows runs when the answer came, through
// `protege`. One publishing or removal at a time: another asked for meanwhile is refused.
class EnvioLivro : public QObject {
    Q_OBJECT
public:
    explicit EnvioLivro(Configuracao& campos);
    ~EnvioLivro() override;

    LimitesEnvio limites;
    // Asked before the club's password first goes in clear to a server (see LoginPodeIr); a
    // refusal sends nothing.
    PerguntaSenha perguntaSenha;
    // Runs each end step, `fim` included.
    Protecao protege;

    // Checks the book `texto`, whose file is `arquivoLivro` ("NOME.txt", in the folder that
    // holds its pictures and sounds), packages it with the text as `texto` holds it and, when any
    // is given, with `dados` (title, description, group, cover), and sends it in `dados.grupo`
    // (the server's default group when empty). A book with an error, or fields past their
    // bounds, is not sent. `fim` is told the result from the event loop, never inside this call.
    void Publica(TextoLivro& texto, const QString& arquivoLivro, const DadosPublicacao& dados, FimEnvio fim);
    // Removes the book `arquivoLivro` names from the server; `fim` is told as by Publica.
    void Retira(const QString& arquivoLivro, FimEnvio fim);
    // Stops the request in flight, if any; its end then says it was stopped.
    void Aborta();
    // From a publishing's or a removal's start until its end step has run.
    bool Ocupado() const { return emCurso_ > 0; }

signals:
    // The request's bytes handed to the connection so far, out of all of them.
    void progresso(qint64 enviados, qint64 total);
    // A publishing's or a removal's end step has run.
    void terminou();

private:
    using Resposta = std::function<ResultadoEnvio(ResultadoEnvio)>;
    struct Pedido;

    // The book's name, or the reason it cannot be published; with a login to send.
    QString MotivoAntesDeEnviar(const QString& nome) const;
    // Sends `envio` to `url` with the club's login; `resposta` makes the result `fim` is told
    // from the server's answer.
    void Envia(const QString& url, const EnvioHttp& envio, FimEnvio fim, Resposta resposta);
    // The server's answer to the request, or why none came.
    ResultadoEnvio LeResposta(const Pedido& pedido) const;
    // Tells `fim` the result, from the event loop.
    void Responde(FimEnvio fim, const ResultadoEnvio& r);
    // The request's end step: its result made and told.
    void Conclui();
    // Runs an end step through `protege`, and counts the operation out once it ran.
    void Termina(const std::function<void()>& passo);

    Configuracao& campos_;
    std::unique_ptr<Pedido> pedido_; // the request in flight, until its end step
    int emCurso_ = 0;
};
