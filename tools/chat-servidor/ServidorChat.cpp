// The chat server: one room relaying between the program's clients over TCP.
#include "chat-servidor/ServidorChat.h"
#include "chat/Protocolo.h"
#include "runtime/ArquivoLivro.h"
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

namespace {

QByteArray Texto(const QString& texto)
{
    return ParaWindows1252(texto);
}

QString Nick(const QByteArray& nick)
{
    return DeWindows1252(nick);
}

// A nick the room accepts: not empty, no control characters, and nothing that could be read
// as the start of a frame head ("w", a digit, "#").
bool NickValido(const QByteArray& nick)
{
    // An empty nick is refused.
    if (nick.isEmpty())
        return false;
    for (qsizetype i = 0; i < nick.size(); ++i) {
        // Control bytes below 0x20 and DEL are refused.
        if (uchar(nick[i]) < 0x20 || nick[i] == 0x7F)
            return false;
        // The pattern is refused anywhere in the nick, so "aw2#b" fails, while a trailing "w2"
        // with no "#" passes because i + 2 must lie inside the nick.
        if (nick[i] == 'w' && i + 2 < nick.size() && nick[i + 1] >= '0' && nick[i + 1] <= '9' && nick[i + 2] == '#')
            return false;
    }
    return true;
}

} // namespace

struct ServidorChat::Cliente {
    QTcpSocket* socket;
    DivisorQuadros divisor;
    // Started while a partial frame is pending; when it runs out, that tail is handed over as the
    // client's last frame.
    QTimer quieto;
    QByteArray nick;     // set when the client enters the room
    char versao = '2';   // the digit of its frames' "w?#"
    bool naSala = false;
    bool clube = false;   // a login the password file accepts
    bool inativo = false; // its program is not the active application ("fc-:")
    bool filtro = false;  // "tc+:": wants only what comes from this program
    // A dropped client stays in clientes_ with this set until Recolhe removes it, so every handler
    // skips it.
    bool morto = false;
    qint64 ultimo = 0; // when its last frame came
    Balde bytes;
    Balde falas;
};

// Token bucket: tokens refill in proportion to the milliseconds elapsed, up to the burst cap, then
// n is spent. The balance may go negative and must be earned back. Example: 0 tokens, 500 ms later
// at 5 per second gives 2.5; spending 1 leaves 1.5, so the call returns true.
bool ServidorChat::Balde::Gasta(double n, double porSegundo, double rajada, qint64 agora)
{
    fichas = std::min(rajada, fichas + double(agora - ultimo) * porSegundo / 1000.0);
    ultimo = agora;
    fichas -= n;
    return fichas >= 0;
}

ServidorChat::ServidorChat(Limites limites, QObject* pai) : QObject(pai), lim_(limites), servidor_(new QTcpServer(this))
{
    relogio_.start();
    connect(servidor_, &QTcpServer::newConnection, this, &ServidorChat::NovaConexao);
    connect(&ping_, &QTimer::timeout, this, &ServidorChat::Pinga);
    ping_.start(lim_.pingMs);
    lista_.setSingleShot(true);
    connect(&lista_, &QTimer::timeout, this, &ServidorChat::MandaLista);
}

ServidorChat::~ServidorChat()
{
    // Cutting the sockets' connections to this keeps their signals from reaching the server while
    // it is being destroyed.
    for (const auto& c : clientes_)
        c->socket->disconnect(this);
}

bool ServidorChat::Escuta(const QHostAddress& endereco, quint16 porta)
{
    servidor_->setMaxPendingConnections(1024);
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
    // Each line is split at its first ':', and login and password are joined with nothing between
    // them. Lines without a ':' after at least one character are skipped.
    for (QByteArray linha : f.readAll().split('\n')) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        const qsizetype dois = linha.indexOf(':');
        if (dois > 0)
            senhas_.insert(linha.left(dois) + linha.mid(dois + 1));
    }
    return true;
}

void ServidorChat::NovaConexao()
{
    // Every pending connection is drained. While shutting down, or when the client limit is
    // reached, a connection is aborted at once.
    while (QTcpSocket* socket = servidor_->nextPendingConnection()) {
        if (encerrando_ || int(clientes_.size()) >= lim_.maxClientes) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto c = std::make_unique<Cliente>();
        Cliente& cli = *c;
        cli.socket = socket;
        cli.ultimo = Agora();
        cli.bytes = {lim_.rajadaBytes, cli.ultimo};
        cli.falas = {lim_.rajadaFalas, cli.ultimo};
        cli.quieto.setSingleShot(true);
        // The lambdas hold cli by reference. This stays valid because each Cliente lives in its
        // own unique_ptr and keeps its address when the vector grows. Derruba cuts the socket's
        // connections before Recolhe frees the Cliente.
        connect(&cli.quieto, &QTimer::timeout, this, [this, &cli] { UltimoQuadro(cli); });
        connect(socket, &QIODevice::readyRead, this, [this, &cli] { Le(cli); });
        connect(socket, &QAbstractSocket::disconnected, this, [this, &cli] {
            UltimoQuadro(cli); // a frame sent right before closing still counts
            Derruba(cli);
        });
        clientes_.push_back(std::move(c));
    }
}

