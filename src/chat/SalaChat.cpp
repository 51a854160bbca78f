// The chat room as data plus operations, over one non-blocking TCP connection.
#include "chat/SalaChat.h"
#include "arquivos/Configuracao.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QCoreApplication>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTextDocument>

namespace {

constexpr uint32_t Preto = 0x000000;
constexpr uint32_t Marinho = 0x800000; // red 0, green 0, blue 128
constexpr uint32_t Marrom = 0x000080;  // red 128, green 0, blue 0
constexpr uint32_t Verde = 0x008000;

struct Estilo {
    bool negrito, sublinhado;
    uint32_t cor;
    int recuo, deslocamento;
};

struct EstiloMensagem {
    bool vaziaSempre; // the empty line before comes even with SemEspaco
    Estilo nome;      // used only by the messages that carry a name
    Estilo texto;
};

const EstiloMensagem& EstiloDe(TipoMensagem tipo)
{
    static const EstiloMensagem estilos[] = {
        /* Msg  */ {false, {true, false, Preto, 3, 17}, {false, false, Preto, 15, 0}},
        /* Rp1  */ {true, {true, true, Marinho, 3, 17}, {false, true, Marinho, 15, 0}},
        /* Rp2  */ {true, {true, false, Marinho, 3, 17}, {false, false, Marinho, 15, 0}},
        /* Sys  */ {false, {}, {true, false, Marrom, 3, 0}},
        /* Avs  */ {false, {}, {true, true, Verde, 3, 0}},
        /* Nota */ {false, {}, {true, false, Marrom, 0, 3}},
    };
    return estilos[int(tipo)];
}

// The text of a message: its line breaks start new lines of the pane.
QStringList Paragrafos(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return texto.split(u'\n');
}

// The book's lines, whole, read from the editor's document in one pass (not cut as the page
// presenter reads them).
QStringList LinhasInteiras(const TextoLivro& livro)
{
    QStringList linhas;
    const int n = livro.NumLinhas();
    for (QTextBlock b = livro.documento()->firstBlock(); b.isValid() && linhas.size() < n; b = b.next())
        linhas << b.text();
    return linhas;
}

// What sending a book would put on the stream: the first line that the server would cut apart,
// as it cuts a stream wherever a whole frame head begins (one begins inside the line, or at its
// end together with the head of the frame that follows), and the bytes of all its frames.
// `cabeca` is the head of every frame with "clx:", `alvo` the target and its "|".
struct ExameLivro {
    qsizetype linhaCortada = -1;
    qsizetype bytes = 0;
};
ExameLivro ExaminaLivro(const QStringList& linhas, const QByteArray& cabeca, const QByteArray& alvo)
{
    ExameLivro exame;
    exame.bytes = 2 * (cabeca.size() + alvo.size() + 4) + QByteArray::number(linhas.size()).size();
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QByteArray texto = ParaWindows1252(linhas[i]);
        exame.bytes += cabeca.size() + alvo.size() + 5 + QByteArray::number(i).size() + texto.size();
        if (exame.linhaCortada >= 0 || !texto.contains('w'))
            continue;
        const QByteArray junto = texto + cabeca;
        for (qsizetype p = texto.indexOf('w'); p >= 0 && exame.linhaCortada < 0; p = texto.indexOf('w', p + 1))
            if (LeCabecalho(QByteArrayView(junto).sliced(p)) == Veredito::Sim)
                exame.linhaCortada = i;
    }
    return exame;
}

} // namespace

QString HostChatPadrao()
{
    return QStringLiteral(QUELAR_CHAT_HOST);
}

std::vector<Participante> LeParticipantes(const QString& dados, bool filtro, size_t limite)
{
    std::vector<Participante> lista;
    ParaCadaEntrada(dados, [&](QStringView entrada) {
        if (lista.size() >= limite)
            return false;
        auto marca = [&](qsizetype k, char16_t c) { return entrada.size() > k && entrada[k] == c; };
        if (!filtro || marca(2, u'2'))
            lista.push_back({NickDaEntrada(entrada).toString(), marca(0, u'*'), marca(1, u'-'), marca(2, u'2') ? Preto : Marrom});
        return true;
    });
    return lista;
}

