// The HTTP side of quelar-web, on cpp-httplib.
#include "ServidorWeb.h"
#include "leitorweb/Paginas.h"
#include <httplib.h>
#include <sys/socket.h>

struct ServidorWeb::Interno {
    Leitor& leitor;
    httplib::Server http;
    int soquete = -1; // the listening socket, once bound
};

namespace {

const QString Prefixo = QStringLiteral("/ler/");

void Escreve(const Resposta& r, httplib::Response& res)
{
    res.status = r.status;
    res.set_content(r.corpo.constData(), size_t(r.corpo.size()), r.tipo.constData());
    for (const auto& [nome, valor] : r.cabecalhos)
        res.set_header(nome.toStdString(), valor.toStdString());
    if (!res.has_header("Content-Security-Policy"))
        res.set_header("Content-Security-Policy", PoliticaSeguranca);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
}

Pedido LePedido(const httplib::Request& req)
{
    Pedido p;
    p.metodo = QByteArray::fromStdString(req.method);
    p.caminho = QString::fromStdString(req.path).mid(Prefixo.size());
    for (const auto& [nome, valor] : req.params)
        p.campos.insert(QString::fromStdString(nome), QByteArray::fromStdString(valor));
    for (const auto& [nome, parte] : req.files)
        p.campos.insert(QString::fromStdString(nome), QByteArray::fromStdString(parte.content));
    return p;
}

} // namespace

ServidorWeb::ServidorWeb(Leitor& leitor, int linhas) : d_(new Interno{leitor, {}})
{
    httplib::Server& s = d_->http;
    const size_t n = size_t(std::max(1, linhas));
    s.new_task_queue = [n] { return new httplib::ThreadPool(n); };
    s.set_payload_max_length(MaximoCorpo);
    s.set_keep_alive_max_count(1000);
    s.set_read_timeout(10, 0);
    s.set_write_timeout(10, 0);
    s.set_socket_options([this](socket_t soquete) {
        httplib::default_socket_options(soquete);
        d_->soquete = soquete;
    });
    const auto atende = [this](const httplib::Request& req, httplib::Response& res) {
        Escreve(d_->leitor.Atende(LePedido(req)), res);
    };
    const char* rota = "/ler/.*";
    s.Get(rota, atende);
    s.Post(rota, atende);
    s.Put(rota, atende);
    s.Delete(rota, atende);
    s.Patch(rota, atende);
    s.Options(rota, atende);
    s.Get("/ler", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ler/", 301); });
    // What httplib refuses by itself (an unknown path, a body over the limit) gets our page too.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty())
            return;
        const QString mensagem = res.status == 413 ? QStringLiteral("Pedido grande demais.")
                                 : res.status == 404 ? ErroNaoEncontrado
                                                     : ErroPedido;
        Escreve(RespostaDeErro(res.status, mensagem), res);
    });
    // A handler's C++ exception would otherwise end the thread's request without an answer.
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Escreve(RespostaDeErro(500, QStringLiteral("Erro interno do servidor.")), res);
    });
}

ServidorWeb::~ServidorWeb() = default;

int ServidorWeb::Escuta(const QString& endereco, int porta)
{
    const std::string host = endereco.toStdString();
    const int escutando = porta == 0 ? d_->http.bind_to_any_port(host) : d_->http.bind_to_port(host, porta) ? porta : -1;
    // The library listens with a queue of 5 connections: a burst past it waits a second or
    // more for TCP to try again. The kernel's longest queue instead.
    if (escutando > 0)
        ::listen(d_->soquete, SOMAXCONN);
    return escutando;
}

bool ServidorWeb::Serve()
{
    return d_->http.listen_after_bind();
}

void ServidorWeb::Para()
{
    d_->http.stop();
}
