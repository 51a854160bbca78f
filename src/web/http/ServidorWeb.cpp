// The HTTP side of quelar-web, on cpp-httplib.
#include "ServidorWeb.h"
#include "publicacao/CatalogoPublicado.h"
#include "publicacao/LivroPublicado.h"
#include "web/Paginas.h"
#include "web/Partida.h"
#include <QRegularExpression>
#include <arpa/inet.h>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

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

void Escreve(const Resposta& r, httplib::Response& res)
{
    res.status = r.status;
    if (r.status != 204)
        res.set_content(r.corpo.constData(), size_t(r.corpo.size()), r.tipo.constData());
    for (const auto& [nome, valor] : r.cabecalhos)
        res.set_header(nome.toStdString(), valor.toStdString());
    if (!res.has_header("Content-Security-Policy"))
        res.set_header("Content-Security-Policy", PoliticaSeguranca);
    for (const auto& [nome, valor] : CabecalhosFixos)
        res.set_header(nome, valor);
    // httplib compresses a text answer as the request's Accept-Encoding asks: a cache in front
    // must keep one copy per encoding.
    res.set_header("Vary", "Accept-Encoding");
}

const QString ErroGrande = QStringLiteral("Pedido grande demais.");
const QString ErroSemTamanho = QStringLiteral("O pedido precisa dizer o tamanho do corpo.");
const QString ErroComprimido = QStringLiteral("O corpo do pedido não pode vir comprimido.");
const QString ErroDemorou = QStringLiteral("O pedido demorou demais para chegar.");
const QString ErroCabeca = QStringLiteral("Cabeçalhos grandes demais.");
const QString ErroOcupado = QStringLiteral("O servidor está ocupado: tente de novo em instantes.");

QString MensagemDoStatus(int status)
{
    switch (status) {
    case 404: return ErroNaoEncontrado;
    case 408: return ErroDemorou;
    case 411: return ErroSemTamanho;
    case 413: return ErroGrande;
    case 415: return ErroComprimido;
    case 431: return ErroCabeca;
    case 503: return ErroOcupado;
    default: return ErroPedido;
    }
}

// Why a request's body is not read, as a status: a body is read only when its length is said,
// within `maximo`, and as it stands (httplib would inflate a compressed one past any limit).
// `levaCorpo`: a request that must say its length. Checked before the body is read; the
// connection then closes, its body unread.
std::optional<int> RecusaDoCorpo(const httplib::Request& req, qint64 maximo, bool levaCorpo)
{
    if (req.has_header("Content-Encoding"))
        return 415;
    if (req.has_header("Transfer-Encoding"))
        return 411;
    if (!req.has_header("Content-Length"))
        return levaCorpo ? std::optional<int>(411) : std::nullopt;
    const std::string tamanho = req.get_header_value("Content-Length");
    if (req.get_header_value_count("Content-Length") > 1 || tamanho.empty() || tamanho.size() > 18 ||
        tamanho.find_first_not_of("0123456789") != std::string::npos)
        return 400;
    const long long n = std::stoll(tamanho);
    if (n > maximo)
        return 413;
    return !levaCorpo && n > 0 ? std::optional<int>(400) : std::nullopt;
}

// The reader's requests: a body only in a POST (PUT, PATCH and DELETE are refused unread by the
// reader anyway, but must still say their length), at most `MaximoCorpo`.
std::optional<int> RecusaDoCorpoDoLeitor(const httplib::Request& req)
{
    const bool levaCorpo = req.method == "POST" || req.method == "PUT" || req.method == "PATCH" || req.method == "DELETE";
    return RecusaDoCorpo(req, MaximoCorpo, levaCorpo);
}

const std::string PrefixoPublicar = "/ler/_publicar/";

bool PedidoDePublicar(const httplib::Request& req)
{
    return req.path.rfind(PrefixoPublicar, 0) == 0;
}

