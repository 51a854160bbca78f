// The library's HTTP/1.0 client: the request exactly as the library server expects it, the
// reader of the response head, and one transfer on a connection of its own.
#include "biblioteca/Http.h"
#include "motor/ArquivoLivro.h"
#include <QHostAddress>
#include <QIODevice>
#include <QSslSocket>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace {

const QByteArray TiposAceitos = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
const QByteArray AgenteUsuario = "Mozilla/3.0 (compatible)";

// A port written as decimal digits, 1 to 65535; 0 when it is anything else.
int LePorta(QByteArrayView texto)
{
    if (texto.isEmpty() || texto.size() > 5)
        return 0;
    int porta = 0;
    for (char c : texto) {
        if (c < '0' || c > '9')
            return 0;
        porta = porta * 10 + (c - '0');
    }
    return porta <= 65535 ? porta : 0;
}

// A request line cannot carry blanks, control bytes or bytes above ASCII: those go as %XX.
QByteArray CodificaCaminho(const QByteArray& caminho)
{
    QByteArray saida;
    saida.reserve(caminho.size());
    for (char c : caminho) {
        const auto b = uchar(c);
        if (b <= 0x20 || b >= 0x7F)
            saida += '%' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
        else
            saida += c;
    }
    return saida;
}

// Why a certificate was refused, in the program's language for the usual reasons.
QString MotivoTls(const QSslError& e)
{
    switch (e.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::CertificateUntrusted: return QStringLiteral("o certificado do servidor não é de uma autoridade confiável");
    case QSslError::HostNameMismatch: return QStringLiteral("o certificado do servidor é de outro nome");
    case QSslError::CertificateExpired: return QStringLiteral("o certificado do servidor venceu");
    case QSslError::CertificateNotYetValid: return QStringLiteral("o certificado do servidor ainda não vale");
    case QSslError::CertificateRevoked: return QStringLiteral("o certificado do servidor foi revogado");
    default: return e.errorString();
    }
}

// A wait as a person reads it: seconds, or milliseconds below one.
QString Duracao(std::chrono::milliseconds ms)
{
    return ms.count() >= 1000 && ms.count() % 1000 == 0 ? QStringLiteral("%1 s").arg(ms.count() / 1000)
                                                        : QStringLiteral("%1 ms").arg(ms.count());
}

} // namespace

EnderecoUrl DivideUrl(const QString& url)
{
    EnderecoUrl e;
    QByteArray resto = ParaWindows1252(url);
    const qsizetype esquema = resto.indexOf("://");
    if (esquema >= 0 && !resto.left(esquema).contains('/')) {
        const QByteArray nome = resto.left(esquema).toLower();
        if (nome != "http" && nome != "https")
            return e;
        e.tls = nome == "https";
        e.porta = e.tls ? 443 : 80;
        resto.remove(0, esquema + 3);
    }
    const qsizetype barra = resto.indexOf('/');
    QByteArray hostPorta = barra < 0 ? resto : resto.left(barra);
    e.caminho = barra < 0 ? QByteArray("/") : CodificaCaminho(resto.mid(barra));
    const qsizetype doisPontos = hostPorta.lastIndexOf(':');
    if (doisPontos >= 0) {
        e.portaEscrita = hostPorta.mid(doisPontos + 1);
        hostPorta.truncate(doisPontos);
        if (!e.portaEscrita.isEmpty() && !(e.porta = LePorta(e.portaEscrita)))
            return e;
    }
    e.host = hostPorta;
    e.valido = !e.host.isEmpty();
    return e;
}

bool HostLocal(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QString nome = host;
    if (nome.startsWith(u'[') && nome.endsWith(u']'))
        nome = nome.mid(1, nome.size() - 2);
    const QHostAddress endereco(nome);
    return !endereco.isNull() && endereco.isLoopback();
}