SalaChat::SalaChat(Configuracao& campos, const TextoLivro& livro, const QString& dirProg, QObject* pai)
    : QObject(pai), recepcao(dirProg), campos_(campos), livro_(livro), dirProg_(dirProg), cli_(new QTcpSocket(this))
{
    silencio_.setSingleShot(true);
    connect(&silencio_, &QTimer::timeout, this, &SalaChat::EsvaziaLeitor);
    oferta_.setSingleShot(true);
    connect(&oferta_, &QTimer::timeout, this, &SalaChat::DescarregaFila);
    connect(cli_, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState estado) {
        if (estado == QAbstractSocket::HostLookupState || estado == QAbstractSocket::ConnectingState) {
            Stk = QStringLiteral("Conectando...");
            emit mudou();
        }
    });
    connect(cli_, &QAbstractSocket::connected, this, [this] {
        Stk = QStringLiteral("Conectado!");
        cli_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        oferta_.start(OfertaMs);
        emit mudou();
    });
    connect(cli_, &QAbstractSocket::disconnected, this, [this] {
        FimDoFluxo();
        Stk = QStringLiteral("Desconectado!");
        emit mudou();
    });
    connect(cli_, &QAbstractSocket::errorOccurred, this, &SalaChat::ErroNoSocket);
    relogio_.start();
    prazoLivros_.setSingleShot(true);
    connect(&prazoLivros_, &QTimer::timeout, this, [this] {
        AvisaLivros(recepcao.Expira(relogio_.elapsed()));
        emit mudou();
    });
    connect(cli_, &QIODevice::readyRead, this, &SalaChat::LeDoServidor);
}

SalaChat::~SalaChat()
{
    cli_->disconnect(this);
}

const QString& SalaChat::Nick() const
{
    return campos_.Nick;
}

void SalaChat::Conecta()
{
    cli_->connectToHost(Host, Porta);
}

void SalaChat::Fecha()
{
    if (cli_->state() != QAbstractSocket::UnconnectedState)
        cli_->abort();
}

void SalaChat::AbreOficina()
{
    if (cli_->state() == QAbstractSocket::UnconnectedState)
        Conecta();
    CodigoEstacao = CodigoDaEstacao(SerialDoVolume(dirProg_));
    emit focaDigita();
    emit mudou();
}

void SalaChat::ErroNoSocket()
{
    Stk = QStringLiteral("Erro ao conectar!");
    oferta_.stop();
    fila_.clear();
    bytesFila_ = 0;
    emit mudou();
}

void SalaChat::EnviaQuadro(const QString& carga)
{
    Stk.clear();
    const QAbstractSocket::SocketState estado = cli_->state();
    if (estado != QAbstractSocket::ConnectedState && estado != QAbstractSocket::HostLookupState &&
        estado != QAbstractSocket::ConnectingState)
        return; // no connection and none under way: dropped, as the user was told by the status
    const QByteArray quadro = MontaQuadro(campos_.Nick, CodigoEstacao, carga);
    if (cli_->bytesToWrite() + bytesFila_ + quadro.size() > MaxAEnviar) {
        // A server that does not read: given up as after a failed send, not held in memory.
        ErroNoSocket();
        cli_->abort();
        return;
    }
    if (estado == QAbstractSocket::ConnectedState && !oferta_.isActive()) {
        Escreve(quadro);
    } else {
        // Sent in order once the connection is up and the server had time to offer envelopes.
        fila_.push_back(quadro);
        bytesFila_ += quadro.size();
    }
}

qint64 SalaChat::AEnviar() const
{
    return bytesFila_ + cli_->bytesToWrite();
}

