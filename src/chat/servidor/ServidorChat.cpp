// The chat server: one room relaying between the program's clients over TCP.
#include "chat/servidor/ServidorChat.h"
#include "chat/Protocolo.h"
#include "chat/RecepcaoLivros.h"
#include "motor/ArquivoLivro.h"
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <map>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray Texto(const QString& texto)
{
    return ParaWindows1252(texto);
}

QString Nick(const QByteArray& nick)
{
    return DeWindows1252(nick);
}

bool Branco(char c)
{
    return c == ' ' || c == '\xA0';
}

// Why the room refuses a nick, or empty. Not empty, no control characters, nothing that could
// be read as the start of a frame head ("w", a digit, "#"); no ":" and no blanks at its ends,
// or "Ana: Aten" would show in the others' panes as a name line "Ana:".
QString NickRecusado(const QByteArray& nick)
{
    const QString invalido = QStringLiteral("Nick inválido; escolha outro.");
    if (nick.isEmpty())
        return invalido;
    for (qsizetype i = 0; i < nick.size(); ++i) {
        if (uchar(nick[i]) < 0x20 || nick[i] == 0x7F)
            return invalido;
        if (nick[i] == 'w' && i + 2 < nick.size() && nick[i + 1] >= '0' && nick[i + 1] <= '9' && nick[i + 2] == '#')
            return invalido;
    }
    if (nick.contains(':') || Branco(nick.front()) || Branco(nick.back()))
        return QStringLiteral("O nick \"%1\" não pode ter \":\" nem começar ou terminar com espaço; escolha outro.")
            .arg(Nick(nick));
    return {};
}

// Descriptors kept free below the limit: one to accept a connection only to refuse it politely.
constexpr qintptr ReservaDescritores = 2;

// What a connection the server cannot take is told, out of descriptors or of places.
const QString ServidorCheio = QStringLiteral("O servidor está cheio; tente mais tarde.");

// Bytes handed to one socket and not yet taken by the system. They count in the server's sum
// until they are written out or the socket goes.
class Pendente : public QObject {
public:
    Pendente(QTcpSocket* s, std::shared_ptr<qint64> total) : QObject(s), total_(std::move(total))
    {
        connect(s, &QIODevice::bytesWritten, this, [this](qint64 n) { Tira(n); });
    }
    ~Pendente() override { *total_ -= n_; }
    void Poe(qint64 n)
    {
        n_ += n;
        *total_ += n;
    }
    void Tira(qint64 n)
    {
        n = std::min(n, n_);
        n_ -= n;
        *total_ -= n;
    }
    void Zera() { Tira(n_); }

private:
    std::shared_ptr<qint64> total_;
    qint64 n_ = 0;
};

// An alarm kept by a socket, so it goes with the socket.
class AlarmeDoSocket : public QObject {
public:
    AlarmeDoSocket(QTcpSocket* s, std::unique_ptr<Alarme> alarme) : QObject(s), alarme_(std::move(alarme)) {}

private:
    std::unique_ptr<Alarme> alarme_;
};

} // namespace

// Takes each accepted descriptor before Qt makes a socket of it, so the server can refuse it.
class ServidorChat::Ouvinte : public QTcpServer {
public:
    using QTcpServer::QTcpServer;
    std::function<void(qintptr)> aceita;

protected:
    void incomingConnection(qintptr descritor) override { aceita(descritor); }
};