Conexao PreparaPedido(const PedidoHttp& p, const EnvioHttp& envio)
{
    Conexao c;
    const EnderecoUrl u = DivideUrl(p.url);
    // A proxy would need a tunnel to carry TLS; sending it the address in clear would not be TLS.
    if (!u.valido || (u.tls && !p.proxy.isEmpty()))
        return c;
    QByteArray alvo = u.caminho;
    int porta = u.porta;
    QByteArray host = u.host;
    if (!p.proxy.isEmpty()) {
        // The proxy gets the whole URL; its port is the one written in `Proxy`, else `PrPort`.
        host = ParaWindows1252(p.proxy);
        QByteArray portaProxy = ParaWindows1252(p.prPort);
        const qsizetype doisPontos = host.lastIndexOf(':');
        if (doisPontos >= 0) {
            portaProxy = host.mid(doisPontos + 1);
            host.truncate(doisPontos);
        }
        porta = LePorta(portaProxy);
        alvo = "http://" + u.host + (u.portaEscrita.isEmpty() ? QByteArray() : ':' + u.portaEscrita) + u.caminho;
    }
    if (host.isEmpty() || porta == 0)
        return c;
    c.valida = true;
    c.tls = u.tls;
    c.host = QString::fromLatin1(host);
    c.nomeTls = QString::fromLatin1(u.host);
    c.porta = quint16(porta);
    // A download names the host alone, as it always has; publishing names its port too, since
    // the server builds the reader's link from it.
    const QByteArray portaNoHost = envio.metodo != "GET" && !u.portaEscrita.isEmpty() ? ':' + u.portaEscrita : QByteArray();
    c.pedido = envio.metodo + ' ' + alvo +
               " HTTP/1.0\r\n"
               "Accept: " +
               TiposAceitos +
               "\r\n"
               "User-Agent: " +
               AgenteUsuario +
               "\r\n"
               "Host: " +
               u.host + portaNoHost + "\r\n";
    if (!p.login.isEmpty())
        c.pedido += "Authorization: Basic " + ParaWindows1252(p.login + u':' + p.senha).toBase64() + "\r\n";
    if (envio.metodo != "GET") {
        if (!envio.tipo.isEmpty())
            c.pedido += "Content-Type: " + envio.tipo + "\r\n";
        c.pedido += "Content-Length: " + QByteArray::number(envio.corpo.size()) + "\r\n";
    }
    c.pedido += "\r\n";
    return c;
}

// ---- Response head -----------------------------------------------------------------------

qsizetype LeitorResposta::Alimenta(const char* dados, qsizetype tamanho)
{
    qsizetype usados = 0;
    while (usados < tamanho && estado_ == Estado::Cabecalho) {
        const char* inicio = dados + usados;
        const auto* fim = static_cast<const char*>(std::memchr(inicio, '\n', size_t(tamanho - usados)));
        const qsizetype n = fim ? fim - inicio + 1 : tamanho - usados;
        usados += n;
        lidos_ += n;
        if (lidos_ > LimiteCabecalho) {
            estado_ = Estado::Recusada;
            break;
        }
        linha_.append(inicio, fim ? n - 1 : n);
        if (!fim)
            break;
        if (linha_.endsWith('\r'))
            linha_.chop(1);
        if (!LeLinha(linha_))
            estado_ = Estado::Recusada;
        linha_.clear();
    }
    return usados;
}

// One line of the head; false when the response is refused.
bool LeitorResposta::LeLinha(QByteArrayView linha)
{
    const auto digito = [](char c) { return c >= '0' && c <= '9'; };
    if (status_ == 0) {
        // "HTTP/" major "." minor, a blank, three digits, then a blank and a reason or nothing.
        if (!linha.startsWith("HTTP/"))
            return false;
        qsizetype i = 5;
        for (int parte = 0; parte < 2; ++parte) {
            const qsizetype inicio = i;
            while (i < linha.size() && digito(linha[i]))
                ++i;
            if (i == inicio || i >= linha.size() || linha[i] != (parte == 0 ? '.' : ' '))
                return false;
            ++i;
        }
        if (linha.size() < i + 3 || !digito(linha[i]) || !digito(linha[i + 1]) || !digito(linha[i + 2]) || linha[i] == '0' ||
            (linha.size() > i + 3 && linha[i + 3] != ' '))
            return false;
        status_ = (linha[i] - '0') * 100 + (linha[i + 1] - '0') * 10 + (linha[i + 2] - '0');
        return status_ < 400 || leErros_;
    }
    if (linha.isEmpty()) {
        estado_ = Estado::Corpo;
        return true;
    }
    const qsizetype doisPontos = linha.indexOf(':');
    if (doisPontos < 0)
        return true;
    const QByteArrayView nome = linha.first(doisPontos).trimmed();
    if (tipo_.isEmpty() && nome.compare("Content-Type", Qt::CaseInsensitive) == 0) {
        const QByteArrayView valor = linha.sliced(doisPontos + 1);
        const qsizetype pontoEVirgula = valor.indexOf(';');
        tipo_ = (pontoEVirgula < 0 ? valor : valor.first(pontoEVirgula)).trimmed().toByteArray().toLower();
        return true;
    }
    if (declarado_ >= 0 || nome.compare("Content-Length", Qt::CaseInsensitive) != 0)
        return true;
    const QByteArrayView valor = linha.sliced(doisPontos + 1).trimmed();
    bool ok = !valor.isEmpty() && valor.size() <= 18;
    for (char c : valor)
        ok = ok && digito(c);
    if (ok)
        declarado_ = valor.toLongLong();
    return true;
}

