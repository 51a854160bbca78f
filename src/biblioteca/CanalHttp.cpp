// One HTTP channel of the library: the download operation and what its light, gauge and
// status label show while it runs.
#include "biblioteca/CanalHttp.h"
#include "arquivos/Configuracao.h"
#include "biblioteca/Http.h"
#include "motor/Erro.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <climits>

void Progresso::DefineMaximo(qint64 m)
{
    if (m < minimo)
        return; // refused, as a gauge refuses a maximum below its minimum
    maximo = int(std::min<qint64>(m, INT_MAX));
    posicao = std::min(posicao, maximo);
}

void Progresso::DefinePosicao(qint64 p)
{
    posicao = int(std::clamp<qint64>(p, minimo, maximo));
}

bool LoginPodeIr(const QString& url, Configuracao& campos, const PerguntaSenha& pergunta)
{
    const EnderecoUrl u = DivideUrl(url);
    if (!pergunta || !u.valido || u.tls || HostLocal(QString::fromLatin1(u.host)))
        return true;
    const QString servidor = QString::fromLatin1(u.host) + u':' + QString::number(u.porta);
    if (campos.SenhaEmClaro.contains(u'+' + servidor))
        return true;
    if (campos.SenhaEmClaro.contains(u'-' + servidor))
        return false;
    const bool sim = pergunta(servidor);
    campos.SenhaEmClaro << (sim ? u'+' : u'-') + servidor;
    return sim;
}

// One download from its start until its end step has run. The transfer goes before the file
// it writes to.
struct CanalHttp::BaixaEmCurso {
    QFile arquivo;
    std::unique_ptr<TransferenciaHttp> transferencia;
    size_t indice = 0; // its place in the record
    FimBaixa fim;
};

CanalHttp::CanalHttp(int numero, const QString& legenda, Configuracao& campos, std::vector<RegistroBaixa>& registro)
    : Numero(numero), Legenda(legenda), campos_(campos), registro_(registro)
{
}

CanalHttp::~CanalHttp()
{
    Descarta();
}

void CanalHttp::Baixa(const QString& pasta, const QString& base, const QString& nome, TipoBaixa tipo, FimBaixa fim)
{
    const QString caminho = pasta + nome;
    QFile::remove(caminho); // a failure is ignored: creating the file truncates it
    Aborta();
    PedidoHttp pedido{base + nome, campos_.Proxy, campos_.PrPort, campos_.Login, campos_.Senha};
    if (!pedido.login.isEmpty() && !LoginPodeIr(pedido.url, campos_, perguntaSenha))
        pedido.login.clear();
    if (nome.contains(u'/'))
        QDir().mkpath(QFileInfo(caminho).path());
    auto baixa = std::make_unique<BaixaEmCurso>();
    baixa->arquivo.setFileName(caminho);
    if (!baixa->arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw ErroCriarArquivo(caminho);
    baixa->indice = registro_.size();
    registro_.push_back({Numero, pedido.url, caminho, QString()});
    baixa->fim = std::move(fim);
    baixa->transferencia = std::make_unique<TransferenciaHttp>(
        pedido, &baixa->arquivo, tipo == TipoBaixa::Lista ? limites.lista : limites.arquivo, limites.semProgresso);
    TransferenciaHttp& t = *baixa->transferencia;
    Liga(t);
    connect(&t, &TransferenciaHttp::terminou, this, [this, b = baixa.get()] { AoTerminar(b); });
    baixas_.push_back(std::move(baixa));
    ++emCurso_;
    atual_ = &t;
    t.Inicia();
}

void CanalHttp::AoTerminar(BaixaEmCurso* baixa)
{
    if (atual_ == baixa->transferencia.get())
        atual_ = nullptr;
    // Queued, as the person saw it happen: a stop button's handler says "stopped" first, then
    // what follows the download runs.
    QMetaObject::invokeMethod(
        this, [this, baixa] { Termina(baixa); }, Qt::QueuedConnection);
}

void CanalHttp::Termina(BaixaEmCurso* baixa)
{
    const auto posicao = std::find_if(baixas_.begin(), baixas_.end(), [baixa](const auto& b) { return b.get() == baixa; });
    if (posicao == baixas_.end())
        return; // dropped by Descarta
    const std::shared_ptr<BaixaEmCurso> concluida = std::move(*posicao);
    baixas_.erase(posicao);
    // Counted out once the step has run: `protege` may hold it until a handler under way ends.
    RodaProtegido(protege, [this, concluida] {
        const auto contado = qScopeGuard([this] {
            --emCurso_;
            emit terminou();
        });
        const QString estado = Conclui(*concluida);
        if (concluida->fim)
            concluida->fim(estado);
    });
}

QString CanalHttp::Conclui(BaixaEmCurso& baixa)
{
    const TransferenciaHttp& t = *baixa.transferencia;
    const QString caminho = baixa.arquivo.fileName();
    // Measured and closed here, by the download that made it: a newer download has its own file.
    const qint64 tamanho = baixa.arquivo.size();
    baixa.arquivo.close();
    QString status = tamanho == 0 ? StatusNaoEncontrado : t.Completa() ? StatusOk : StatusErro;
    switch (t.Fim()) {
    case FimTransferencia::Excedida:
    case FimTransferencia::FalhaGravacao:
        QFile::remove(caminho); // a part of an endless or unwritable body is no file
        [[fallthrough]];
    case FimTransferencia::SemProgresso:
        status = StatusErro;
        Legenda = StatusErro;
        emit mudou();
        break;
    case FimTransferencia::FalhaTls:
        // Nothing arrived, so the word is "Não encontrei arquivo!"; the label says why.
        Legenda = RecusaTls(t.ErroTls());
        emit mudou();
        break;
    default: break;
    }
    registro_[baixa.indice].estado = status;
    Motivo = status == StatusOk ? QString() : t.MotivoDaFalha();
    if (status == StatusNaoEncontrado && t.Completa())
        Motivo = QStringLiteral("o servidor mandou um arquivo vazio.");
    if (t.Fim() == FimTransferencia::FalhaGravacao)
        throw ErroRelatado(QStringLiteral("Não foi possível gravar %1: o disco está cheio?").arg(caminho));
    return status;
}

void CanalHttp::Liga(TransferenciaHttp& t)
{
    connect(&t, &TransferenciaHttp::DocBegin, this, [this] {
        Luz = LuzInicio;
        Medidor.DefinePosicao(0);
        Legenda = QStringLiteral("Download iniciado...");
        emit mudou();
    });
    connect(&t, &TransferenciaHttp::DocData, this, [this, &t] {
        Luz = LuzDados;
        Medidor.DefineMaximo(t.Declarado());
        Medidor.DefinePosicao(t.Recebidos());
        emit mudou();
    });
    connect(&t, &TransferenciaHttp::DocEnd, this, [this] {
        Luz = LuzParada;
        Medidor.DefinePosicao(0);
        Legenda = StatusOk;
        emit mudou();
    });
}

void CanalHttp::Aborta()
{
    if (TransferenciaHttp* t = std::exchange(atual_, nullptr))
        t->Aborta();
}

void CanalHttp::Descarta()
{
    Aborta();
    emCurso_ -= int(baixas_.size());
    baixas_.clear();
}