void SalaChat::Escreve(const QByteArray& quadro)
{
    // The socket keeps in its buffer whatever the system cannot take at once.
    cli_->write(envelopes_ ? Envelope(quadro) : quadro);
    emit quadroEnviado(quadro);
}

void SalaChat::DescarregaFila()
{
    oferta_.stop();
    for (const QByteArray& quadro : fila_)
        Escreve(quadro);
    fila_.clear();
    bytesFila_ = 0;
}

void SalaChat::AceitaEnvelopes()
{
    // Answered once a connection, and only to a server that offered. The answer's nick is empty:
    // any nick the box holds could make a head the server does not read.
    if (envelopes_ || cli_->state() != QAbstractSocket::ConnectedState)
        return;
    cli_->write(MontaQuadro({}, CodigoEstacao, QLatin1String(OfertaEnvelopes) + u':'));
    envelopes_ = true;
    leitor_.EsperaEnvelopes();
    DescarregaFila();
}

void SalaChat::FimDoFluxo()
{
    // What came before the end is handled before it; the next connection starts afresh.
    silencio_.stop();
    oferta_.stop();
    envelopes_ = false;
    std::vector<MensagemServidor> mensagens;
    leitor_.Encerra(mensagens);
    TrataLidas(mensagens);
}

void SalaChat::LeDoServidor()
{
    Recebe(cli_->readAll());
}

void SalaChat::Recebe(QByteArrayView bytes)
{
    std::vector<MensagemServidor> mensagens;
    leitor_.Acrescenta(bytes, mensagens);
    if (leitor_.Pendente())
        silencio_.start(SilencioMs);
    else
        silencio_.stop();
    TrataLidas(mensagens);
}

void SalaChat::EsvaziaLeitor()
{
    silencio_.stop();
    std::vector<MensagemServidor> mensagens;
    leitor_.Silencio(mensagens);
    TrataLidas(mensagens);
}

void SalaChat::TrataLidas(std::vector<MensagemServidor>& mensagens)
{
    for (const MensagemServidor& m : mensagens) {
        if (!m.cortada)
            TrataMensagem(m.codigo, m.dados);
        else if (m.codigo == "clx")
            // A book's message cut short by a pause: its transfer lost bytes. (A chat message
            // cut so was shown with its end missing.)
            AvisaLivros(recepcao.Cortada(DeWindows1252(m.dados)));
    }
    if (!mensagens.empty())
        emit mudou();
}

void SalaChat::TrataMensagem(const QByteArray& codigo, const QByteArray& dadosBrutos)
{
    const QString dados = DeWindows1252(dadosBrutos);
    auto comNome = [&](TipoMensagem tipo) {
        // The name part runs up to and including the ":" of the first ": "; data without it
        // is shown as text alone.
        const qsizetype p = dados.indexOf(QStringLiteral(": "));
        if (p < 0)
            Mostra(tipo, {}, dados);
        else
            Mostra(tipo, dados.left(p + 1), dados.mid(p + 2));
    };
    if (codigo == "png") {
        // Not after the connection closed (a flood read before it did): the answer would only
        // wipe the status that tells why.
        if (NaSala() && cli_->state() == QAbstractSocket::ConnectedState)
            EnviaQuadro(QStringLiteral("png:"));
    } else if (codigo == "msg") {
        comNome(TipoMensagem::Msg);
    } else if (codigo == "rp1") {
        comNome(TipoMensagem::Rp1);
    } else if (codigo == "rp2") {
        comNome(TipoMensagem::Rp2);
    } else if (codigo == "sys") {
        Mostra(TipoMensagem::Sys, {}, dados);
    } else if (codigo == "avs") {
        Mostra(TipoMensagem::Avs, {}, dados);
        AvisaLivros(recepcao.SaemPeloAviso(dados));
    } else if (codigo == "lst") {
        LstPar = LeParticipantes(dados, FiltroMsg, MaxParticipantes);
        emit listaMudou();
        AvisaLivros(recepcao.FicamNaLista(dados));
    } else if (codigo == "stk") {
        Stk = dados;
    } else if (codigo == "off") {
        Stk = QStringLiteral("Servidor foi desligado");
    } else if (codigo == OfertaEnvelopes) {
        AceitaEnvelopes();
    } else if (codigo == "clx") {
        AvisaLivros(recepcao.Trata(dados, relogio_.elapsed()));
    }
}

