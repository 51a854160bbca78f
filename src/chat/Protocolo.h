// The chat's wire format: client frames, server messages, the station code, and the two
// readers that cut a TCP byte stream back into messages (client side) and frames (server side).
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr quint16 PortaChat = 1050;

// "w2#" + nick + "|" + station code + "|" + payload, in Windows-1252, with no terminator.
QByteArray MontaQuadro(const QString& nick, const QString& codigo, const QString& carga);

// "w/#" + code + ":" + data. The data may never hold "w/#" (the reader would cut the message
// there), so each one in it travels as "w/ #".
QByteArray MontaMensagem(QByteArrayView codigo, QByteArrayView dados);

// The station code of a volume serial: masked with 0FCFF9F2, written as eight upper-case
// hexadecimal digits, each moved 49 code points up and upper-cased ("0" -> "A", "F" -> "W").
QString CodigoDaEstacao(uint32_t serial);
// A 32-bit serial of the file system that holds `caminho`: the two words of its statfs
// identifier (f_fsid) combined by exclusive or; 0 when it cannot be read.
uint32_t SerialDoVolume(const QString& caminho);

// One server message as it came: the three-letter code and the data, still in bytes.
// `cortada` marks not a message but a notice, handed on in order among them: the message the
// last quiet completed (its code and data repeated here) was cut short by that pause; the bytes
// that followed it were its tail, and were dropped.
struct MensagemServidor {
    QByteArray codigo;
    QByteArray dados;
    bool cortada = false;
};

// Between the program and its own server every message and frame can travel in an envelope: its
// length in four bytes, most significant first, then its bytes as above; no pause on the link
// can then cut or join them. The server offers it with the message "w/#evp:" as soon as it
// accepts a connection (a code other clients ignore); only a client offered it answers, with
// the frame payload "evp:", after whose ":" it sends only envelopes; the server confirms with
// "w/#ev+:", after whose ":" it sends only envelopes.
inline constexpr char OfertaEnvelopes[] = "evp";
inline constexpr char ConfirmaEnvelopes[] = "ev+";
QByteArray Envelope(QByteArrayView conteudo);

// Cuts a stream of envelopes. One that declares more than the limit is read and dropped.
class LeitorEnvelopes {
public:
    explicit LeitorEnvelopes(qsizetype limite) : limite_(limite) {}
    void Acrescenta(QByteArrayView bytes, std::vector<QByteArray>& saida);
    bool Pendente() const { return !buf_.isEmpty() || pular_ > 0; }
    int Descartados() const { return descartados_; }

private:
    qsizetype limite_;
    QByteArray buf_;
    qint64 pular_ = 0; // bytes of an oversized envelope still to come
    int descartados_ = 0;
};

// Cuts the server's byte stream into messages. TCP keeps no write apart: a read may hold half
// a message, or the end of one and the start of the next. Unread bytes are kept; a message is
// complete once the next "w/#" arrives, or, without envelopes, when the stream goes quiet.
class LeitorMensagens {
public:
    // A message that grows past this without the next "w/#" is dropped whole.
    static constexpr qsizetype LimiteMensagem = 1 << 20;

    // Appends the bytes of one read; the messages they complete go to `saida`, in order.
    void Acrescenta(QByteArrayView bytes, std::vector<MensagemServidor>& saida);
    // The stream went quiet: the message in progress is complete if its head is. What follows
    // it up to the next "w/#" is its tail, and dropped: never read as a message of its own, but
    // told by a notice (`cortada`) once its first byte is dropped. A "clx" message, part of a
    // book, that ends in what may be the start of the next "w/#" is not complete yet: the next
    // bytes tell whether it ended there (the rest of its book always follows it).
    void Silencio(std::vector<MensagemServidor>& saida);
    // The stream ended: the message in progress is complete, and the next stream starts fresh;
    // bytes left after a message the quiet completed were its tail.
    void Encerra(std::vector<MensagemServidor>& saida);
    // The program answered the offer of envelopes: the server's "w/#ev+:" switches the stream.
    void EsperaEnvelopes() { esperaConfirmacao_ = true; }
    bool EmEnvelopes() const { return emEnvelopes_; }
    // Something the quiet would complete (never with envelopes).
    bool Pendente() const { return !emEnvelopes_ && buf_.size() > abertura_; }

private:
    void Alinha(std::vector<MensagemServidor>& saida);
    void Entrega(qsizetype fim, std::vector<MensagemServidor>& saida);
    void PerdeCauda(std::vector<MensagemServidor>& saida);
    bool Confirmou(std::vector<MensagemServidor>& saida);
    void LeEnvelopes(QByteArrayView bytes, std::vector<MensagemServidor>& saida);

    QByteArray buf_;
    qsizetype abertura_ = 0;   // the message in progress starts here
    qsizetype varrido_ = 0;    // the search for the next "w/#" resumes here
    bool alinhado_ = false;    // buf_ from abertura_ is the head of a message
    bool comeco_ = true;       // nothing of this stream was read or dropped yet
    bool descartando_ = false; // inside an oversized message, waiting for the next "w/#"
    bool esperaConfirmacao_ = false;
    bool emEnvelopes_ = false;
    LeitorEnvelopes envelopes_{LimiteMensagem};
    // The message the last quiet completed, until the next "w/#" or a dropped byte of its tail.
    std::optional<MensagemServidor> aposSilencio_;
};

// A nick has at most this many characters: the box takes no more, and frame heads rely on it.
inline constexpr qsizetype MaxNick = 12;

// The head of a client frame: "w", a version digit, "#", a nick of at most 12 characters
// without "|", "|", 8 letters from A to W, "|", three characters (lower-case letters, digits,
// "+" or "-") and ":".
struct CabecalhoQuadro {
    char versao = 0;
    QByteArray nick;
    QByteArray codigo;
    QByteArray tipo;   // the three characters before ":", such as "msg" or "tc+"
    qsizetype tamanho; // bytes before the payload, which begins with `tipo` and ":"
};
enum class Veredito { Sim, Nao, Talvez };
// Reads a head at the start of `bytes`; Talvez when they end before it can be decided.
Veredito LeCabecalho(QByteArrayView bytes, CabecalhoQuadro* cabecalho = nullptr);

// Cuts a client's byte stream into frames. Frames carry no terminator either, so one ends where
// a whole frame head begins: a book line that merely holds "w2#" travels intact. Bytes before
// the first head are dropped. Without envelopes the last frame is complete when the stream goes
// quiet.
class DivisorQuadros {
public:
    static constexpr qsizetype LimiteQuadro = 64 * 1024;

    // False when a frame grew past LimiteQuadro: the sender is cut off.
    bool Acrescenta(QByteArrayView bytes, std::vector<QByteArray>& saida);
    // Quiet: the frame in progress is complete, up to a head that may still be coming.
    void Silencio(std::vector<QByteArray>& saida);
    // The stream ended.
    void Encerra(std::vector<QByteArray>& saida);
    // Envelopes were offered: a frame of type "evp" switches the stream to them after its ":".
    void AceitaEnvelopes() { aceitaEnvelopes_ = true; }
    bool EmEnvelopes() const { return emEnvelopes_; }
    bool Pendente() const { return !emEnvelopes_ && buf_.size() > abertura_; }

private:
    bool LeEnvelopes(QByteArrayView bytes, std::vector<QByteArray>& saida);

    QByteArray buf_;
    qsizetype abertura_ = 0;
    qsizetype varrido_ = 0;
    bool alinhado_ = false;
    bool aceitaEnvelopes_ = false;
    bool emEnvelopes_ = false;
    LeitorEnvelopes envelopes_{LimiteQuadro};
};