// Publishing's answers are plain text, for the program and the play tool to show as they are.
Resposta Texto(int status, const QString& mensagem)
{
    Resposta r;
    r.status = status;
    r.tipo = "text/plain; charset=utf-8";
    r.corpo = mensagem.toUtf8();
    r.cabecalhos.emplaceBack("Cache-Control", "no-store");
    return r;
}

const QString ErroSemMembros = QStringLiteral(
    "Esta biblioteca não recebe livros: o servidor não tem uma lista de membros (quelar-web --membros).");
const QString ErroClubSemMembros =
    QStringLiteral("O club desta biblioteca está fechado: o servidor não tem uma lista de membros (quelar-web --membros).");
const QString ErroLogin = QStringLiteral("Login ou senha do club errados.");
const QString ErroHost = QStringLiteral("O pedido não diz um endereço (Host) válido.");
const QString ErroGrupo = QStringLiteral("O grupo do catálogo foi dado mais de uma vez.");
// The realm nginx guards the club's folder with: one login serves both.
constexpr const char* Reino = "Basic realm=\"club NORV\", charset=\"UTF-8\"";

struct Credencial {
    QByteArray login, senha;
};

// The login and password of a Basic "Authorization" header, when there is exactly one.
std::optional<Credencial> LeCredencial(const httplib::Request& req)
{
    if (req.get_header_value_count("Authorization") != 1)
        return std::nullopt;
    const std::string valor = req.get_header_value("Authorization");
    if (valor.size() > 1024 || strncasecmp(valor.c_str(), "Basic ", 6) != 0)
        return std::nullopt;
    const auto lido = QByteArray::fromBase64Encoding(QByteArray::fromStdString(valor.substr(6)).trimmed(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype doisPontos = lido ? lido.decoded.indexOf(':') : -1;
    if (doisPontos <= 0)
        return std::nullopt;
    return Credencial{lido.decoded.left(doisPontos), lido.decoded.mid(doisPontos + 1)};
}

// Checks a request's Basic login against the members file as it is now. bcrypt takes a thread
// for as long as its cost says: at most `vagas` checks run at once, and a request past them is
// told the server is busy, so guessers never hold the threads readers need.
class Porteiro {
public:
    Porteiro(std::shared_ptr<ArquivoDeMembros> membros, int vagas) : membros_(std::move(membros)), livres_(vagas) {}

    bool TemMembros() const { return membros_ != nullptr; }

    // Why the request's login does not pass: 401, or 503 when every check is taken. After
    // `TemMembros`.
    std::optional<Resposta> Recusa(const httplib::Request& req) const
    {
        const std::optional<Credencial> c = LeCredencial(req);
        const Entrada entrada = c ? Confere(*c) : Entrada::Recusada;
        if (entrada == Entrada::Membro)
            return std::nullopt;
        if (entrada == Entrada::Ocupado) {
            Resposta r = Texto(503, ErroOcupado);
            r.cabecalhos.emplaceBack("Retry-After", "1");
            return r;
        }
        Resposta r = Texto(401, ErroLogin);
        r.cabecalhos.emplaceBack("WWW-Authenticate", Reino);
        return r;
    }

private:
    enum class Entrada { Membro, Recusada, Ocupado };

    Entrada Confere(const Credencial& c) const
    {
        if (livres_.fetch_sub(1) <= 0) {
            ++livres_;
            return Entrada::Ocupado;
        }
        const bool confere = membros_->Atuais()->Confere(c.login, c.senha);
        ++livres_;
        return confere ? Entrada::Membro : Entrada::Recusada;
    }

    const std::shared_ptr<ArquivoDeMembros> membros_;
    mutable std::atomic<int> livres_;
};

// PUT and DELETE /ler/_publicar/NOME: everything that can be refused is refused before the
// package is read, so a stranger sends nothing past its headers.
class Publicacao {
public:
    Publicacao(OpcoesPublicacao opcoes, const Porteiro& porteiro) : o_(std::move(opcoes)), porteiro_(porteiro) {}

    std::optional<Resposta> Recusa(const httplib::Request& req) const
    {
        const bool poe = req.method == "PUT";
        if (!poe && req.method != "DELETE") {
            Resposta r = Texto(405, ErroMetodo);
            r.cabecalhos.emplaceBack("Allow", "PUT, DELETE");
            return r;
        }
        if (!porteiro_.TemMembros())
            return Texto(403, ErroSemMembros);
        if (!NomePublicavel(Nome(req)))
            return Texto(400, NomeImpublicavel);
        if (std::optional<Resposta> recusa = porteiro_.Recusa(req))
            return recusa;
        if (!Origem(req))
            return Texto(400, ErroHost);
        if (req.get_param_value_count("grupo") > 1)
            return Texto(400, ErroGrupo);
        if (const std::optional<int> s = RecusaDoCorpo(req, MaximoPacote, poe))
            return Texto(*s, *s == 413 ? QStringLiteral("Pacote recusado: ") + LimitesPacote{}.PassaDosBytes()
                                       : MensagemDoStatus(*s));
        return std::nullopt;
    }

    // After `Recusa` let the request through: its login is a member's.
    Resposta Atende(const httplib::Request& req) const
    {
        const QString nome = Nome(req);
        const QByteArray login = LeCredencial(req)->login;
        if (req.method == "DELETE") {
            const ResultadoPublicacao r = RemoveLivro(o_.biblioteca, nome, login);
            return r.status == 204 ? Texto(204, {}) : Texto(r.status, r.mensagem);
        }
        const PedidoPublicacao pedido{nome, QString::fromStdString(req.get_param_value("grupo")), login, o_.aoPassar};
        const ResultadoPublicacao r =
            PublicaLivro(o_.biblioteca, pedido, QByteArrayView(req.body.data(), qsizetype(req.body.size())), Regras());
        if (r.status != 200 && r.status != 201)
            return Texto(r.status, r.mensagem);
        const QString link = *Origem(req) + QStringLiteral("/ler/") + LocalPublicado(nome);
        Resposta resposta = Texto(r.status, link);
        resposta.cabecalhos.emplaceBack("Location", link.toUtf8());
        return resposta;
    }

private:
    // The package held to what the library's readers open: a text or a picture they would refuse
    // is refused before it is published.
    RegrasPublicacao Regras() const
    {
        RegrasPublicacao r{{}, std::min(PixelsMaximosFigura, PixelsPorFiguraWeb), o_.cota};
        r.pacote.texto = MaximoLivroWeb;
        return r;
    }

    static QString Nome(const httplib::Request& req) { return QString::fromStdString(req.path.substr(PrefixoPublicar.size())); }

    // Where the reader's link begins: the option, else the address the client asked for.
    std::optional<QString> Origem(const httplib::Request& req) const
    {
        if (!o_.origem.isEmpty())
            return o_.origem;
        if (req.get_header_value_count("Host") != 1)
            return std::nullopt;
        // The same reading of the address as the pages' previews, so both links agree.
        const QString origem = OrigemDoPedido(QByteArray::fromStdString(req.get_header_value("Host")),
                                              QByteArray::fromStdString(req.get_header_value("X-Forwarded-Proto")));
        if (origem.isEmpty())
            return std::nullopt;
        return origem;
    }

    const OpcoesPublicacao o_;
    const Porteiro& porteiro_;
};

// GET /ler/_club, which nginx asks before it serves the club's folder (auth_request): 204 for a
// member's login, so bcrypt runs on a thread here and never in nginx's one worker.
Resposta EntradaNoClub(const Porteiro& porteiro, const httplib::Request& req)
{
    if (!porteiro.TemMembros())
        return Texto(403, ErroClubSemMembros);
    if (std::optional<Resposta> recusa = porteiro.Recusa(req))
        return *recusa;
    return Texto(204, {});
}

// The refusal a request met before its body was read; set as its headers are read, for the
// route handler on the same thread.
thread_local std::optional<Resposta> recusaDaLinha;

// The request's fields, the query's and the body's together. A field named twice is refused:
// no two readers of the request (nginx, httplib, the reader) may take different ones.
std::optional<Pedido> LePedido(const httplib::Request& req)
{
    Pedido p;
    p.metodo = QByteArray::fromStdString(req.method);
    p.caminho = QString::fromStdString(req.path).mid(Prefixo.size());
    p.origem = OrigemDoPedido(QByteArray::fromStdString(req.get_header_value("Host")),
                              QByteArray::fromStdString(req.get_header_value("X-Forwarded-Proto")));
    const auto poe = [&p](const std::string& nome, const std::string& valor) {
        const QString campo = QString::fromStdString(nome);
        if (p.campos.contains(campo))
            return false;
        p.campos.insert(campo, QByteArray::fromStdString(valor));
        return true;
    };
    for (const auto& [nome, valor] : req.params)
        if (!poe(nome, valor))
            return std::nullopt;
    for (const auto& [nome, parte] : req.files)
        if (!poe(nome, parte.content))
            return std::nullopt;
    return p;
}

// A client as its connections are counted: its address, an IPv6 one by its /64, which one
// machine holds whole.
std::string ClienteDe(const sockaddr_storage& a, bool prefixo)
{
    char texto[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, texto, sizeof texto);
    } else if (a.ss_family == AF_INET6) {
        in6_addr ip = reinterpret_cast<const sockaddr_in6&>(a).sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&ip))
            inet_ntop(AF_INET, ip.s6_addr + 12, texto, sizeof texto);
        else {
            if (prefixo)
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

sockaddr_storage Ponta(socket_t soquete, bool remota)
{
    sockaddr_storage a{};
    socklen_t n = sizeof a;
    if ((remota ? ::getpeername(soquete, reinterpret_cast<sockaddr*>(&a), &n)
                : ::getsockname(soquete, reinterpret_cast<sockaddr*>(&a), &n)) != 0)
        a.ss_family = AF_UNSPEC;
    return a;
}

// One connection's socket as httplib reads and writes it, within the limits: each wait bounded,
// a request's line and headers bounded in bytes and lines, and a request and its answer each
// bounded in time however slowly their bytes come. The wait for the server stopping is checked
// every tenth of a second.
class Conexao final : public httplib::Stream {
public:
    Conexao(socket_t soquete, const LimitesHttp& limites, const std::atomic<socket_t>& escuta)
        : soquete_(soquete), limites_(limites), escuta_(escuta)
    {
    }

    bool is_readable() const override { return inicio_ < fim_ || Espera(POLLIN, prazoLeitura_); }
    bool is_writable() const override { return Espera(POLLOUT, escrevendo_ ? prazoEscrita_ : Relogio::time_point::max()); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (recusa_ != 0)
            return -1;
        if (inicio_ == fim_) {
            if (!Espera(POLLIN, prazoLeitura_)) {
                if (escuta_ != INVALID_SOCKET) // not the server stopping: the request came too slowly
                    recusa_ = 408;
                return -1;
            }
            const ssize_t n = ::recv(soquete_, buffer_, sizeof buffer_, 0);
            if (n <= 0)
                return n < 0 ? -1 : 0;
            inicio_ = 0;
            fim_ = size_t(n);
        }
        size_t n = std::min(size, fim_ - inicio_);
        if (naCabeca_ && (n = ContaCabeca(n)) == 0)
            return -1;
        std::memcpy(ptr, buffer_ + inicio_, n);
        inicio_ += n;
        return ssize_t(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!escrevendo_) {
            escrevendo_ = true;
            prazoEscrita_ = Relogio::now() + limites_.resposta;
        }
        if (!Espera(POLLOUT, prazoEscrita_))
            return -1;
        const ssize_t n = ::send(soquete_, ptr, size, MSG_NOSIGNAL);
        return n < 0 ? -1 : n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        const sockaddr_storage a = Ponta(soquete_, true);
        ip = ClienteDe(a, false);
        port = PortaDe(a);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        const sockaddr_storage a = Ponta(soquete_, false);
        ip = ClienteDe(a, false);
        port = PortaDe(a);
    }
    socket_t socket() const override { return soquete_; }

    // Waits for the connection's next request while it is idle; false when it should close, as
    // when `cede` says another connection waits for this thread.
    bool EsperaPedido(const std::function<bool()>& cede) const
    {
        return inicio_ < fim_ || Espera(POLLIN, Relogio::now() + limites_.ociosa, cede);
    }
    void ComecaPedido()
    {
        prazoLeitura_ = Relogio::now() + limites_.pedido;
        escrevendo_ = false;
        naCabeca_ = true;
        linhaVazia_ = false;
        bytesCabeca_ = 0;
        linhasCabeca_ = 0;
    }
    // The status of the limit the request met while it was read, 0 when none.
    int Recusa() const { return recusa_; }
    bool Escreveu() const { return escrevendo_; }

private:
    // Whether the socket is ready before the deadline, each wait at most `espera`.
    bool Espera(short evento, Relogio::time_point prazo, const std::function<bool()>& cede = {}) const
    {
        prazo = std::min(prazo, Relogio::now() + limites_.espera);
        for (;;) {
            const auto agora = Relogio::now();
            if (agora >= prazo || escuta_ == INVALID_SOCKET || (cede && cede()))
                return false;
            const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - agora).count();
            pollfd p{soquete_, evento, 0};
            const int n = ::poll(&p, 1, int(std::clamp<int64_t>(falta, 1, 100)));
            if (n > 0)
                return true;
            if (n < 0 && errno != EINTR)
                return false;
        }
    }

    // Counts the request's line and headers as httplib takes them, a byte at a time: the bytes
    // up to their end, or 0 past a limit.
    size_t ContaCabeca(size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            const char c = buffer_[inicio_ + i];
            if (++bytesCabeca_ > limites_.cabeca) {
                recusa_ = 431;
                return 0;
            }
            if (c == '\n') {
                if (linhaVazia_) {
                    naCabeca_ = false;
                    return i + 1;
                }
                if (++linhasCabeca_ > limites_.linhasCabeca) {
                    recusa_ = 431;
                    return 0;
                }
                linhaVazia_ = true;
            } else if (c != '\r') {
                linhaVazia_ = false;
            }
        }
        return n;
    }

    socket_t soquete_;
    const LimitesHttp& limites_;
    const std::atomic<socket_t>& escuta_;
    char buffer_[4096];
    size_t inicio_ = 0, fim_ = 0;
    Relogio::time_point prazoLeitura_ = Relogio::now(), prazoEscrita_ = Relogio::now();
    bool escrevendo_ = false, naCabeca_ = true, linhaVazia_ = false;
    qsizetype bytesCabeca_ = 0;
    int linhasCabeca_ = 0;
    int recusa_ = 0;
};

