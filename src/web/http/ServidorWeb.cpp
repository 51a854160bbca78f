// The HTTP side of quelar-web: its own accepting thread and pool of threads, each connection read
// through `ConexaoHttp` and each request's line and headers parsed by Boost.Beast.
#include "ServidorWeb.h"
#include "ConexaoHttp.h"
#include "PedidoRecebido.h"
#include "PublicacaoHttp.h"
#include "RecusaHttp.h"
#include "web/Html.h"
#include <arpa/inet.h>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/version.hpp>
#include <climits>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <zlib.h>

// Built and tested on Debian 12's Boost 1.74: the parser's interface used here is documented there.
static_assert(BOOST_VERSION >= 107400, "quelar-web precisa do Boost 1.74 ou mais novo (Boost.Beast)");

namespace http = boost::beast::http;

namespace {

using Relogio = std::chrono::steady_clock;

const QString Prefixo = QStringLiteral("/ler/");

int64_t AgoraMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now().time_since_epoch()).count();
}

// Headers every answer carries, the raw refusals included.
const std::pair<const char*, const char*> CabecalhosFixos[] = {{"X-Content-Type-Options", "nosniff"},
                                                               {"Referrer-Policy", "no-referrer"}};

// The reader's requests: a body only in a POST (PUT, PATCH and DELETE are refused unread by the
// reader anyway, but must still say their length), at most `MaximoCorpo`.
std::optional<int> RecusaDoCorpoDoLeitor(const PedidoRecebido& req)
{
    const bool levaCorpo = req.metodo == "POST" || req.metodo == "PUT" || req.metodo == "PATCH" || req.metodo == "DELETE";
    return RecusaDoCorpo(req, MaximoCorpo, levaCorpo);
}

// The request's fields, the query's and the body's together. A field named twice is refused:
// no two readers of the request (nginx, this server, the reader) may take different ones.
std::optional<Pedido> LePedido(const PedidoRecebido& req)
{
    Pedido p;
    p.metodo = QByteArray::fromStdString(req.metodo);
    p.caminho = QString::fromStdString(req.caminho).mid(Prefixo.size());
    p.origem = OrigemDoPedido(QByteArray::fromStdString(req.Cabecalho("Host")),
                              QByteArray::fromStdString(req.Cabecalho("X-Forwarded-Proto")));
    for (const auto& [nome, valor] : req.campos) {
        const QString campo = QString::fromStdString(nome);
        if (p.campos.contains(campo))
            return std::nullopt;
        p.campos.insert(campo, QByteArray::fromStdString(valor));
    }
    return p;
}

// The most a form-urlencoded body may carry; the page posts multipart forms, which only the
// request's own bound holds.
constexpr size_t MaximoFormularioUrl = 8192;

bool ComecaCom(std::string_view texto, std::string_view inicio)
{
    return texto.substr(0, inicio.size()) == inicio;
}

// Adds the body's fields, of a form urlencoded or multipart, to the request's; the status of a
// body that cannot be read so.
std::optional<int> LeCamposDoCorpo(PedidoRecebido& req)
{
    const std::string tipo = req.Cabecalho("Content-Type");
    std::optional<ParesHttp> campos;
    if (ComecaCom(tipo, "application/x-www-form-urlencoded")) {
        if (req.corpo.size() > MaximoFormularioUrl)
            return 413;
        campos = CamposDaConsulta(req.corpo);
    } else if (ComecaCom(tipo, "multipart/form-data")) {
        if (!(campos = CamposDoFormulario(tipo, req.corpo)))
            return 400;
    }
    if (campos)
        req.campos.insert(req.campos.end(), campos->begin(), campos->end());
    return std::nullopt;
}

std::string_view Vista(boost::beast::string_view s)
{
    return {s.data(), s.size()};
}

