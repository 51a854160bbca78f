// The chat's wire format: client frames, server messages, the station code, and the two
// readers that cut a TCP byte stream back into messages and frames.
#include "chat/Protocolo.h"
#include "motor/ArquivoLivro.h"
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <sys/vfs.h>

namespace {

constexpr QByteArrayView MarcaMensagem("w/#");
// Where a message's data starts: "w/#", the code and the separator come first.
constexpr qsizetype InicioDados = 7;
constexpr qsizetype TamanhoCodigo = 8;

bool CaractereTipo(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-';
}

// A head found at `i` whose nick holds another whole head: that inner head is where the frame
// really starts, and the bytes before it end the frame before.
qsizetype UltimoCabecalho(QByteArrayView tudo, qsizetype i)
{
    CabecalhoQuadro c;
    LeCabecalho(tudo.sliced(i), &c);
    for (qsizetype j = i + 3 + c.nick.size() - 1; j > i; --j)
        if (tudo[j] == 'w' && LeCabecalho(tudo.sliced(j)) == Veredito::Sim)
            return j;
    return i;
}

} // namespace

QByteArray MontaQuadro(const QString& nick, const QString& codigo, const QString& carga)
{
    return ParaWindows1252(QStringLiteral("w2#") + nick + QLatin1Char('|') + codigo + QLatin1Char('|') + carga);
}

QByteArray MontaMensagem(QByteArrayView codigo, QByteArrayView dados)
{
    QByteArray m;
    m.reserve(InicioDados + dados.size());
    m.append(MarcaMensagem).append(codigo).append(':').append(dados);
    if (m.indexOf(MarcaMensagem, InicioDados) >= 0)
        m = m.left(InicioDados) + m.mid(InicioDados).replace("w/#", "w/ #");
    return m;
}

QString CodigoDaEstacao(uint32_t serial)
{
    const QString hexa = QStringLiteral("%1").arg(serial & 0x0FCFF9F2u, 8, 16, QLatin1Char('0')).toUpper();
    QString codigo;
    for (const QChar c : hexa)
        codigo += QChar(c.unicode() + 49);
    return codigo.toUpper();
}

uint32_t SerialDoVolume(const QString& caminho)
{
    struct statfs info;
    if (statfs(QFile::encodeName(caminho).constData(), &info) != 0)
        return 0;
    uint32_t palavras[2];
    static_assert(sizeof(info.f_fsid) == sizeof(palavras));
    std::memcpy(palavras, &info.f_fsid, sizeof(palavras));
    return palavras[0] ^ palavras[1];
}

QByteArray Envelope(QByteArrayView conteudo)
{
    QByteArray e(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(conteudo.size()), e.data());
    return e.append(conteudo);
}

void LeitorEnvelopes::Acrescenta(QByteArrayView bytes, std::vector<QByteArray>& saida)
{
    const qsizetype pula = qsizetype(std::min<qint64>(pular_, bytes.size()));
    pular_ -= pula;
    buf_.append(bytes.sliced(pula));
    qsizetype i = 0;
    while (pular_ == 0 && buf_.size() - i >= 4) {
        const qint64 n = qFromBigEndian<quint32>(buf_.constData() + i);
        const qint64 tem = buf_.size() - i - 4;
        if (n > limite_) {
            // Never kept: its bytes are passed over as they come.
            ++descartados_;
            const qint64 agora = std::min(n, tem);
            i += 4 + qsizetype(agora);
            pular_ = n - agora;
        } else if (tem < n) {
            break;
        } else {
            saida.push_back(buf_.mid(i + 4, qsizetype(n)));
            i += 4 + qsizetype(n);
        }
    }
    buf_.remove(0, i);
}

void LeitorMensagens::Alinha(std::vector<MensagemServidor>& saida)
{
    // The first message of the stream may begin "w?#"; after that only "w/#" starts one.
    const QByteArrayView resto = QByteArrayView(buf_).sliced(abertura_);
    if (resto.size() < 3)
        return;
    if (comeco_ && resto[0] == 'w' && resto[2] == '#') {
        alinhado_ = true;
        comeco_ = false;
        return;
    }
    comeco_ = false;
    const qsizetype p = buf_.indexOf(MarcaMensagem, abertura_);
    // The bytes before the next mark are dropped (the last two may be the start of one).
    const qsizetype inicio = p >= 0 ? p : std::max(abertura_, buf_.size() - 2);
    if (inicio > abertura_)
        PerdeCauda(saida);
    abertura_ = inicio;
    if (p >= 0) {
        alinhado_ = true;
        aposSilencio_.reset(); // what the quiet completed was whole
    }
}

void LeitorMensagens::PerdeCauda(std::vector<MensagemServidor>& saida)
{
    if (!aposSilencio_)
        return;
    aposSilencio_->cortada = true;
    saida.push_back(*std::move(aposSilencio_));
    aposSilencio_.reset();
}