// The connection this thread serves, for the error handler: a limit met while reading names
// the refusal.
thread_local const Conexao* conexaoDaLinha = nullptr;
// Set on the thread that refuses connections when every other thread is held.
thread_local bool linhaDeRecusa = false;

// A refusal written at once, whatever the request: a busy server or a client over its share
// spends no thread reading it, and a request that met a limit before httplib could answer it
// (its line too long or too slow) still hears why.
void EnviaRecusa(socket_t soquete, int status)
{
    const char* razao = status == 408   ? "Request Timeout"
                        : status == 431 ? "Request Header Fields Too Large"
                                        : "Service Unavailable";
    const Resposta r = RespostaDeErro(status, MensagemDoStatus(status));
    QByteArray texto = "HTTP/1.1 " + QByteArray::number(status) + ' ' + razao + "\r\nContent-Type: " + r.tipo +
                       "\r\nContent-Length: " + QByteArray::number(r.corpo.size()) +
                       "\r\nConnection: close\r\nRetry-After: 1\r\nContent-Security-Policy: " + PoliticaSeguranca + "\r\n";
    for (const auto& [nome, valor] : CabecalhosFixos)
        texto += QByteArray(nome) + ": " + valor + "\r\n";
    texto += "\r\n" + r.corpo;
    (void)::send(soquete, texto.constData(), size_t(texto.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Closes a connection whose request was refused unread: what the client still sends is drained,
// for at most `demora`, so that closing sends no reset that could drop the answer on its way.
void FechaRecusada(socket_t soquete, std::chrono::milliseconds demora)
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

// What the pool and the connections share: when a request last began or ended, and how many
// connections wait for a thread.
struct Movimento {
    std::atomic<int64_t> ultimo{AgoraMs()};
    std::atomic<int> esperando{0};
};

// httplib's pool of threads, with one more thread that refuses: once every thread has been held
// for `parada` without a request beginning or ending, a new connection, and any waiting, is
// answered "busy" at once, so nginx tries another process instead of waiting for this one.
class Linhas final : public httplib::TaskQueue {
public:
    Linhas(int n, std::chrono::milliseconds parada, Movimento& movimento) : n_(n), parada_(parada), movimento_(movimento)
    {
        for (int i = 0; i < n; ++i)
            linhas_.emplace_back([this] { Trabalha(); });
        linhas_.emplace_back([this] { Recusador(); });
    }
    void enqueue(std::function<void()> tarefa) override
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
    void shutdown() override
    {
        {
            std::lock_guard trava(trava_);
            fim_ = true;
        }
        temTarefa_.notify_all();
        temRecusa_.notify_all();
        for (std::thread& t : linhas_)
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
        linhaDeRecusa = true;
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
    std::vector<std::thread> linhas_;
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

// httplib's server with the connections read and written by `Conexao`, counted per client and
// refused when the threads are held.
class ServidorHttp final : public httplib::Server {
public:
    ServidorHttp(int linhas, LimitesHttp limites) : limites_(std::move(limites)), porCliente_(std::max(1, linhas / 2))
    {
        new_task_queue = [this, linhas] { return new Linhas(linhas, limites_.parada, movimento_); };
        set_read_timeout(limites_.espera);
        set_write_timeout(limites_.espera);
        set_keep_alive_max_count(1000);
        // Each request's own bound is kept before its body is read (`recusa`).
        set_payload_max_length(size_t(MaximoPacote));
    }
    void Atende(socket_t soquete) { process_and_close_socket(soquete); }

    // Why a request is answered before its body is read; nothing when it goes on.
    std::function<std::optional<Resposta>(const httplib::Request&)> recusa;

private:
    bool process_and_close_socket(socket_t soquete) override
    {
        const std::string cliente = ClienteDe(Ponta(soquete, true), true);
        const bool proxy = limites_.proxies.contains(QString::fromStdString(cliente));
        if (linhaDeRecusa || !clientes_.Entra(cliente, proxy ? INT_MAX : porCliente_)) {
            EnviaRecusa(soquete, 503);
            FechaRecusada(soquete, std::chrono::milliseconds(0));
            return false;
        }
        Conexao conexao(soquete, limites_, svr_sock_);
        conexaoDaLinha = &conexao;
        bool feito = false, recusada = false;
        for (size_t n = keep_alive_max_count_; n > 0; --n) {
            // A connection kept open gives its thread to one that waits.
            const bool primeiro = n == keep_alive_max_count_;
            if (!conexao.EsperaPedido([&] { return !primeiro && movimento_.esperando > 0; }))
                break;
            conexao.ComecaPedido();
            bool fechada = false;
            feito = process_request(conexao, n == 1, fechada,
                                    [&](httplib::Request& req) {
                                        recusaDaLinha = recusa(req);
                                        recusada = recusaDaLinha.has_value();
                                    });
            movimento_.ultimo = AgoraMs();
            recusada = recusada || conexao.Recusa() != 0;
            if (!feito || fechada || recusada)
                break;
        }
        conexaoDaLinha = nullptr;
        if (conexao.Recusa() != 0 && !conexao.Escreveu())
            EnviaRecusa(soquete, conexao.Recusa());
        if (recusada) {
            FechaRecusada(soquete, std::chrono::milliseconds(200));
        } else {
            ::shutdown(soquete, SHUT_RDWR);
            ::close(soquete);
        }
        clientes_.Sai(cliente);
        return feito;
    }

    const LimitesHttp limites_;
    const int porCliente_;
    Movimento movimento_;
    PorCliente clientes_;
};

} // namespace

struct ServidorWeb::Interno {
    Interno(Leitor& l, int linhas, LimitesHttp limites, OpcoesPublicacao opcoes)
        // A quarter of the threads may check passwords at once; the rest stay with the readers.
        : leitor(l), http(linhas, std::move(limites)), porteiro(opcoes.membros, std::max(1, linhas / 4)),
          publicacao(std::move(opcoes), porteiro)
    {
    }
    Leitor& leitor;
    ServidorHttp http;
    Porteiro porteiro;
    Publicacao publicacao;
    int soquete = -1; // the listening socket, once bound
};

ServidorWeb::ServidorWeb(Leitor& leitor, int linhas, LimitesHttp limites, OpcoesPublicacao publicacao)
    : d_(new Interno(leitor, std::max(1, linhas), std::move(limites), std::move(publicacao)))
{
    ServidorHttp& s = d_->http;
    s.recusa = [this](const httplib::Request& req) -> std::optional<Resposta> {
        if (PedidoDePublicar(req))
            return d_->publicacao.Recusa(req);
        if (const std::optional<int> recusa = RecusaDoCorpoDoLeitor(req))
            return RespostaDeErro(*recusa, MensagemDoStatus(*recusa));
        return std::nullopt;
    };
    s.set_socket_options([this](socket_t soquete) {
        httplib::default_socket_options(soquete);
        d_->soquete = soquete;
    });
    const auto atende = [this](const httplib::Request& req, httplib::Response& res) {
        const std::optional<Pedido> pedido = LePedido(req);
        Escreve(pedido ? d_->leitor.Atende(*pedido) : RespostaDeErro(400, ErroPedido), res);
    };
    const auto publica = [this](const httplib::Request& req, httplib::Response& res) {
        Escreve(d_->publicacao.Atende(req), res);
    };
    // Matched before the reader's routes, which would take the same paths.
    s.Put(PrefixoPublicar + ".*", publica);
    s.Delete(PrefixoPublicar + ".*", publica);
    s.Get("/ler/_club", [this](const httplib::Request& req, httplib::Response& res) {
        Escreve(EntradaNoClub(d_->porteiro, req), res);
    });
    const char* rota = "/ler/.*";
    s.Get(rota, atende);
    s.Post(rota, atende);
    s.Put(rota, atende);
    s.Delete(rota, atende);
    s.Patch(rota, atende);
    s.Options(rota, atende);
    s.Get("/ler", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ler/", 301); });
    // A body that will not be read, or a publishing a stranger asks for, is refused before the
    // body is read: the refusal found as the headers were read.
    s.set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
        if (!recusaDaLinha)
            return httplib::Server::HandlerResponse::Unhandled;
        Escreve(*recusaDaLinha, res);
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    });
    // What httplib refuses by itself (an unknown path, a body over the limit, a request that
    // met a limit while it was read) gets our page too.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty())
            return;
        if (conexaoDaLinha && conexaoDaLinha->Recusa() != 0) {
            res.status = conexaoDaLinha->Recusa();
            res.set_header("Connection", "close");
        }
        Escreve(RespostaDeErro(res.status, MensagemDoStatus(res.status)), res);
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

void ServidorWeb::AtendeConexao(int soquete)
{
    d_->http.Atende(soquete);
}