// The request's line and headers, its query's fields among them.
PedidoRecebido PedidoDaCabeca(const http::request<http::string_body>& cabeca)
{
    PedidoRecebido p;
    p.metodo = std::string(Vista(cabeca.method_string()));
    const std::string_view alvo = Vista(cabeca.target());
    const size_t interrogacao = alvo.find('?');
    p.caminho = DecodificaUrl(alvo.substr(0, interrogacao), false);
    if (interrogacao != std::string_view::npos)
        p.consulta = alvo.substr(interrogacao + 1);
    for (const auto& campo : cabeca)
        p.cabecalhos.emplace_back(Vista(campo.name_string()), Vista(campo.value()));
    p.campos = CamposDaConsulta(p.consulta);
    return p;
}

// The longest request line answered: a longer one is 414.
constexpr size_t MaximoLinhaDoPedido = 8192;

size_t TamanhoDaLinha(const http::request<http::string_body>& cabeca)
{
    return cabeca.method_string().size() + cabeca.target().size() + sizeof " HTTP/1.1\r\n";
}

bool MetodoConhecido(const std::string& metodo)
{
    static const std::string metodos[] = {"GET", "HEAD", "POST", "PUT", "DELETE", "PATCH", "OPTIONS"};
    return std::find(std::begin(metodos), std::end(metodos), metodo) != std::end(metodos);
}

// A client as its connections are counted: its address, an IPv6 one by its /64, which one
// machine holds whole.
std::string ClienteDe(const sockaddr_storage& a)
{
    char texto[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, texto, sizeof texto);
    } else if (a.ss_family == AF_INET6) {
        in6_addr ip = reinterpret_cast<const sockaddr_in6&>(a).sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&ip)) {
            inet_ntop(AF_INET, ip.s6_addr + 12, texto, sizeof texto);
        } else {
            std::fill(ip.s6_addr + 8, ip.s6_addr + 16, 0);
            inet_ntop(AF_INET6, &ip, texto, sizeof texto);
        }
    }
    return texto;
}

int PortaDe(const sockaddr_storage& a)
{
    return a.ss_family == AF_INET    ? ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port)
           : a.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port)
                                     : 0;
}

sockaddr_storage Ponta(int soquete, bool remota)
{
    sockaddr_storage a{};
    socklen_t n = sizeof a;
    if ((remota ? ::getpeername(soquete, reinterpret_cast<sockaddr*>(&a), &n)
                : ::getsockname(soquete, reinterpret_cast<sockaddr*>(&a), &n)) != 0)
        a.ss_family = AF_UNSPEC;
    return a;
}

// The answer's media types sent compressed when the client accepts gzip: text, and the
// structured types browsers read as text.
bool Comprimivel(const QByteArray& tipo)
{
    static const QByteArray textos[] = {"image/svg+xml", "application/javascript", "application/json", "application/xml",
                                        "application/xhtml+xml"};
    return (tipo.startsWith("text/") && tipo != "text/event-stream") ||
           std::find(std::begin(textos), std::end(textos), tipo) != std::end(textos);
}