void ServidorChat::Le(Cliente& c)
{
    // A dropped client's further data is ignored.
    if (c.morto)
        return;
    const QByteArray bytes = c.socket->readAll();
    // Each whole read is charged to the byte bucket before it is split into frames.
    if (!c.bytes.Gasta(double(bytes.size()), lim_.bytesPorSegundo, lim_.rajadaBytes, Agora())) {
        Derruba(c, Texto(QStringLiteral("Desconectado: dados demais de uma vez.")));
        return;
    }
    std::vector<QByteArray> quadros;
    // The splitter refuses a frame that grows too large.
    if (!c.divisor.Acrescenta(bytes, quadros)) {
        Derruba(c, Texto(QStringLiteral("Desconectado: mensagem grande demais.")));
        return;
    }
    for (const QByteArray& q : quadros) {
        // A frame handled earlier in this loop may have dropped the client.
        if (c.morto)
            return;
        Trata(c, q);
    }
    // Each read with an incomplete tail restarts the timer, so only quietoMs of silence makes the
    // tail final.
    if (c.divisor.Pendente())
        c.quieto.start(lim_.quietoMs);
}

void ServidorChat::UltimoQuadro(Cliente& c)
{
    std::vector<QByteArray> quadros;
    c.divisor.Encerra(quadros);
    for (const QByteArray& q : quadros)
        Trata(c, q);
}

