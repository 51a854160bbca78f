// The chat's wire format: client frames, server messages, the station code, and the two
// readers that cut a TCP byte stream back into messages (client side) and frames (server side).
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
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
struct MensagemServidor {
    QByteArray codigo;
    QByteArray dados;
};

// Cuts the server's byte stream into messages. TCP keeps no write apart: a read may hold half
// a message, or the end of one and the start of the next. Unread bytes are kept; a message is
// complete once the next "w/#" arrives, or when the stream goes quiet (`Encerra`).
class LeitorMensagens {
public:
    // A message that grows past this without the next "w/#" is dropped whole.
    static constexpr qsizetype LimiteMensagem = 1 << 20;

    // Appends the bytes of one read; the messages they complete go to `saida`, in order.
    void Acrescenta(QByteArrayView bytes, std::vector<MensagemServidor>& saida);
    // The stream went quiet: the message in progress is complete.
    void Encerra(std::vector<MensagemServidor>& saida);
    bool Pendente() const { return buf_.size() > inicio_; }

private:
    void Alinha();
    void Entrega(qsizetype fim, std::vector<MensagemServidor>& saida);

    QByteArray buf_;
    qsizetype inicio_ = 0;     // the message in progress starts here
    qsizetype varrido_ = 0;    // the search for the next "w/#" resumes here
    bool alinhado_ = false;    // buf_ from inicio_ is the head of a message
    bool comeco_ = true;       // nothing of this stream was read or dropped yet
    bool descartando_ = false; // inside an oversized message, waiting for the next "w/#"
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
// the first head are dropped. The last frame is complete when the stream goes quiet.
class DivisorQuadros {
public:
    static constexpr qsizetype LimiteQuadro = 64 * 1024;

    // False when a frame grew past LimiteQuadro: the sender is cut off.
    bool Acrescenta(QByteArrayView bytes, std::vector<QByteArray>& saida);
    void Encerra(std::vector<QByteArray>& saida);
    bool Pendente() const { return buf_.size() > inicio_; }

private:
    QByteArray buf_;
    qsizetype inicio_ = 0;
    qsizetype varrido_ = 0;
    bool alinhado_ = false;
};