struct ServidorChat::Cliente {
    QTcpSocket* socket;
    Pendente* saida; // what waits in the server to be written to it
    QString endereco;
    DivisorQuadros divisor;
    std::unique_ptr<Alarme> quieto;
    std::unique_ptr<Alarme> entrada; // the deadline to enter the room
    std::unique_ptr<Alarme> fichas;  // a sender past its rate waits for this
    QByteArray nick;                 // set when the client enters the room
    char versao = '2';               // the digit of its frames' "w?#"
    bool naSala = false;
    bool entrou = false;  // it was in the room once
    bool fechado = false; // it closed its side: it may not enter any more
    bool envelopes = false;
    bool clube = false;   // a login the password file accepts
    bool inativo = false; // its program is not the active application ("fc-:")
    bool filtro = false;  // "tc+:": wants only what comes from this program
    bool morto = false;
    bool esperaFichas = false;
    Cliente* esperaPor = nullptr; // the receiver of its book that holds too much
    int esperando = 0;            // senders waiting for this one to read
    qint64 pausaDesde = 0;
    qint64 ultimo = 0; // when its last frame came
    Balde bytes;
    Balde falas;
    // Its books under way, by the receiver's nick in lower case: bytes relayed, or refused.
    struct Livro {
        qint64 bytes = 0;
        bool recusado = false;
    };
    std::map<QByteArray, Livro> livros;
};

bool ServidorChat::Balde::Gasta(double n, double porSegundo, double rajada, qint64 agora)
{
    fichas = std::min(rajada, fichas + double(agora - ultimo) * porSegundo / 1000.0);
    ultimo = agora;
    fichas -= n;
    return fichas >= 0;
}

ServidorChat::ServidorChat(Limites limites, QObject* pai, std::shared_ptr<Relogio> relogio)
    : QObject(pai), lim_(limites), relogio_(std::move(relogio)), servidor_(new Ouvinte(this))
{
    servidor_->aceita = [this](qintptr descritor) { NovaConexao(descritor); };
    retomaAceite_ = relogio_->NovoAlarme([this] { servidor_->resumeAccepting(); });
    // Should the system refuse an accept all the same, accepting pauses and is tried again later.
    connect(servidor_, &QTcpServer::acceptError, this, [this] {
        servidor_->pauseAccepting();
        retomaAceite_->Arma(lim_.retomaMs);
    });
    ping_ = relogio_->NovoAlarme([this] {
        ping_->Arma(lim_.pingMs);
        Pinga();
    });
    ping_->Arma(lim_.pingMs);
    lista_ = relogio_->NovoAlarme([this] { MandaLista(); });
}

ServidorChat::~ServidorChat()
{
    for (const auto& c : clientes_)
        c->socket->disconnect(this);
}

bool ServidorChat::Escuta(const QHostAddress& endereco, quint16 porta)
{
    return servidor_->listen(endereco, porta);
}

quint16 ServidorChat::Porta() const
{
    return servidor_->serverPort();
}

QString ServidorChat::Erro() const
{
    return servidor_->errorString();
}

bool ServidorChat::CarregaSenhas(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    senhas_.clear();
    for (QByteArray linha : f.readAll().split('\n')) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        const qsizetype dois = linha.indexOf(':');
        if (dois > 0)
            senhas_.insert(linha.left(dois) + linha.mid(dois + 1));
    }
    return true;
}

void ServidorChat::NovaConexao(qintptr descritor)
{
    // The system hands out the lowest free descriptor: one this close to the limit leaves only
    // the spare. The connection is told no, and accepting waits until descriptors free.
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    if (r.rlim_cur != RLIM_INFINITY && descritor + ReservaDescritores >= qintptr(r.rlim_cur)) {
        Recusa(descritor, ServidorCheio);
        servidor_->pauseAccepting();
        retomaAceite_->Arma(lim_.retomaMs);
        return;
    }
    if (encerrando_ || int(clientes_.size()) >= lim_.maxClientes) {
        Recusa(descritor, ServidorCheio);
        return;
    }
    sockaddr_storage endereco{};
    socklen_t tamanho = sizeof endereco;
    ::getpeername(int(descritor), reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    const QString origem = QHostAddress(reinterpret_cast<sockaddr*>(&endereco)).toString();
    if (porEndereco_.value(origem) >= lim_.maxPorEndereco) {
        Recusa(descritor, QStringLiteral("Conexões demais do seu endereço; tente mais tarde."));
        return;
    }
    auto* socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descritor);
    Adota(socket, origem);
}