void SalaChat::AvisaLivros(const std::vector<QString>& avisos)
{
    for (const QString& aviso : avisos)
        MostraNota(aviso);
    const qint64 prazo = recepcao.ProximoPrazo();
    if (prazo < 0)
        prazoLivros_.stop();
    else
        prazoLivros_.start(int(std::clamp<qint64>(prazo - relogio_.elapsed(), 0, std::numeric_limits<int>::max())));
}

void SalaChat::Acrescenta(const QString& texto, TipoMensagem tipo, bool linhaDoNome)
{
    const EstiloMensagem& e = EstiloDe(tipo);
    const Estilo& s = linhaDoNome ? e.nome : e.texto;
    Chat.push_back({texto, s.negrito, false, s.sublinhado, s.cor, s.recuo, s.deslocamento});
    if (Chat.size() > MaxLinhasChat)
        Chat.pop_front();
    emit linhaNova(Chat.back());
}

void SalaChat::AcrescentaVazia(TipoMensagem tipo, bool sempre)
{
    // The empty line takes the style of the line it goes before.
    if (sempre || !SemEspaco)
        Acrescenta({}, tipo, tipo <= TipoMensagem::Rp2);
}

void SalaChat::Mostra(TipoMensagem tipo, const QString& nome, const QString& texto)
{
    AcrescentaVazia(tipo, EstiloDe(tipo).vaziaSempre);
    if (!nome.isNull())
        Acrescenta(nome, tipo, true);
    for (const QString& linha : Paragrafos(texto))
        Acrescenta(linha, tipo, false);
}

void SalaChat::MostraNota(const QString& texto)
{
    Mostra(TipoMensagem::Nota, {}, texto);
}

void SalaChat::AlternaConexao()
{
    emit focaDigita();
    AcrescentaVazia(TipoMensagem::Nota, false);
    if (!NaSala() && campos_.Nick.isEmpty()) {
        Acrescenta(QStringLiteral(">>> Defina antes seu nick!"), TipoMensagem::Nota, false);
        AcrescentaVazia(TipoMensagem::Nota, false);
    } else if (!NaSala()) {
        LstPar.clear();
        emit listaMudou();
        // The server drops a connection that stays out of the room for a while: the page, once
        // opened, connects again to enter.
        if (!CodigoEstacao.isEmpty() && cli_->state() == QAbstractSocket::UnconnectedState)
            Conecta();
        EnviaQuadro(QStringLiteral("slc:"));
        EnviaQuadro(QStringLiteral("tvd:") + campos_.Login + campos_.Senha);
        Conec = QStringLiteral("Sair do chat");
        NickHabilitado = false;
        Stk = QStringLiteral("> Procurando servidor...");
        EnviaQuadro(FiltroMsg ? QStringLiteral("tc+:") : QStringLiteral("tc-:"));
    } else {
        EnviaQuadro(QStringLiteral("off:"));
        Conec = QStringLiteral("Entrar no chat");
        NickHabilitado = true;
        LstPar.clear();
        emit listaMudou();
    }
    emit mudou();
}

QString SalaChat::TextoDigitado() const
{
    QString texto = Digita;
    return texto.replace(u'\n', QStringLiteral("\r\n"));
}

void SalaChat::EnviaDigitado()
{
    if (NaSala()) {
        EnviaQuadro(QStringLiteral("msg:") + TextoDigitado());
        emit mudou();
    }
}

void SalaChat::EsvaziaDigitacao()
{
    Digita.clear();
    emit mudou();
}

void SalaChat::Pergunta()
{
    if (NaSala())
        EnviaQuadro(QStringLiteral("pgt:") + TextoDigitado());
    Digita.clear();
    emit mudou();
}