void LeitorMensagens::Entrega(qsizetype fim, std::vector<MensagemServidor>& saida)
{
    // Shorter than a code and its separator: nothing to hand on; longer than the limit: dropped.
    if (fim - abertura_ < InicioDados || fim - abertura_ > LimiteMensagem)
        return;
    saida.push_back({buf_.mid(abertura_ + 3, 3), buf_.mid(abertura_ + InicioDados, fim - abertura_ - InicioDados)});
}

void LeitorMensagens::LeEnvelopes(QByteArrayView bytes, std::vector<MensagemServidor>& saida)
{
    std::vector<QByteArray> conteudos;
    envelopes_.Acrescenta(bytes, conteudos);
    for (const QByteArray& m : conteudos)
        if (m.size() >= InicioDados)
            saida.push_back({m.mid(3, 3), m.mid(InicioDados)});
}

bool LeitorMensagens::Confirmou(std::vector<MensagemServidor>& saida)
{
    // The confirmation heads the message in progress: what follows its ":" is envelopes.
    const QByteArray confirma = MontaMensagem(ConfirmaEnvelopes, {});
    if (QByteArrayView(buf_).sliced(abertura_).first(InicioDados) != confirma)
        return false;
    const QByteArray resto = buf_.mid(abertura_ + InicioDados);
    buf_.clear();
    abertura_ = varrido_ = 0;
    alinhado_ = false;
    emEnvelopes_ = true;
    LeEnvelopes(resto, saida);
    return true;
}

void LeitorMensagens::Acrescenta(QByteArrayView bytes, std::vector<MensagemServidor>& saida)
{
    if (emEnvelopes_)
        return LeEnvelopes(bytes, saida);
    buf_.append(bytes);
    if (descartando_) {
        const qsizetype p = buf_.indexOf(MarcaMensagem);
        if (p < 0) {
            buf_ = buf_.right(2);
            return;
        }
        descartando_ = false;
        abertura_ = p;
        varrido_ = 0;
        alinhado_ = true;
    }
    if (!alinhado_)
        Alinha(saida);
    while (alinhado_) {
        // A head must have come whole before it is read (the confirmation among them).
        if (buf_.size() - abertura_ < InicioDados)
            break;
        if (esperaConfirmacao_ && Confirmou(saida))
            return;
        const qsizetype p = buf_.indexOf(MarcaMensagem, std::max(abertura_ + InicioDados, varrido_));
        if (p < 0) {
            varrido_ = std::max(abertura_ + InicioDados, buf_.size() - 2);
            if (buf_.size() - abertura_ > LimiteMensagem) {
                // Dropped whole: wait for the next "w/#" without keeping the bytes.
                descartando_ = true;
                alinhado_ = false;
                buf_ = buf_.right(2);
                abertura_ = varrido_ = 0;
            }
            break;
        }
        Entrega(p, saida);
        abertura_ = p;
    }
    // Drop what was handed on once per read, not once per message.
    if (abertura_ > 0) {
        buf_.remove(0, abertura_);
        varrido_ = std::max<qsizetype>(0, varrido_ - abertura_);
        abertura_ = 0;
    }
}

void LeitorMensagens::Silencio(std::vector<MensagemServidor>& saida)
{
    if (emEnvelopes_ || !alinhado_ || buf_.size() - abertura_ < InicioDados)
        return;
    // A "w" or "w/" at the end may be the next message's mark, cut by the pause: it is kept.
    qsizetype guarda = 0;
    for (qsizetype k = 2; k >= 1 && guarda == 0; --k)
        if (buf_.size() - k >= abertura_ + InicioDados && QByteArrayView(buf_).endsWith(MarcaMensagem.first(k)))
            guarda = k;
    // A book's line may as well end in it: cut there it would be damaged, so it waits for the
    // bytes that tell (its book's end always follows it).
    if (guarda > 0 && QByteArrayView(buf_).sliced(abertura_ + 3, 3) == QByteArrayView("clx"))
        return;
    const size_t antes = saida.size();
    Entrega(buf_.size() - guarda, saida);
    if (saida.size() > antes)
        aposSilencio_ = saida.back();
    buf_ = buf_.right(guarda);
    abertura_ = varrido_ = 0;
    alinhado_ = false;
    comeco_ = false;
}

void LeitorMensagens::Encerra(std::vector<MensagemServidor>& saida)
{
    if (alinhado_ && !emEnvelopes_)
        Entrega(buf_.size(), saida);
    else if (!alinhado_ && !buf_.isEmpty())
        PerdeCauda(saida); // no mark came after what the quiet completed
    *this = LeitorMensagens();
}