QString TextoDoServidor(const QByteArray& corpo, qsizetype maior)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(corpo);
    if (utf8.hasError())
        texto = DeWindows1252(corpo);
    texto.remove(u'\r');
    for (QChar& c : texto)
        if ((c.unicode() < 0x20 && c != u'\n' && c != u'\t') || c.unicode() == 0x7F)
            c = u'?';
    texto = texto.trimmed();
    return texto.size() > maior ? texto.left(maior) + QStringLiteral("…") : texto;
}

QString PalavrasDaResposta(const LeitorResposta& cabeca, const QByteArray& corpo, qsizetype maior)
{
    return cabeca.tipo() == "text/plain" ? TextoDoServidor(corpo, maior) : QString();
}

// ---- One transfer ------------------------------------------------------------------------

TransferenciaHttp::TransferenciaHttp(const PedidoHttp& pedido, QIODevice* destino, qint64 limite,
                                     std::chrono::milliseconds semProgresso, QObject* pai, const EnvioHttp& envio, bool leErros)
    : QObject(pai), conexao_(PreparaPedido(pedido, envio)), corpo_(envio.corpo), destino_(destino), limite_(limite),
      leErros_(leErros), leitor_(true), porProxy_(!pedido.proxy.trimmed().isEmpty()), urlValida_(DivideUrl(pedido.url).valido)
{
    quieto_.setSingleShot(true);
    quieto_.setInterval(semProgresso);
    // A refusal whose words stop coming is still the refusal it said it was.
    connect(&quieto_, &QTimer::timeout, this,
            [this] { Encerra(Recusada() ? FimTransferencia::Falhou : FimTransferencia::SemProgresso); });
}

TransferenciaHttp::~TransferenciaHttp() = default;

void TransferenciaHttp::Inicia()
{
    if (!conexao_.valida) {
        Encerra(FimTransferencia::Falhou);
        return;
    }
    if (conexao_.tls) {
        auto* ssl = new QSslSocket(this);
        socket_ = ssl;
        // The request goes once the certificate checked out against the system's store.
        connect(ssl, &QSslSocket::encrypted, this, &TransferenciaHttp::Conectado);
        connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& erros) {
            QStringList textos;
            for (const QSslError& e : erros)
                if (const QString t = MotivoTls(e); !textos.contains(t))
                    textos << t;
            erroTls_ = textos.join(QStringLiteral("; "));
            Encerra(FimTransferencia::FalhaTls);
        });
    } else {
        socket_ = new QTcpSocket(this);
        connect(socket_, &QTcpSocket::connected, this, &TransferenciaHttp::Conectado);
    }
    connect(socket_, &QTcpSocket::bytesWritten, this, [this](qint64 n) {
        quieto_.start();
        enviados_ += n;
        EnviaCorpo();
        emit enviou();
    });
    connect(socket_, &QTcpSocket::readyRead, this, &TransferenciaHttp::Le);
    connect(socket_, &QTcpSocket::disconnected, this, &TransferenciaHttp::FimDaConexao);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError erro) {
        // The server closing is how a response ends; anything else fails the request.
        const bool tls = erro == QAbstractSocket::SslHandshakeFailedError || erro == QAbstractSocket::SslInternalError ||
                         erro == QAbstractSocket::SslInvalidUserDataError;
        if (tls && erroTls_.isEmpty())
            erroTls_ = socket_->errorString();
        erroSocket_ = erro;
        if (erro == QAbstractSocket::RemoteHostClosedError)
            FimDaConexao();
        else
            Encerra(tls ? FimTransferencia::FalhaTls : FimTransferencia::Falhou);
    });
    quieto_.start(); // the name lookup and the connection count as quiet time too
    if (conexao_.tls)
        static_cast<QSslSocket*>(socket_)->connectToHostEncrypted(conexao_.host, conexao_.porta, conexao_.nomeTls);
    else
        socket_->connectToHost(conexao_.host, conexao_.porta);
}

void TransferenciaHttp::Conectado()
{
    quieto_.start();
    socket_->write(conexao_.pedido);
    EnviaCorpo();
}

