// The chat room as data plus operations: the message pane's lines and styles, the participant
// list, the captions, the toggles, the connection and the books sent and received. The
// Workshop page only shows this object and forwards clicks and keys to it.
#pragma once
#include "chat/Protocolo.h"
#include "chat/RecepcaoLivros.h"
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>

class QTcpSocket;
class TextoLivro;
struct Configuracao;

// One line of the message pane. Indents are in points: `recuo` is the first line's indent,
// `deslocamento` that of its wrapped lines relative to the first. Every line keeps a right
// indent of 3 points.
struct LinhaChat {
    QString texto;
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    uint32_t cor = 0; // a colour value: low byte red
    int recuo = 0;
    int deslocamento = 0;
};
inline constexpr int RecuoDireitoChat = 3;

struct Participante {
    QString texto;
    bool negrito = false;
    bool italico = false;
    uint32_t cor = 0;
};

enum class TipoMensagem { Msg, Rp1, Rp2, Sys, Avs, Nota };

// The server's host, a setting of the build.
QString HostChatPadrao();

// The participant list of a "lst" message: entries of three flags, a nick and "|". With the
// filter on only entries whose third flag is "2" are listed. At most `limite` entries.
std::vector<Participante> LeParticipantes(const QString& dados, bool filtro, size_t limite);

class SalaChat : public QObject {
    Q_OBJECT
public:
    static constexpr size_t MaxLinhasChat = 10000; // the oldest lines leave the pane first
    static constexpr size_t MaxParticipantes = 5000;

    // `campos` gives the nick, login and password; `livro` is the editor's text; received
    // books are saved beside the program, in `dirProg`.
    SalaChat(Configuracao& campos, const TextoLivro& livro, const QString& dirProg, QObject* pai = nullptr);
    ~SalaChat() override;

    QString Host = HostChatPadrao();
    quint16 Porta = PortaChat;
    // A message in progress is complete after this much quiet (milliseconds).
    int SilencioMs = 20;
    // Bytes waiting to be sent, in the socket and queued while connecting; past it the server
    // is taken as one that does not read, and the connection is closed.
    qsizetype MaxAEnviar = 16 * 1024 * 1024;
    // Frames asked for right after connecting wait this long for the server's offer of
    // envelopes, so that they already travel in them (milliseconds).
    int OfertaMs = 500;

    // What the page shows.
    std::deque<LinhaChat> Chat;
    std::vector<Participante> LstPar;
    QString Stk = QStringLiteral("> Status...");
    QString Amigo = QStringLiteral("...");
    QString Conec = QStringLiteral("Entrar no chat");
    bool NickHabilitado = true;
    bool SemEspaco = false;
    bool FiltroMsg = false;
    bool TravaRolagem = false;
    QString CodigoEstacao;
    QString Digita;
    RecepcaoLivros recepcao;

    // In the chat: entered with a nick and not left; the nick box is then disabled.
    bool NaSala() const { return !NickHabilitado; }
    // The text of the nick box.
    const QString& Nick() const;
    QTcpSocket* Cli() const { return cli_; }
    // Bytes asked to be sent that have not left for the server yet: queued while connecting,
    // or in the socket's buffer.
    qint64 AEnviar() const;

    // Handlers.
    void AbreOficina();
    void AlternaConexao();
    // Enter in the typing box: sent on its press, the box emptied on its release.
    void EnviaDigitado();
    void EsvaziaDigitacao();
    void Pergunta();
    void EscolheParticipante(int linha);
    void AlternaTravaRolagem();
    void AlternaSemEspaco();
    void AlternaFiltro();
    void LimpaChat();
    // The pane's text, one line per line; a failure raises ErroRelatado.
    void GravaChat(const QString& caminho) const;
    void MandaLivro();
    void AppAtivada();
    void AppDesativada();
    // Closes the connection if it is open (before the settings are saved, and at exit).
    void Fecha();

    void EnviaQuadro(const QString& carga);
    // The bytes of one read from the server (`LeDoServidor` hands on what the socket holds).
    void Recebe(QByteArrayView bytes);
    void TrataMensagem(const QByteArray& codigo, const QByteArray& dados);
    // The quiet time ended: the message in progress is complete.
    void EsvaziaLeitor();

signals:
    void mudou();
    void linhaNova(const LinhaChat& linha);
    void chatLimpo();
    void listaMudou();
    void focaDigita();
    // Every frame the page asked for, handed to the socket, in order (the answer to the offer
    // of envelopes is not one of them).
    void quadroEnviado(const QByteArray& quadro);

private:
    void Conecta();
    void Mostra(TipoMensagem tipo, const QString& nome, const QString& texto);
    void Acrescenta(const QString& texto, TipoMensagem tipo, bool linhaDoNome);
    void AcrescentaVazia(TipoMensagem tipo, bool sempre);
    void MostraNota(const QString& texto);
    void Escreve(const QByteArray& quadro);
    void DescarregaFila();
    void AceitaEnvelopes();
    void FimDoFluxo();
    void LeDoServidor();
    void TrataLidas(std::vector<MensagemServidor>& mensagens);
    QString TextoDigitado() const;
    void ErroNoSocket();
    void AvisaLivros(const std::vector<QString>& avisos);

    Configuracao& campos_;
    const TextoLivro& livro_;
    QString dirProg_;
    QTcpSocket* cli_;
    LeitorMensagens leitor_;
    QTimer silencio_;
    QTimer oferta_;                // waiting for the offer of envelopes
    bool envelopes_ = false;       // our frames travel in envelopes
    std::vector<QByteArray> fila_; // frames asked for while connecting
    qsizetype bytesFila_ = 0;
    QTimer prazoLivros_;    // wakes when the first book transfer runs out of time
    QElapsedTimer relogio_; // the book transfers' clock
};