Veredito LeCabecalho(QByteArrayView b, CabecalhoQuadro* cabecalho)
{
    const qsizetype n = b.size();
    qsizetype k = 0;
    // Each step reads one byte: Talvez when the bytes end first, Nao when it does not fit.
    auto le = [&](auto cabe) -> Veredito {
        if (k >= n)
            return Veredito::Talvez;
        return cabe(b[k++]) ? Veredito::Sim : Veredito::Nao;
    };
    auto exato = [](char esperado) { return [esperado](char c) { return c == esperado; }; };
    Veredito v;
    if ((v = le(exato('w'))) != Veredito::Sim || (v = le([](char c) { return c >= '0' && c <= '9'; })) != Veredito::Sim ||
        (v = le(exato('#'))) != Veredito::Sim)
        return v;
    const qsizetype inicioNick = k;
    for (;; ++k) {
        if (k >= n)
            return Veredito::Talvez;
        if (b[k] == '|')
            break;
        if (k - inicioNick >= MaxNick)
            return Veredito::Nao;
    }
    const qsizetype fimNick = k++;
    const qsizetype inicioCodigo = k;
    for (qsizetype i = 0; i < TamanhoCodigo; ++i)
        if ((v = le([](char c) { return c >= 'A' && c <= 'W'; })) != Veredito::Sim)
            return v;
    if ((v = le(exato('|'))) != Veredito::Sim)
        return v;
    const qsizetype inicioCarga = k;
    for (int i = 0; i < 3; ++i)
        if ((v = le(CaractereTipo)) != Veredito::Sim)
            return v;
    if ((v = le(exato(':'))) != Veredito::Sim)
        return v;
    if (cabecalho) {
        cabecalho->versao = b[1];
        cabecalho->nick = b.sliced(inicioNick, fimNick - inicioNick).toByteArray();
        cabecalho->codigo = b.sliced(inicioCodigo, TamanhoCodigo).toByteArray();
        cabecalho->tipo = b.sliced(inicioCarga, 3).toByteArray();
        cabecalho->tamanho = inicioCarga;
    }
    return Veredito::Sim;
}

bool DivisorQuadros::LeEnvelopes(QByteArrayView bytes, std::vector<QByteArray>& saida)
{
    envelopes_.Acrescenta(bytes, saida);
    return envelopes_.Descartados() == 0;
}

bool DivisorQuadros::Acrescenta(QByteArrayView bytes, std::vector<QByteArray>& saida)
{
    if (emEnvelopes_)
        return LeEnvelopes(bytes, saida);
    buf_.append(bytes);
    const QByteArrayView tudo(buf_);
    qsizetype i = std::max(varrido_, alinhado_ ? abertura_ + 1 : abertura_);
    bool cabe = true;
    for (;;) {
        i = buf_.indexOf('w', i);
        if (i < 0) {
            varrido_ = buf_.size();
            if (!alinhado_)
                abertura_ = buf_.size(); // no head anywhere: all of it is dropped
            break;
        }
        CabecalhoQuadro cabecalho;
        const Veredito v = LeCabecalho(tudo.sliced(i), &cabecalho);
        if (v == Veredito::Talvez) {
            varrido_ = i;
            if (!alinhado_)
                abertura_ = i;
            break;
        }
        if (v == Veredito::Sim) {
            const qsizetype j = UltimoCabecalho(tudo, i);
            if (alinhado_) {
                cabe = cabe && j - abertura_ <= LimiteQuadro;
                saida.push_back(buf_.mid(abertura_, j - abertura_));
            }
            abertura_ = j;
            alinhado_ = true;
            if (j == i && aceitaEnvelopes_ && cabecalho.tipo == OfertaEnvelopes) {
                // The answer to the offer: envelopes from its ":" on.
                const qsizetype fim = i + cabecalho.tamanho + 4;
                saida.push_back(buf_.mid(i, fim - i));
                const QByteArray resto = buf_.mid(fim);
                *this = DivisorQuadros();
                emEnvelopes_ = true;
                return LeEnvelopes(resto, saida) && cabe;
            }
            i = j;
        }
        ++i;
    }
    cabe = cabe && buf_.size() - abertura_ <= LimiteQuadro;
    if (abertura_ > 0) {
        buf_.remove(0, abertura_);
        varrido_ -= abertura_;
        abertura_ = 0;
    }
    return cabe;
}

void DivisorQuadros::Silencio(std::vector<QByteArray>& saida)
{
    if (emEnvelopes_ || !alinhado_)
        return;
    // A head cut by the pause is kept: the frame ends where that head starts.
    qsizetype fim = buf_.size();
    if (varrido_ > abertura_ && varrido_ < buf_.size() && LeCabecalho(QByteArrayView(buf_).sliced(varrido_)) == Veredito::Talvez)
        fim = varrido_;
    saida.push_back(buf_.mid(abertura_, fim - abertura_));
    buf_.remove(0, fim);
    abertura_ = varrido_ = 0;
    alinhado_ = false;
}

void DivisorQuadros::Encerra(std::vector<QByteArray>& saida)
{
    if (!emEnvelopes_ && alinhado_ && buf_.size() > abertura_)
        saida.push_back(buf_.mid(abertura_));
    *this = DivisorQuadros();
}