// `dados` in gzip; empty when zlib fails.
QByteArray Gzip(const QByteArray& dados)
{
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray saida(qsizetype(deflateBound(&z, uLong(dados.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    const bool feito = deflate(&z, Z_FINISH) == Z_STREAM_END;
    saida.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return feito ? saida : QByteArray();
}

// The first and last byte a Range header's single range asks of `tamanho` bytes ("bytes=A-B",
// "bytes=A-", "bytes=-N"); {-1, -1} when no byte can be given; none for a header to ignore.
std::optional<std::pair<qint64, qint64>> FaixaPedida(const QByteArray& faixa, qint64 tamanho)
{
    const qsizetype traco = faixa.indexOf('-');
    if (!faixa.startsWith("bytes=") || faixa.contains(',') || traco < 0)
        return std::nullopt;
    const QByteArray antes = faixa.mid(6, traco - 6).trimmed(), depois = faixa.mid(traco + 1).trimmed();
    bool ok = false;
    qint64 inicio = 0, fim = tamanho - 1;
    if (antes.isEmpty()) { // the last N bytes
        const qint64 ultimos = depois.toLongLong(&ok);
        if (!ok || ultimos < 0)
            return std::nullopt;
        inicio = ultimos == 0 ? tamanho : std::max<qint64>(0, tamanho - ultimos);
    } else {
        inicio = antes.toLongLong(&ok);
        if (!ok || inicio < 0)
            return std::nullopt;
        if (!depois.isEmpty()) {
            const qint64 ultimo = depois.toLongLong(&ok);
            if (!ok || ultimo < inicio)
                return std::nullopt;
            fim = std::min(fim, ultimo);
        }
    }
    if (inicio >= tamanho)
        return std::pair<qint64, qint64>{-1, -1};
    return std::pair{inicio, fim};
}

// A GET's single byte range of a whole answer that is not compressed, as media players ask for
// it: Safari plays no sound served without it. Several ranges, a range tied to a version
// (If-Range), other forms and compressible text get the whole answer, as a server may.
Resposta ComFaixa(Resposta r, const std::string& faixa, bool temSeVersao)
{
    if (r.status != 200 || Comprimivel(r.tipo))
        return r;
    r.cabecalhos.emplaceBack("Accept-Ranges", "bytes");
    const std::optional<std::pair<qint64, qint64>> pedida = temSeVersao ? std::nullopt
                                                                        : FaixaPedida(QByteArray::fromStdString(faixa).trimmed(),
                                                                                      r.corpo.size());
    if (!pedida)
        return r;
    const auto [inicio, fim] = *pedida;
    const QByteArray total = QByteArray::number(r.corpo.size());
    if (inicio < 0) {
        r.status = 416;
        r.corpo.clear();
        r.cabecalhos.emplaceBack("Content-Range", "bytes */" + total);
        return r;
    }
    r.status = 206;
    r.corpo = r.corpo.mid(inicio, fim - inicio + 1);
    r.cabecalhos.emplaceBack("Content-Range",
                             "bytes " + QByteArray::number(inicio) + '-' + QByteArray::number(fim) + '/' + total);
    return r;
}

// How an answer goes out.
struct Envio {
    bool gzip = false;     // the client accepts gzip
    bool fecha = false;    // the connection closes after it
    bool soCabeca = false; // HEAD: the headers only
};

// An answer as it goes on the wire: its status line, its own headers and the ones every answer
// carries, its body.
QByteArray TextoDaResposta(const Resposta& r, const Envio& envio)
{
    const bool semCorpo = r.status < 200 || r.status == 204 || r.status == 304;
    QByteArray corpo = semCorpo ? QByteArray() : r.corpo;
    const QByteArray comprimido = envio.gzip && !corpo.isEmpty() && Comprimivel(r.tipo) ? Gzip(corpo) : QByteArray();
    if (!comprimido.isEmpty())
        corpo = comprimido;
    const boost::beast::string_view razao = http::obsolete_reason(http::int_to_status(unsigned(r.status)));
    QByteArray t = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + QByteArray(razao.data(), qsizetype(razao.size())) + "\r\n";
    const auto poe = [&t](const QByteArray& nome, const QByteArray& valor) { t += nome + ": " + valor + "\r\n"; };
    bool temPolitica = false;
    for (const auto& [nome, valor] : r.cabecalhos) {
        poe(nome, valor);
        temPolitica = temPolitica || nome.compare("Content-Security-Policy", Qt::CaseInsensitive) == 0;
    }
    if (!temPolitica)
        poe("Content-Security-Policy", PoliticaSeguranca);
    for (const auto& [nome, valor] : CabecalhosFixos)
        poe(nome, valor);
    // Text is compressed as the request's Accept-Encoding asks: a cache in front must keep one
    // copy per encoding.
    poe("Vary", "Accept-Encoding");
    if (!semCorpo) {
        poe("Content-Type", r.tipo);
        poe("Content-Length", QByteArray::number(corpo.size()));
    }
    if (!comprimido.isEmpty())
        poe("Content-Encoding", "gzip");
    poe("Connection", envio.fecha ? "close" : "keep-alive");
    t += "\r\n";
    if (!envio.soCabeca)
        t += corpo;
    return t;
}

bool Envia(ConexaoHttp& conexao, const Resposta& r, const Envio& envio)
{
    const QByteArray texto = TextoDaResposta(r, envio);
    return conexao.EscreveTudo({texto.constData(), size_t(texto.size())});
}

// A refusal written at once, whatever the request: a busy server or a client over its share
// spends no thread reading it, and a request that met a limit before it could be answered (its
// head too long or too slow) still hears why.
void EnviaRecusa(int soquete, int status)
{
    Resposta r = RespostaDeErro(status, MensagemDoStatus(status));
    r.cabecalhos.emplaceBack("Retry-After", "1");
    const QByteArray texto = TextoDaResposta(r, {false, true, false});
    (void)::send(soquete, texto.constData(), size_t(texto.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Closes a connection whose request was refused unread: what the client still sends is drained,
// for at most `demora`, so that closing sends no reset that could drop the answer on its way.
void FechaRecusada(int soquete, std::chrono::milliseconds demora)
{
    ::shutdown(soquete, SHUT_WR);
    const auto prazo = Relogio::now() + demora;
    char lixo[16384];
    for (;;) {
        const ssize_t n = ::recv(soquete, lixo, sizeof lixo, MSG_DONTWAIT);
        if (n > 0)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            break;
        const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - Relogio::now()).count();
        pollfd p{soquete, POLLIN, 0};
        if (falta <= 0 || ::poll(&p, 1, int(falta)) <= 0)
            break;
    }
    ::close(soquete);
}

// Set on the thread that refuses connections when every other thread is held.
thread_local bool fioDeRecusa = false;

// What the pool and the connections share: when a request last began or ended, and how many
// connections wait for a thread.
struct Movimento {
    std::atomic<int64_t> ultimo{AgoraMs()};
    std::atomic<int> esperando{0};
};

// The pool of threads connections are served on, with one more thread that refuses: once every
// thread has been held for `parada` without a request beginning or ending, a new connection, and
// any waiting, is answered "busy" at once, so nginx tries another process instead of waiting for
// this one.
class Fios {
public:
    Fios(int n, std::chrono::milliseconds parada, Movimento& movimento) : n_(n), parada_(parada), movimento_(movimento)
    {
        for (int i = 0; i < n; ++i)
            fios_.emplace_back([this] { Trabalha(); });
        fios_.emplace_back([this] { Recusador(); });
    }
    ~Fios() { Encerra(); }

    void Poe(std::function<void()> tarefa)
    {
        std::lock_guard trava(trava_);
        if (ocupadas_ == n_ && Parada()) {
            recusas_.push_back(std::move(tarefa));
        } else {
            fila_.push_back(std::move(tarefa));
            movimento_.esperando = int(fila_.size());
            temTarefa_.notify_one();
        }
        // The refusing thread watches while connections wait.
        temRecusa_.notify_one();
    }

    // Ends once every connection taken is served.
    void Encerra()
    {
        {
            std::lock_guard trava(trava_);
            fim_ = true;
        }
        temTarefa_.notify_all();
        temRecusa_.notify_all();
        for (std::thread& t : fios_)
            if (t.joinable())
                t.join();
    }

private:
    bool Parada() const { return AgoraMs() - movimento_.ultimo >= parada_.count(); }

    void Trabalha()
    {
        for (;;) {
            std::function<void()> tarefa;
            {
                std::unique_lock trava(trava_);
                temTarefa_.wait(trava, [this] { return fim_ || !fila_.empty(); });
                if (fila_.empty())
                    return;
                tarefa = std::move(fila_.front());
                fila_.pop_front();
                movimento_.esperando = int(fila_.size());
                ++ocupadas_;
            }
            movimento_.ultimo = AgoraMs();
            tarefa();
            movimento_.ultimo = AgoraMs();
            std::lock_guard trava(trava_);
            --ocupadas_;
        }
    }

    // While connections wait, looks once per `parada` whether the threads still stand.
    void Recusador()
    {
        fioDeRecusa = true;
        std::unique_lock trava(trava_);
        for (;;) {
            if (!fila_.empty() && ocupadas_ == n_ && Parada()) {
                std::move(fila_.begin(), fila_.end(), std::back_inserter(recusas_));
                fila_.clear();
                movimento_.esperando = 0;
            }
            if (!recusas_.empty()) {
                std::deque<std::function<void()>> agora;
                agora.swap(recusas_);
                trava.unlock();
                for (auto& tarefa : agora)
                    tarefa();
                trava.lock();
                continue;
            }
            if (fim_)
                return;
            const int64_t falta = parada_.count() - (AgoraMs() - movimento_.ultimo);
            if (fila_.empty())
                temRecusa_.wait(trava);
            else
                temRecusa_.wait_for(trava, std::chrono::milliseconds(std::max<int64_t>(1, falta)));
        }
    }

    const int n_;
    std::chrono::milliseconds parada_;
    Movimento& movimento_;
    std::mutex trava_;
    std::condition_variable temTarefa_, temRecusa_;
    std::deque<std::function<void()>> fila_, recusas_;
    int ocupadas_ = 0;
    bool fim_ = false;
    std::vector<std::thread> fios_;
};

// Connections in progress by client, so that no client holds more than its share of threads.
class PorCliente {
public:
    bool Entra(const std::string& cliente, int maximo)
    {
        std::lock_guard trava(trava_);
        int& n = conexoes_[cliente];
        if (n >= maximo)
            return false;
        ++n;
        return true;
    }
    void Sai(const std::string& cliente)
    {
        std::lock_guard trava(trava_);
        if (--conexoes_[cliente] <= 0)
            conexoes_.erase(cliente);
    }

private:
    std::mutex trava_;
    std::unordered_map<std::string, int> conexoes_;
};

// How a request left its connection.
enum class Desfecho {
    Segue,    // answered; the next request may come
    Fecha,    // answered, or the client gone: the connection closes
    Recusado, // refused before all of it was read: what is left is drained, then it closes
};

// Requests one connection may carry; the last answer says it closes.
constexpr int PedidosPorConexao = 1000;

} // namespace

struct ServidorWeb::Interno {
    Interno(Leitor& l, int n, LimitesHttp lim, OpcoesPublicacao opcoes)
        // A quarter of the threads may check passwords at once; the rest stay with the readers.
        : leitor(l), fios(n), limites(std::move(lim)), porCliente(std::max(1, n / 2)),
          porteiro(opcoes.membros, std::max(1, n / 4)), publicacao(std::move(opcoes), porteiro)
    {
    }
    ~Interno()
    {
        if (soquete >= 0)
            ::close(soquete);
    }

    void Atende(int conectado);
    Desfecho UmPedido(ConexaoHttp& conexao, boost::beast::flat_buffer& guardado, bool ultimo);
    std::optional<Resposta> Recusa(const PedidoRecebido& req) const;
    Resposta Responde(const PedidoRecebido& req) const;

    Leitor& leitor;
    const int fios;
    const LimitesHttp limites;
    const int porCliente;
    Porteiro porteiro;
    Publicacao publicacao;
    Movimento movimento;
    PorCliente clientes;
    int soquete = -1;            // the listening socket, once bound
    std::atomic<int> escuta{-1}; // the same, -1 once the server stops
};

void ServidorWeb::Interno::Atende(int conectado)
{
    const std::string cliente = ClienteDe(Ponta(conectado, true));
    const bool proxy = limites.proxies.contains(QString::fromStdString(cliente));
    if (fioDeRecusa || !clientes.Entra(cliente, proxy ? INT_MAX : porCliente)) {
        EnviaRecusa(conectado, 503);
        FechaRecusada(conectado, std::chrono::milliseconds(0));
        return;
    }
    ConexaoHttp conexao(conectado, limites, escuta);
    boost::beast::flat_buffer guardado;
    Desfecho desfecho = Desfecho::Fecha;
    for (int n = PedidosPorConexao; n > 0; --n) {
        // A connection kept open gives its thread to one that waits.
        const bool primeiro = n == PedidosPorConexao;
        if (!conexao.EsperaPedido(guardado.size() > 0, [&] { return !primeiro && movimento.esperando > 0; }))
            break;
        conexao.ComecaPedido();
        desfecho = UmPedido(conexao, guardado, n == 1);
        movimento.ultimo = AgoraMs();
        if (desfecho != Desfecho::Segue)
            break;
    }
    if (conexao.Recusa() != 0 && !conexao.Escreveu())
        EnviaRecusa(conectado, conexao.Recusa());
    if (desfecho == Desfecho::Recusado) {
        FechaRecusada(conectado, std::chrono::milliseconds(200));
    } else {
        ::shutdown(conectado, SHUT_RDWR);
        ::close(conectado);
    }
    clientes.Sai(cliente);
}

Desfecho ServidorWeb::Interno::UmPedido(ConexaoHttp& conexao, boost::beast::flat_buffer& guardado, bool ultimo)
{
    http::request_parser<http::string_body> leitura;
    // The connection bounds the head exactly; this bound holds what a client sent behind it.
    leitura.header_limit(uint32_t(limites.cabeca) + 4096);
    // Each request's own bound is kept before its body is read (`Recusa`).
    leitura.body_limit(std::numeric_limits<std::uint64_t>::max());
    boost::beast::error_code erro;
    http::read_header(conexao, guardado, leitura, erro);
    if (erro == http::error::header_limit)
        conexao.Recusa(431);
    if (conexao.Recusa() != 0)
        return Desfecho::Recusado;
    if (erro == http::error::end_of_stream || erro == http::error::partial_message || erro == boost::asio::error::eof ||
        erro == boost::asio::error::timed_out)
        return Desfecho::Fecha;
    if (erro) {
        Envia(conexao, RespostaDeErro(400, ErroPedido), {false, true, false});
        return Desfecho::Recusado;
    }
    PedidoRecebido req = PedidoDaCabeca(leitura.get());
    const auto envia = [&](const Resposta& r, bool fecha) {
        return Envia(conexao, r,
                     {req.Cabecalho("Accept-Encoding").find("gzip") != std::string::npos, fecha, req.metodo == "HEAD"});
    };
    std::optional<Resposta> recusa = TamanhoDaLinha(leitura.get()) > MaximoLinhaDoPedido ? RespostaDeErro(414, ErroPedido)
                                                                                         : Recusa(req);
    if (recusa) {
        envia(*recusa, true);
        return Desfecho::Recusado;
    }
    if (!leitura.is_done()) {
        if (strcasecmp(req.Cabecalho("Expect").c_str(), "100-continue") == 0 &&
            !conexao.EscreveTudo("HTTP/1.1 100 Continue\r\n\r\n"))
            return Desfecho::Fecha;
        http::read(conexao, guardado, leitura, erro);
        if (conexao.Recusa() != 0)
            return Desfecho::Recusado;
        if (erro)
            return Desfecho::Fecha;
        req.corpo = std::move(leitura.get().body());
    }
    const bool fecha = ultimo || !leitura.get().keep_alive();
    const std::optional<int> corpoIlegivel = LeCamposDoCorpo(req);
    const Resposta resposta = corpoIlegivel
                                  ? RespostaDeErro(*corpoIlegivel, MensagemDoStatus(*corpoIlegivel))
                                  : ComFaixa(Responde(req), req.metodo == "GET" ? req.Cabecalho("Range") : std::string(),
                                             req.TemCabecalho("If-Range"));
    return envia(resposta, fecha) && !fecha ? Desfecho::Segue : Desfecho::Fecha;
}

// Why a request is answered before its body is read; nothing when it goes on.
std::optional<Resposta> ServidorWeb::Interno::Recusa(const PedidoRecebido& req) const
{
    if (!MetodoConhecido(req.metodo))
        return RespostaDeErro(400, ErroPedido);
    if (PedidoDePublicar(req))
        return publicacao.Recusa(req);
    if (const std::optional<int> recusa = RecusaDoCorpoDoLeitor(req))
        return RespostaDeErro(*recusa, MensagemDoStatus(*recusa));
    return std::nullopt;
}

Resposta ServidorWeb::Interno::Responde(const PedidoRecebido& req) const
{
    const bool le = req.metodo == "GET" || req.metodo == "HEAD";
    try {
        if (PedidoDePublicar(req))
            return publicacao.Atende(req);
        if (le && req.caminho == "/ler/_club")
            return EntradaNoClub(porteiro, req);
        if (ComecaCom(req.caminho, Prefixo.toStdString())) {
            const std::optional<Pedido> pedido = LePedido(req);
            return pedido ? leitor.Atende(*pedido) : RespostaDeErro(400, ErroPedido);
        }
        if (le && req.caminho == "/ler") {
            Resposta r;
            r.status = 301;
            r.cabecalhos.emplaceBack("Location", "/ler/");
            return r;
        }
        return RespostaDeErro(404, ErroNaoEncontrado);
    } catch (const std::exception&) {
        // A handler's C++ exception ends the request with an answer, never the thread.
        return RespostaDeErro(500, QStringLiteral("Erro interno do servidor."));
    }
}

ServidorWeb::ServidorWeb(Leitor& leitor, int fios, LimitesHttp limites, OpcoesPublicacao publicacao)
    : d_(new Interno(leitor, std::max(1, fios), std::move(limites), std::move(publicacao)))
{
}

ServidorWeb::~ServidorWeb() = default;

int ServidorWeb::Escuta(const QString& endereco, int porta)
{
    addrinfo dicas{};
    dicas.ai_family = AF_UNSPEC;
    dicas.ai_socktype = SOCK_STREAM;
    dicas.ai_flags = AI_PASSIVE;
    addrinfo* enderecos = nullptr;
    const std::string host = endereco.toStdString(), servico = std::to_string(porta);
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), servico.c_str(), &dicas, &enderecos) != 0)
        return -1;
    int s = -1;
    for (const addrinfo* a = enderecos; a && s < 0; a = a->ai_next) {
        s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        const int sim = 1, nao = 0;
        ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
        if (a->ai_family == AF_INET6)
            ::setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &nao, sizeof nao);
        // The kernel's longest queue: a burst of connections never waits for TCP to try again.
        if (::bind(s, a->ai_addr, a->ai_addrlen) != 0 || ::listen(s, SOMAXCONN) != 0) {
            ::close(s);
            s = -1;
        }
    }
    ::freeaddrinfo(enderecos);
    if (s < 0)
        return -1;
    d_->soquete = s;
    d_->escuta = s;
    return PortaDe(Ponta(s, false));
}

bool ServidorWeb::Serve()
{
    if (d_->soquete < 0)
        return false;
    Fios fios(d_->fios, d_->limites.parada, d_->movimento);
    while (d_->escuta != -1) {
        // `Para` is seen within a tenth of a second.
        pollfd p{d_->soquete, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int conectado = ::accept4(d_->soquete, nullptr, nullptr, SOCK_CLOEXEC);
        if (conectado < 0) {
            // Out of descriptors: the waiting connection stays queued until one is freed.
            if (errno == EMFILE || errno == ENFILE)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Each answer is written whole at once: nothing is gained by holding its last bytes.
        const int sim = 1;
        ::setsockopt(conectado, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
        fios.Poe([this, conectado] { d_->Atende(conectado); });
    }
    return true;
}

void ServidorWeb::Para()
{
    d_->escuta = -1;
}

void ServidorWeb::AtendeConexao(int soquete)
{
    d_->Atende(soquete);
}