void ServidorChat::Recusa(qintptr descritor, const QString& motivo)
{
    const QByteArray aviso = MontaMensagem("stk", Texto(motivo));
    [[maybe_unused]] const auto n = ::send(int(descritor), aviso.constData(), size_t(aviso.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(int(descritor), SHUT_WR);
    ::close(int(descritor));
}

void ServidorChat::Adota(QTcpSocket* socket, const QString& origem)
{
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Taken a piece at a time: a sender that must wait is simply not read (TCP holds it back).
    socket->setReadBufferSize(lim_.leitura);
    auto c = std::make_unique<Cliente>();
    Cliente& cli = *c;
    cli.socket = socket;
    cli.saida = new Pendente(socket, saidaTotal_);
    cli.endereco = origem;
    ++porEndereco_[cli.endereco];
    cli.ultimo = Agora();
    cli.bytes = {lim_.rajadaBytes, cli.ultimo};
    cli.falas = {lim_.rajadaFalas, cli.ultimo};
    cli.divisor.AceitaEnvelopes();
    cli.quieto = relogio_->NovoAlarme([this, &cli] { UltimoQuadro(cli, false); });
    cli.entrada = relogio_->NovoAlarme([this, &cli] {
        if (!cli.entrou)
            Derruba(cli, Texto(QStringLiteral("Desconectado: não entrou no chat a tempo.")));
    });
    cli.entrada->Arma(lim_.prazoEntradaMs);
    cli.fichas = relogio_->NovoAlarme([this, &cli] {
        cli.esperaFichas = false;
        Retoma(cli);
    });
    connect(socket, &QIODevice::readyRead, this, [this, &cli] { Le(cli); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, &cli] {
        cli.fechado = true;
        UltimoQuadro(cli, true); // a frame sent right before closing still counts
        Derruba(cli);
    });
    connect(socket, &QIODevice::bytesWritten, this, [this, &cli] {
        if (cli.esperando > 0 && cli.socket->bytesToWrite() <= lim_.altoRepasse / 4 && !retomar_) {
            retomar_ = true;
            QTimer::singleShot(0, this, &ServidorChat::RetomaQuemEspera);
        }
    });
    clientes_.push_back(std::move(c));
    Envia(cli, MontaMensagem(OfertaEnvelopes, {}));
}

int ServidorChat::Retidos() const
{
    return int(std::count_if(clientes_.begin(), clientes_.end(), [](const auto& c) { return c->esperaPor != nullptr; }));
}

bool ServidorChat::Pausado(const Cliente& c) const
{
    return c.esperaFichas || c.esperaPor;
}

void ServidorChat::Le(Cliente& c)
{
    if (c.morto || Pausado(c))
        return;
    const QByteArray bytes = c.socket->readAll();
    recebidos_ += bytes.size();
    std::vector<QByteArray> quadros;
    if (!c.divisor.Acrescenta(bytes, quadros)) {
        Derruba(c, Texto(QStringLiteral("Desconectado: mensagem grande demais.")));
        return;
    }
    Processa(c, quadros);
    if (c.morto)
        return;
    // Past its burst a sender is read no faster than its rate: it waits, it is not cut off.
    if (!c.bytes.Gasta(double(bytes.size()), lim_.bytesPorSegundo, lim_.rajadaBytes, Agora())) {
        c.esperaFichas = true;
        c.fichas->Arma(int(std::ceil(-c.bytes.fichas * 1000.0 / lim_.bytesPorSegundo)));
    }
    // While it waits its frame in progress is not complete: the quiet is ours, not its.
    if (Pausado(c))
        c.quieto->Desarma();
    else if (c.divisor.Pendente())
        c.quieto->Arma(lim_.quietoMs);
}

void ServidorChat::Retoma(Cliente& c)
{
    if (c.morto || Pausado(c))
        return;
    c.ultimo = Agora();
    Le(c); // what waits in the socket's buffer; the socket reads on once it has room
}

void ServidorChat::RetomaQuemEspera()
{
    retomar_ = false;
    for (size_t i = 0; i < clientes_.size(); ++i) {
        Cliente& c = *clientes_[i];
        if (c.esperaPor && c.esperaPor->socket->bytesToWrite() <= lim_.altoRepasse / 4) {
            --c.esperaPor->esperando;
            c.esperaPor = nullptr;
            Retoma(c);
        }
    }
}

void ServidorChat::UltimoQuadro(Cliente& c, bool fim)
{
    std::vector<QByteArray> quadros;
    if (fim) {
        if (c.socket->isReadable())
            c.divisor.Acrescenta(c.socket->readAll(), quadros);
        c.divisor.Encerra(quadros);
    } else {
        c.divisor.Silencio(quadros);
    }
    Processa(c, quadros);
}

void ServidorChat::Processa(Cliente& c, const std::vector<QByteArray>& quadros)
{
    for (const QByteArray& q : quadros) {
        if (c.morto)
            return;
        Trata(c, q);
    }
}

void ServidorChat::Trata(Cliente& c, const QByteArray& quadro)
{
    if (c.morto)
        return;
    CabecalhoQuadro cab;
    if (LeCabecalho(quadro, &cab) != Veredito::Sim)
        return;
    c.ultimo = Agora();
    c.versao = cab.versao;
    const QByteArray carga = quadro.mid(cab.tamanho + 4);
    const QByteArray& tipo = cab.tipo;
    if (tipo == "msg" || tipo == "pgt") {
        if (!c.falas.Gasta(1, lim_.falasPorSegundo, lim_.rajadaFalas, Agora())) {
            Derruba(c, Texto(QStringLiteral("Desconectado: mensagens demais.")));
            return;
        }
        // A question is shown to everyone as the first answer style; a club member's message
        // as the second.
        if (c.naSala)
            Fala(c, tipo == "pgt" ? "rp1" : c.clube ? "rp2" : "msg", carga);
    } else if (tipo == "slc") {
        Entra(c, cab.nick);
    } else if (tipo == "off") {
        Sai(c);
    } else if (tipo == "tvd") {
        const bool clube = senhas_.contains(carga);
        if (clube != c.clube && c.naSala)
            MudouLista();
        c.clube = clube;
    } else if (tipo == "tc+" || tipo == "tc-") {
        c.filtro = tipo == "tc+";
    } else if (tipo == "fc+" || tipo == "fc-") {
        const bool inativo = tipo == "fc-";
        if (inativo != c.inativo && c.naSala)
            MudouLista();
        c.inativo = inativo;
    } else if (tipo == "clx") {
        Repassa(c, carga);
    } else if (tipo == OfertaEnvelopes && !c.envelopes) {
        // The splitter reads envelopes from here on; the confirmation tells the client where
        // the server's own envelopes begin.
        Envia(c, MontaMensagem(ConfirmaEnvelopes, {}));
        c.envelopes = true;
    }
    // "png:" only shows the client is alive; any other payload is ignored.
}

QList<QByteArray> ServidorChat::NaSala() const
{
    QList<QByteArray> nicks;
    for (const auto& c : clientes_)
        if (c->naSala && !c->morto)
            nicks << c->nick;
    return nicks;
}

ServidorChat::Cliente* ServidorChat::Acha(const QByteArray& nick)
{
    for (const auto& c : clientes_)
        if (c->naSala && !c->morto && c->nick.compare(nick, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

void ServidorChat::Entra(Cliente& c, const QByteArray& nick)
{
    // One that closed at once never enters: nobody is told of it, nothing is written to it.
    if (c.naSala || c.fechado)
        return;
    if (const QString recusa = NickRecusado(nick); !recusa.isEmpty()) {
        Envia(c, MontaMensagem("stk", Texto(recusa)));
        return;
    }
    if (Acha(nick)) {
        Envia(c, MontaMensagem("stk", Texto(QStringLiteral("O nick %1 já está em uso; escolha outro.").arg(Nick(nick)))));
        return;
    }
    c.nick = nick;
    c.naSala = true;
    c.entrou = true;
    c.entrada->Desarma();
    Envia(c, MontaMensagem("sys", Texto(QStringLiteral("Bem-vindo ao chat dos autores, %1!").arg(Nick(nick)))));
    ATodos(MontaMensagem("avs", Texto(QStringLiteral("%1 entrou no chat.").arg(Nick(nick)))), true);
    Envia(c, MontaMensagem("stk", Texto(QStringLiteral("Você está no chat como %1").arg(Nick(nick)))));
    MudouLista();
}

void ServidorChat::Sai(Cliente& c)
{
    if (!c.naSala)
        return;
    c.naSala = false;
    FechaTransferencias(c);
    AvisaSaida({c.nick});
}

void ServidorChat::AvisaSaida(const QList<QByteArray>& nicks)
{
    // Many leaving at once (a network fault) make one notice, not one per leaver to everyone.
    QStringList nomes;
    for (qsizetype i = 0; i < std::min<qsizetype>(nicks.size(), 5); ++i)
        nomes << Nick(nicks[i]);
    QString quem = nomes.join(QStringLiteral(", "));
    if (nicks.size() > nomes.size())
        quem += QStringLiteral(" e mais %1").arg(nicks.size() - nomes.size());
    else if (nomes.size() > 1)
        quem = QStringList(nomes.begin(), nomes.end() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + nomes.back();
    const QString texto = nicks.size() == 1 ? QStringLiteral("%1 saiu do chat.") : QStringLiteral("%1 saíram do chat.");
    ATodos(MontaMensagem("avs", Texto(texto.arg(quem))), true);
    MudouLista();
}

void ServidorChat::Fala(Cliente& c, QByteArrayView codigo, const QByteArray& texto)
{
    const QByteArray mensagem = MontaMensagem(codigo, c.nick + ": " + texto);
    for (size_t i = 0; i < clientes_.size(); ++i) {
        Cliente& outro = *clientes_[i];
        if (outro.naSala && !outro.morto && !(outro.filtro && c.versao != '2'))
            Envia(outro, mensagem);
    }
}

void ServidorChat::Repassa(Cliente& c, const QByteArray& carga)
{
    if (!c.naSala)
        return;
    const qsizetype barra = carga.indexOf('|');
    if (barra < 0)
        return;
    const QByteArray alvo = carga.left(barra);
    const QByteArray resto = carga.mid(barra + 1);
    const QByteArray chave = alvo.toLower();
    Cliente* destino = Acha(alvo);
    if (!destino) {
        if (resto.startsWith("tmj:"))
            Envia(c, MontaMensagem("stk", Texto(QStringLiteral("%1 não está no chat.").arg(Nick(alvo)))));
        c.livros.erase(chave);
        return;
    }
    const QString grande = QStringLiteral(
                               "O livro para %1 é grande demais para o chat (até %2 linhas e %3 MiB); não foi entregue.")
                               .arg(Nick(alvo))
                               .arg(lim_.livroLinhas)
                               .arg(lim_.livroBytes >> 20);
    if (resto.startsWith("tmj:")) {
        bool ok = false;
        const qint64 linhas = resto.mid(4).toLongLong(&ok);
        if (ok && linhas > lim_.livroLinhas)
            return RecusaLivro(c, chave, grande);
        c.livros[chave] = {};
    } else if (auto t = c.livros.find(chave); t != c.livros.end()) {
        if (t->second.recusado) {
            if (resto.startsWith("fdj:"))
                c.livros.erase(t);
            return;
        }
        t->second.bytes += resto.size();
        if (t->second.bytes > lim_.livroBytes)
            return RecusaLivro(c, chave, grande);
        if (resto.startsWith("fdj:"))
            c.livros.erase(t);
    }
    Envia(*destino, MontaMensagem("clx", c.nick + '|' + resto));
    // A receiver that holds too much stops its sender until it has taken most of it.
    if (!destino->morto && !c.esperaPor && destino->socket->bytesToWrite() > lim_.altoRepasse) {
        c.esperaPor = destino;
        ++destino->esperando;
        c.pausaDesde = Agora();
    }
}

void ServidorChat::RecusaLivro(Cliente& c, const QByteArray& chave, const QString& motivo)
{
    Envia(c, MontaMensagem("stk", Texto(motivo)));
    // A transfer already started is ended, so the receiver's slot frees at once.
    auto t = c.livros.find(chave);
    Cliente* destino = Acha(chave);
    if (t != c.livros.end() && !t->second.recusado && destino)
        Envia(*destino, MontaMensagem("clx", c.nick + "|fdj:"));
    c.livros[chave].recusado = true;
}

void ServidorChat::FechaTransferencias(Cliente& c)
{
    // A sender that leaves in the middle of a book: its receivers learn the book has ended.
    for (const auto& [chave, livro] : c.livros)
        if (Cliente* destino = Acha(chave); destino && !livro.recusado)
            Envia(*destino, MontaMensagem("clx", c.nick + "|fdj:"));
    c.livros.clear();
}

void ServidorChat::Envia(Cliente& c, const QByteArray& mensagem)
{
    // A closed socket takes nothing (a client that entered and closed at once).
    if (c.morto || c.socket->state() != QAbstractSocket::ConnectedState)
        return;
    const QByteArray bytes = c.envelopes ? Envelope(mensagem) : mensagem;
    if (!CabeNaSaida(c, bytes.size()))
        return;
    c.saida->Poe(bytes.size());
    c.socket->write(bytes);
    c.socket->flush(); // now, not at the next turn of the event loop
}

bool ServidorChat::CabeNaSaida(Cliente& c, qsizetype bytes)
{
    // A client that does not read is cut off at its share before it holds too much of the
    // server's memory: at its own cap, or, when the sum over every client would pass its cap,
    // whoever holds the most goes first.
    if (c.socket->bytesToWrite() + bytes > lim_.maxSaida) {
        Corta(c);
        return false;
    }
    while (*saidaTotal_ + bytes > lim_.maxSaidaTotal) {
        Cliente* maior = nullptr;
        for (const auto& o : clientes_)
            if (!o->morto && (!maior || o->socket->bytesToWrite() > maior->socket->bytesToWrite()))
                maior = o.get();
        if (!maior || maior->socket->bytesToWrite() == 0)
            break; // the rest belongs to sockets being closed, which go soon
        Corta(*maior);
        if (maior == &c)
            return false;
    }
    return true;
}

void ServidorChat::Corta(Cliente& c)
{
    Derruba(c);
    c.saida->Zera();
    c.socket->abort();
}

void ServidorChat::ATodos(const QByteArray& mensagem, bool soNaSala)
{
    for (size_t i = 0; i < clientes_.size(); ++i)
        if (!soNaSala || clientes_[i]->naSala)
            Envia(*clientes_[i], mensagem);
}

void ServidorChat::MudouLista()
{
    if (!lista_->Armado())
        lista_->Arma(lim_.listaMs);
}

void ServidorChat::MandaLista()
{
    QByteArray dados;
    for (const auto& c : clientes_)
        if (c->naSala && !c->morto)
            dados.append(c->clube ? '*' : ' ').append(c->inativo ? '-' : ' ').append(c->versao).append(c->nick).append('|');
    ATodos(MontaMensagem("lst", dados), true);
}

void ServidorChat::Pinga()
{
    const qint64 agora = Agora();
    const QByteArray png = MontaMensagem("png", {});
    for (size_t i = 0; i < clientes_.size(); ++i) {
        Cliente& c = *clientes_[i];
        if (c.morto)
            continue;
        // A receiver that keeps a book's sender waiting this long does not read: it goes.
        if (c.esperaPor && agora - c.pausaDesde > lim_.silencioSalaMs)
            Derruba(*c.esperaPor, Texto(QStringLiteral("Desconectado: não lê o que lhe mandam.")));
        const int limite = c.naSala ? lim_.silencioSalaMs : lim_.silencioForaMs;
        if (!Pausado(c) && agora - c.ultimo > limite)
            Derruba(c);
        else
            Envia(c, png);
    }
}

void ServidorChat::Derruba(Cliente& c, const QByteArray& motivo)
{
    if (c.morto)
        return;
    if (!motivo.isEmpty())
        Envia(c, MontaMensagem("stk", motivo));
    if (c.morto)
        return; // cut off while being told
    c.morto = true;
    c.quieto->Desarma();
    c.entrada->Desarma();
    c.fichas->Desarma();
    c.socket->disconnect(this);
    // Taken out of the list once the handler that cut it has finished with the list.
    if (!recolher_) {
        recolher_ = true;
        QTimer::singleShot(0, this, &ServidorChat::Recolhe);
    }
}

void ServidorChat::Recolhe()
{
    recolher_ = false;
    std::vector<std::unique_ptr<Cliente>> mortos;
    for (auto& c : clientes_)
        if (c->morto)
            mortos.push_back(std::move(c));
    std::erase(clientes_, nullptr);
    std::vector<Cliente*> livres; // senders that waited for one that went
    for (const auto& c : clientes_)
        if (c->esperaPor && c->esperaPor->morto) {
            c->esperaPor = nullptr;
            livres.push_back(c.get());
        }
    QList<QByteArray> saidas;
    for (const auto& c : mortos) {
        if (c->naSala) {
            saidas << c->nick;
            FechaTransferencias(*c);
        }
        if (c->esperaPor)
            --c->esperaPor->esperando;
        if (--porEndereco_[c->endereco] <= 0)
            porEndereco_.remove(c->endereco);
        Fecha(c->socket);
    }
    mortos.clear();
    if (!saidas.isEmpty())
        AvisaSaida(saidas);
    for (Cliente* c : livres)
        Retoma(*c);
    // Descriptors have freed: accepting may go on.
    if (!encerrando_)
        servidor_->resumeAccepting();
    VeSeAcabou();
}

void ServidorChat::Fecha(QTcpSocket* s)
{
    if (s->state() == QAbstractSocket::UnconnectedState) {
        s->deleteLater();
        return;
    }
    // What is pending still goes out, unless the client does not read it in time.
    ++fechando_;
    connect(s, &QAbstractSocket::disconnected, this, [this, s] {
        s->deleteLater();
        --fechando_;
        VeSeAcabou();
    });
    auto aborta = relogio_->NovoAlarme([s] { s->abort(); });
    aborta->Arma(lim_.fechaMs);
    new AlarmeDoSocket(s, std::move(aborta));
    s->disconnectFromHost();
}

void ServidorChat::VeSeAcabou()
{
    if (encerrando_ && !encerrado_ && clientes_.empty() && fechando_ == 0) {
        encerrado_ = true;
        emit encerrado();
    }
}

void ServidorChat::Encerra()
{
    encerrando_ = true;
    servidor_->close();
    ping_->Desarma();
    retomaAceite_->Desarma();
    const QByteArray off = MontaMensagem("off", {});
    for (const auto& c : clientes_) {
        c->naSala = false; // nobody is told of the others leaving
        Envia(*c, off);
        Derruba(*c);
    }
    QTimer::singleShot(0, this, &ServidorChat::VeSeAcabou);
}
