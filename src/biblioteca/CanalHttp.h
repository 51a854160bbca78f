// One HTTP channel of the library: the download operation and what its light, gauge and
// status label show while it runs.
#pragma once
#include "motor/Erro.h"
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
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

// Told how a download ended: "Ok!", "Erro no download!" or "Não encontrei arquivo!".
using FimBaixa = std::function<void(const QString& estado)>;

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
    LimitesHttp limites;
    // Asked before the club's password first goes in clear to a server (see LoginPodeIr); a
    // refusal sends the request without the login.
    PerguntaSenha perguntaSenha;
    // Runs each download's end step, `fim` included.
    Protecao protege;

    // Starts fetching `base` + `nome` into `pasta` + `nome` and returns at once; `fim` is told
    // "Ok!", "Erro no download!" or "Não encontrei arquivo!" from the event loop once the
    // transfer ended, after the handler that ended it (a stop button's) has run. The file stays
    // on disk, except when the body outgrows the limit of its kind (then "Erro no download!" and
    // no file). A connection quiet for too long is "Erro no download!". A target that cannot be
    // created raises ErroRelatado here, before any request; one that refuses a write (a full
    // disk) is removed and its end step raises ErroRelatado instead of telling `fim`. Subfolders
    // named in `nome` are made. A download started while another runs on the channel stops that
    // one, which ends as stopped.
    void Baixa(const QString& pasta, const QString& base, const QString& nome, TipoBaixa tipo, FimBaixa fim);
    // Stops the request in flight, if any; its end step then sees a failure.
    void Aborta();
    // Stops the request in flight and drops every end step not yet run: its owner is going.
    void Descarta();
    // From a download's start until its end step (and what that step started) has run.
    bool Ocupado() const { return emCurso_ > 0; }
    // Whether a transfer is in flight.
    bool Transferindo() const { return atual_ != nullptr; }
    // Tells the widgets to show what changed.
    void Avisa() { emit mudou(); }

signals:
    void mudou();
    // A download's end step has run.
    void terminou();

private:
    struct BaixaEmCurso;
    void Liga(TransferenciaHttp& t);
    // The transfer ended: its end step runs once the handler under way has returned.
    void AoTerminar(BaixaEmCurso* baixa);
    void Termina(BaixaEmCurso* baixa);
    // What the ended download left: its status, the file, the record and the labels.
    QString Conclui(BaixaEmCurso& baixa);

    Configuracao& campos_;
    std::vector<RegistroBaixa>& registro_;
    TransferenciaHttp* atual_ = nullptr;
    // The downloads whose end step has not run yet, the one in flight among them.
    std::vector<std::unique_ptr<BaixaEmCurso>> baixas_;
    int emCurso_ = 0;
};
