// One HTTP channel of the library: the download operation and what its light, gauge and
// status label show while it runs.
#pragma once
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

struct Configuracao;
class TransferenciaHttp;

// Colour values (low byte red) of the channel lights.
inline constexpr uint32_t LuzParada = 0x000080; // maroon, at rest
inline constexpr uint32_t LuzInicio = 0x0000FF; // bright red: a body began
inline constexpr uint32_t LuzDados = 0x00FF00;  // lime: a piece arrived

inline const QString StatusOk = QStringLiteral("Ok!");
inline const QString StatusErro = QStringLiteral("Erro no download!");
inline const QString StatusNaoEncontrado = QStringLiteral("Não encontrei arquivo!");

// What a server can make one download take. The defaults hold in the program; tests lower them.
inline constexpr qint64 LimiteArquivo = qint64(512) << 20; // a book's file, a sheet
inline constexpr qint64 LimiteLista = qint64(16) << 20;    // a list that is read into memory
inline constexpr std::chrono::milliseconds LimiteSemProgresso{30000};
struct LimitesHttp {
    qint64 arquivo = LimiteArquivo;
    qint64 lista = LimiteLista;
    std::chrono::milliseconds semProgresso = LimiteSemProgresso;
};
enum class TipoBaixa { Arquivo, Lista };

// A progress gauge: the position is kept within 0 and the maximum; a maximum below 0 is refused.
struct Progresso {
    int minimo = 0;
    int maximo = 100;
    int posicao = 0;

    void DefineMaximo(qint64 m);
    void DefinePosicao(qint64 p);
    bool operator==(const Progresso&) const = default;
};

// Whether the club's login may travel with a request to `url`: always over TLS or to this
// machine; in clear to another machine once the user said yes for that server. `pergunta` asks
// the user the first time (its answer is kept in `campos`); without one the login goes, as it
// always did (the play tool asks nobody).
using PerguntaSenha = std::function<bool(const QString& servidor)>;
bool LoginPodeIr(const QString& url, Configuracao& campos, const PerguntaSenha& pergunta);

// One download as the play tool lists them.
struct RegistroBaixa {
    int canal;
    QString url, arquivo, estado;
};

class CanalHttp : public QObject {
    Q_OBJECT
public:
    // `registro` collects every download of every channel, in the order they start.
    CanalHttp(int numero, const QString& legenda, Configuracao& campos, std::vector<RegistroBaixa>& registro);
    ~CanalHttp() override;

    const int Numero; // 2 (catalogue and books) or 3 (club)
    uint32_t Luz = LuzParada;
    Progresso Medidor;
    QString Legenda;
    // Why the last download failed, for the person who asked (TransferenciaHttp::MotivoDaFalha);
    // empty when it came.
    QString Motivo;
    // Set while a handler runs; a download gives it back while it waits, so the window's
    // clicks (the stop button first) are handled meanwhile.
    bool* vezOcupada = nullptr;
    // Runs as a wait begins, so what the handler changed so far shows while the transfer runs.
    std::function<void()> antesDeEsperar;
    LimitesHttp limites;
    // Asked before the club's password first goes in clear to a server (see LoginPodeIr); a
    // refusal sends the request without the login.
    PerguntaSenha perguntaSenha;

    // Fetches `base` + `nome` into `pasta` + `nome` and answers "Ok!", "Erro no download!" or
    // "Não encontrei arquivo!". The file stays on disk, except when the body outgrows the limit
    // of its kind (then "Erro no download!" and no file). A connection quiet for too long is
    // "Erro no download!". A target that cannot be created raises ErroRelatado before any
    // request; one that refuses a write (a full disk) is removed and raises ErroRelatado.
    // Subfolders named in `nome` are made.
    QString Baixa(const QString& pasta, const QString& base, const QString& nome,
                  TipoBaixa tipo = TipoBaixa::Arquivo);
    // Stops the request in flight, if any; its caller then sees a failure.
    void Aborta();
    bool Ocupado() const { return atual_ != nullptr; }
    // Tells the widgets to show what changed.
    void Avisa() { emit mudou(); }

signals:
    void mudou();

private:
    void Liga(TransferenciaHttp& t);
    void Espera(TransferenciaHttp& t);

    Configuracao& campos_;
    std::vector<RegistroBaixa>& registro_;
    TransferenciaHttp* atual_ = nullptr;
};