void SalaChat::EscolheParticipante(int linha)
{
    // A click below the last line puts the caret on the last line.
    if (!LstPar.empty())
        Amigo = LstPar[size_t(std::clamp<int>(linha, 0, int(LstPar.size()) - 1))].texto;
    emit focaDigita();
    emit mudou();
}

void SalaChat::AlternaTravaRolagem()
{
    TravaRolagem = !TravaRolagem;
    emit mudou();
}

void SalaChat::AlternaSemEspaco()
{
    SemEspaco = !SemEspaco;
    emit mudou();
}

void SalaChat::AlternaFiltro()
{
    FiltroMsg = !FiltroMsg;
    EnviaQuadro(FiltroMsg ? QStringLiteral("tc+:") : QStringLiteral("tc-:"));
    emit mudou();
}

void SalaChat::LimpaChat()
{
    Chat.clear();
    emit chatLimpo();
    emit mudou();
}

void SalaChat::GravaChat(const QString& caminho) const
{
    QStringList linhas;
    for (const LinhaChat& l : Chat)
        linhas << l.texto;
    GravaLinhas(caminho, linhas);
}

void SalaChat::MandaLivro()
{
    const int n = livro_.NumLinhas();
    QString recusa;
    if (LstPar.empty())
        recusa = QStringLiteral(">>> Não tem ninguém conectado.");
    else if (Amigo.isEmpty() || Amigo == QLatin1String("..."))
        recusa = QStringLiteral(">>> Selecione um nick para enviar o jogo.");
    else if (Amigo == campos_.Nick)
        recusa = QStringLiteral(">>> Não pode mandar para você mesmo.");
    else if (n == 0)
        recusa = QStringLiteral(">>> Não há texto para enviar.");
    const QStringList linhas = recusa.isEmpty() ? LinhasInteiras(livro_) : QStringList();
    const QString alvo = QStringLiteral("clx:") + Amigo + QLatin1Char('|');
    const ExameLivro exame = ExaminaLivro(linhas, MontaQuadro(campos_.Nick, CodigoEstacao, QStringLiteral("clx:")),
                                          ParaWindows1252(Amigo + QLatin1Char('|')));
    const qsizetype cabe = MaxAEnviar - cli_->bytesToWrite() - bytesFila_;
    if (exame.linhaCortada >= 0)
        recusa = QStringLiteral(">>> A linha %1 contém um cabeçalho do chat e seria cortada; jogo não enviado.")
                     .arg(exame.linhaCortada + 1);
    else if (exame.bytes > cabe)
        // Sent anyway, it would pass the send cap half way and close the connection.
        recusa = QStringLiteral(">>> O jogo tem %1 KiB; o chat leva no máximo %2 KiB de uma vez; jogo não enviado.")
                     .arg((exame.bytes + 1023) / 1024)
                     .arg(std::max<qsizetype>(0, cabe) / 1024);
    if (!recusa.isEmpty()) {
        Stk = recusa;
        emit mudou();
        return;
    }
    Stk = QStringLiteral("Enviando o jogo...");
    emit mudou();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // paints the status first
    EnviaQuadro(alvo + QStringLiteral("tmj:") + QString::number(linhas.size()));
    for (qsizetype i = 0; i < linhas.size(); ++i)
        EnviaQuadro(alvo + QStringLiteral("lnj:") + QString::number(i) + QLatin1Char('|') + linhas[i]);
    EnviaQuadro(alvo + QStringLiteral("fdj:"));
    Stk = QStringLiteral("Jogo enviado.");
    emit mudou();
}

void SalaChat::AppAtivada()
{
    if (NaSala()) {
        EnviaQuadro(QStringLiteral("fc+:"));
        emit mudou();
    }
}

void SalaChat::AppDesativada()
{
    if (NaSala()) {
        EnviaQuadro(QStringLiteral("fc-:"));
        emit mudou();
    }
}