void ServidorChat::Trata(Cliente& c, const QByteArray& quadro)
{
    if (c.morto)
        return;
    CabecalhoQuadro cab;
    // A frame whose head is not accepted is dropped without refreshing ultimo, so it does not
    // count as a sign of life.
    if (LeCabecalho(quadro, &cab) != Veredito::Sim)
        return;
    // Any accepted frame resets the silence clock that Pinga checks.
    c.ultimo = Agora();
    c.versao = cab.versao;
    const QByteArray carga = quadro.mid(cab.tamanho + 4);
    const QByteArray& tipo = cab.tipo;
    if (tipo == "msg" || tipo == "pgt") {
        // The message bucket is charged even for a client outside the room.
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
        // The payload must match a joined login and password from CarregaSenhas.
        const bool clube = senhas_.contains(carga);
        // The list is sent again only when the shown club flag actually changes for someone in the
        // room.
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
    // The match ignores case and skips dropped clients, so a dropped client's nick is free at
    // once.
    for (const auto& c : clientes_)
        if (c->naSala && !c->morto && c->nick.compare(nick, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

void ServidorChat::Entra(Cliente& c, const QByteArray& nick)
{
    // A second entry by the same client is ignored.
    if (c.naSala)
        return;
    if (!NickValido(nick)) {
        Envia(c, MontaMensagem("stk", Texto(QStringLiteral("Nick inválido; escolha outro."))));
        return;
    }
    if (Acha(nick)) {
        Envia(c, MontaMensagem("stk", Texto(QStringLiteral("O nick %1 já está em uso; escolha outro.").arg(Nick(nick)))));
        return;
    }
    c.nick = nick;
    c.naSala = true;
    Envia(c, MontaMensagem("sys", Texto(QStringLiteral("Bem-vindo ao chat dos autores, %1!").arg(Nick(nick)))));
    // naSala is already set, so the arrival notice also reaches the newcomer, after its welcome
    // and before its nick confirmation.
    ATodos(MontaMensagem("avs", Texto(QStringLiteral("%1 entrou no chat.").arg(Nick(nick)))), true);
    Envia(c, MontaMensagem("stk", Texto(QStringLiteral("Você está no chat como %1").arg(Nick(nick)))));
    MudouLista();
}

void ServidorChat::Sai(Cliente& c)
{
    if (!c.naSala)
        return;
    // Clearing naSala first keeps Recolhe from announcing this client's departure a second time.
    c.naSala = false;
    AvisaSaida({c.nick});
}

void ServidorChat::AvisaSaida(const QList<QByteArray>& nicks)
{
    // Many leaving at once (a network fault) make one notice, not one per leaver to everyone.
    QStringList nomes;
    // At most five names are listed. Seven leavers give "a, b, c, d, e e mais 2"; three give "a, b
    // e c"; one gives "a".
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
    for (const auto& outro : clientes_)
        if (outro->naSala && !outro->morto && !(outro->filtro && c.versao != '2'))
            Envia(*outro, mensagem);
}

void ServidorChat::Repassa(Cliente& c, const QByteArray& carga)
{
    if (!c.naSala)
        return;
    // The payload is "target|rest"; one without '|' is dropped.
    const qsizetype barra = carga.indexOf('|');
    if (barra < 0)
        return;
    const QByteArray alvo = carga.left(barra);
    const QByteArray resto = carga.mid(barra + 1);
    Cliente* destino = Acha(alvo);
    if (!destino) {
        // Only a "tmj:" relay tells the sender that the target is missing; others vanish silently.
        if (resto.startsWith("tmj:"))
            Envia(c, MontaMensagem("stk", Texto(QStringLiteral("%1 não está no chat.").arg(Nick(alvo)))));
        return;
    }
    // The target sees the sender's nick in place of its own.
    Envia(*destino, MontaMensagem("clx", c.nick + '|' + resto));
}

void ServidorChat::Envia(Cliente& c, const QByteArray& mensagem)
{
    if (c.morto)
        return;
    // A client that does not read is cut off before it holds too much of the server's memory.
    if (c.socket->bytesToWrite() + mensagem.size() > lim_.maxSaida) {
        // Derruba runs before abort because it first cuts the socket's signals, so abort's
        // disconnected signal does not reach the handler.
        Derruba(c);
        c.socket->abort();
        return;
    }
    c.socket->write(mensagem);
    c.socket->flush(); // now, not at the next turn of the event loop
}

void ServidorChat::ATodos(const QByteArray& mensagem, bool soNaSala)
{
    for (const auto& c : clientes_)
        if (!soNaSala || c->naSala)
            Envia(*c, mensagem);
}

void ServidorChat::MudouLista()
{
    // The first change starts the timer, and later changes ride on it. Ten arrivals within 250 ms
    // give one list.
    if (!lista_.isActive())
        lista_.start(lim_.listaMs);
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
    for (const auto& c : clientes_) {
        const int limite = c->naSala ? lim_.silencioSalaMs : lim_.silencioForaMs;
        if (agora - c->ultimo > limite)
            Derruba(*c);
        else
            Envia(*c, png);
    }
}

void ServidorChat::Derruba(Cliente& c, const QByteArray& motivo)
{
    if (c.morto)
        return;
    // The reason is queued as "stk" before the socket closes, so the client can see why.
    if (!motivo.isEmpty())
        c.socket->write(MontaMensagem("stk", motivo));
    c.morto = true;
    c.quieto.stop();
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
    // Dropped clients are moved out, leaving null slots that the erase then removes.
    std::vector<std::unique_ptr<Cliente>> mortos;
    for (auto& c : clientes_)
        if (c->morto)
            mortos.push_back(std::move(c));
    std::erase(clientes_, nullptr);
    QList<QByteArray> saidas;
    for (const auto& c : mortos) {
        // Only clients still in the room are announced, all in one notice; those that used "off",
        // or were cleared by Encerra, are not.
        if (c->naSala)
            saidas << c->nick;
        Fecha(c->socket);
    }
    if (!saidas.isEmpty())
        AvisaSaida(saidas);
    VeSeAcabou();
}

void ServidorChat::Fecha(QTcpSocket* s)
{
    // A socket already unconnected is deleted at once.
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
    // The abort timer is owned by the socket, so it goes away if the socket closes first.
    QTimer::singleShot(lim_.fechaMs, s, [s] { s->abort(); });
    s->disconnectFromHost();
}

void ServidorChat::VeSeAcabou()
{
    // encerrado_ makes the signal fire only once.
    if (encerrando_ && !encerrado_ && clientes_.empty() && fechando_ == 0) {
        encerrado_ = true;
        emit encerrado();
    }
}

void ServidorChat::Encerra()
{
    encerrando_ = true;
    servidor_->close();
    ping_.stop();
    const QByteArray off = MontaMensagem("off", {});
    for (const auto& c : clientes_) {
        c->naSala = false; // nobody is told of the others leaving
        Envia(*c, off);
        // The "off" is queued before the drop, and Fecha lets it drain.
        Derruba(*c);
    }
    // With no clients, Recolhe never runs, so this queued check is what emits encerrado.
    QTimer::singleShot(0, this, &ServidorChat::VeSeAcabou);
}