// The body goes in pieces as the connection takes them, so a large book is not copied whole
// into the socket's buffer and its progress can be shown.
void TransferenciaHttp::EnviaCorpo()
{
    constexpr qint64 pedaco = 64 * 1024;
    while (!Terminada() && corpoEnviado_ < corpo_.size() && socket_->bytesToWrite() < 4 * pedaco) {
        const qint64 n = std::min<qint64>(pedaco, corpo_.size() - corpoEnviado_);
        if (socket_->write(corpo_.constData() + corpoEnviado_, n) != n)
            return Encerra(FimTransferencia::Falhou);
        corpoEnviado_ += n;
    }
}

void TransferenciaHttp::Aborta()
{
    if (!Terminada())
        abortada_ = true;
    Encerra(FimTransferencia::Falhou);
}

QString TransferenciaHttp::MotivoDaFalha() const
{
    // Through a proxy, a silence may be the proxy's or the server's behind it.
    const QString quem = porProxy_ ? QStringLiteral("o servidor (ou o proxy)") : QStringLiteral("o servidor");
    switch (fim_) {
    case FimTransferencia::Andando:
    case FimTransferencia::Completa: return {};
    case FimTransferencia::SemProgresso:
        return QStringLiteral("%1 %2 (o Quelar espera %3): tente de novo mais tarde.")
            .arg(quem, leitor_.Lidos() == 0 ? QStringLiteral("não respondeu a tempo") : QStringLiteral("parou de responder"),
                 Duracao(std::chrono::milliseconds(quieto_.interval())));
    case FimTransferencia::Excedida:
        return QStringLiteral(
                   "a resposta do servidor passa de %1 bytes, o máximo que o Quelar aceita aqui: avise quem cuida do servidor.")
            .arg(limite_);
    case FimTransferencia::FalhaGravacao: return QStringLiteral("não foi possível gravar o arquivo: o disco está cheio?");
    case FimTransferencia::FalhaTls: return RecusaTls(erroTls_);
    case FimTransferencia::Falhou: break;
    }
    if (abortada_)
        return {};
    if (!conexao_.valida)
        return porProxy_ && urlValida_
                   ? QStringLiteral("o proxy não é válido: confira o proxy e a Porta (um endereço https não passa por proxy).")
                   : QStringLiteral("o endereço do servidor não é válido: confira o campo Servidor.");
    if (const int status = leitor_.codigo(); status >= 400) {
        const QString palavras = PalavrasDoServidor();
        return MotivoDoStatus(status) + (palavras.isEmpty() ? QString() : QStringLiteral(" O servidor diz: %1").arg(palavras));
    }
    if (leitor_.Ilegivel())
        return QStringLiteral("%1 deu uma resposta que não é HTTP: confira o endereço em Servidor (e a Porta, se usa proxy).")
            .arg(quem);
    if (leitor_.Lidos() > 0 || enviados_ > 0)
        return QStringLiteral("a conexão com %1 caiu antes da resposta: tente de novo.").arg(quem);
    return MotivoDoSocket();
}

QString TransferenciaHttp::PalavrasDoServidor() const
{
    return PalavrasDaResposta(leitor_, palavras_, 500);
}

// What an answer of 400 or more means for the person who asked, with what to do.
QString TransferenciaHttp::MotivoDoStatus(int status) const
{
    switch (status) {
    case 401:
    case 403: return QStringLiteral("o servidor recusou o login (%1): confira o login e a senha do club.").arg(status);
    case 404: return QStringLiteral("o arquivo não está no servidor (404): confira o endereço em Servidor.");
    case 407: return QStringLiteral("o proxy pede login (407), que o Quelar não manda: use outro proxy, ou nenhum.");
    case 502:
    case 504:
        if (porProxy_)
            return QStringLiteral("o proxy não alcançou o servidor (%1): confira o campo Servidor e a rede.").arg(status);
        break;
    default: break;
    }
    if (status >= 500)
        return QStringLiteral("o servidor falhou (%1): tente de novo mais tarde.").arg(status);
    return QStringLiteral("o servidor recusou o pedido (%1): confira o endereço em Servidor.").arg(status);
}

// Why no connection was made, naming the proxy when the connection went to it.
QString TransferenciaHttp::MotivoDoSocket() const
{
    switch (erroSocket_) {
    case QAbstractSocket::ConnectionRefusedError:
        return porProxy_ ? QStringLiteral("o proxy recusou a conexão: confira o proxy e a Porta, que é a do proxy.")
                         : QStringLiteral("não há servidor neste endereço (conexão recusada): confira o campo Servidor.");
    case QAbstractSocket::HostNotFoundError:
        return porProxy_ ? QStringLiteral("o proxy não foi encontrado: confira o nome do proxy.")
                         : QStringLiteral("o nome do servidor não foi encontrado: confira o campo Servidor e a rede.");
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        return porProxy_ ? QStringLiteral("o proxy não está ao alcance: confira o proxy, a Porta e a rede.")
                         : QStringLiteral("o servidor não está ao alcance: confira a rede e o campo Servidor.");
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyConnectionClosedError: return QStringLiteral("o proxy falhou: confira o proxy e a sua Porta.");
    default: break;
    }
    return QStringLiteral("não consegui falar com %1: confira o campo Servidor e a rede.")
        .arg(porProxy_ ? QStringLiteral("o proxy") : QStringLiteral("o servidor"));
}

void TransferenciaHttp::Le()
{
    char pedaco[64 * 1024];
    while (!Terminada() && socket_->bytesAvailable() > 0) {
        const qint64 n = socket_->read(pedaco, sizeof pedaco);
        if (n <= 0)
            return;
        quieto_.start();
        if (!Recebe(pedaco, n))
            return;
    }
}

bool TransferenciaHttp::Recebe(const char* dados, qsizetype tamanho)
{
    qsizetype usados = 0;
    if (leitor_.estado() == LeitorResposta::Estado::Cabecalho) {
        usados = leitor_.Alimenta(dados, tamanho);
        if (leitor_.estado() == LeitorResposta::Estado::Corpo) {
            // A declared length over the limit is refused before its body is read.
            if (!Recusada() && Declarado() > limite_) {
                Encerra(FimTransferencia::Excedida);
                return false;
            }
            if (TerminaSeCompleto())
                return false;
        }
    }
    if (leitor_.estado() == LeitorResposta::Estado::Recusada) {
        Encerra(FimTransferencia::Falhou); // a bad head: the body is not read
        return false;
    }
    return usados == tamanho || GravaCorpo(dados + usados, tamanho - usados);
}

bool TransferenciaHttp::GravaCorpo(const char* dados, qsizetype tamanho)
{
    if (Recusada())
        return GuardaPalavras(dados, tamanho);
    // Bytes past the declared length belong to no body.
    if (Declarado() >= 0)
        tamanho = qsizetype(std::min<qint64>(tamanho, Declarado() - recebidos_));
    if (recebidos_ + tamanho > limite_) {
        Encerra(FimTransferencia::Excedida);
        return false;
    }
    if (recebidos_ == 0)
        emit DocBegin();
    recebidos_ += tamanho;
    if (destino_->write(dados, tamanho) != tamanho) {
        Encerra(FimTransferencia::FalhaGravacao);
        return false;
    }
    emit DocData();
    return !Terminada() && !TerminaSeCompleto();
}

// The body of a refusal is kept apart, only as long as a sentence needs; the transfer fails
// once it has arrived or filled the room kept for it.
bool TransferenciaHttp::GuardaPalavras(const char* dados, qsizetype tamanho)
{
    if (Declarado() >= 0)
        tamanho = qsizetype(std::min<qint64>(tamanho, Declarado() - palavras_.size()));
    palavras_.append(dados, std::min(tamanho, LimitePalavras - palavras_.size()));
    if (palavras_.size() < LimitePalavras)
        return !TerminaSeCompleto();
    Encerra(FimTransferencia::Falhou);
    return false;
}

// A body whose declared length has arrived is whole: the server need not close.
bool TransferenciaHttp::TerminaSeCompleto()
{
    const qint64 chegou = Recusada() ? palavras_.size() : recebidos_;
    if (Terminada() || Declarado() < 0 || chegou < Declarado())
        return false;
    Encerra(Recusada() ? FimTransferencia::Falhou : FimTransferencia::Completa);
    return true;
}

void TransferenciaHttp::FimDaConexao()
{
    if (Terminada())
        return;
    Le(); // what the socket still holds arrived before the close
    if (Terminada())
        return;
    // A body shorter than the length the response declared came over a broken connection.
    const bool corpo = leitor_.estado() == LeitorResposta::Estado::Corpo;
    Encerra(corpo && !Recusada() && (Declarado() < 0 || recebidos_ >= Declarado()) ? FimTransferencia::Completa
                                                                                   : FimTransferencia::Falhou);
}

void TransferenciaHttp::Encerra(FimTransferencia fim)
{
    if (Terminada())
        return;
    fim_ = fim;
    quieto_.stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
    if (recebidos_ > 0)
        emit DocEnd();
    emit terminou();
}
