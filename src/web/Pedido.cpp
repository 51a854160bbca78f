// A book's request read into what it asks.
#include "web/Pedido.h"
#include "motor/Erro.h"
#include "motor/JogosSalvos.h"

const QString ErroNaoEncontrado = QStringLiteral("Não encontrei esta página na biblioteca.");
const QString ErroPedido = QStringLiteral("Pedido inválido.");
const QString ErroMetodo = QStringLiteral("Método não permitido.");

namespace {

const QString CampoAcao = QStringLiteral("acao");
const QString CampoNome = QStringLiteral("nome");
const QString CampoArquivo = QStringLiteral("arquivo");
const QString CampoEstado = QStringLiteral("estado");
const QString CampoTela = QStringLiteral("tela");
const QLatin1String PrefixoEscolha("escolha:");

// A click's action, or why it is refused.
using AcaoLida = std::variant<Acao, Recusa>;

// What `lido` makes of the name a request gives a named game, read as the desktop reads it; the
// desktop's refusal when it reads none.
template <typename Lido, typename Com>
Lido ComNome(const Pedido& p, Com lido)
{
    try {
        return lido(NomeValidoDeSalvo(QString::fromUtf8(p.campos.value(CampoNome))));
    } catch (const ErroRelatado& e) {
        return Recusa{400, e.texto()};
    }
}

// "escolha:K" with K from 1 to 4.
AcaoLida LeEscolha(const QString& acao)
{
    bool ok = false;
    const int escolha = acao.mid(PrefixoEscolha.size()).toInt(&ok);
    if (!ok || escolha < 1 || escolha > 4)
        return Recusa{400, ErroPedido};
    return Escolher{escolha};
}

AcaoLida LeAcao(const Pedido& p, const QString& acao)
{
    if (acao.startsWith(PrefixoEscolha))
        return LeEscolha(acao);
    const QByteArray arquivo = p.campos.value(CampoArquivo);
    if (acao == QLatin1String("abrir"))
        return Abrir{};
    if (acao == QLatin1String("mostra"))
        return Mostrar{};
    if (acao == QLatin1String("muda"))
        return Mudar{};
    if (acao == QLatin1String("grava"))
        return Gravar{};
    if (acao == QLatin1String("continua"))
        return Continuar{};
    if (acao == QLatin1String("recupera"))
        return Recuperar{arquivo};
    if (acao == QLatin1String("salva"))
        return ComNome<AcaoLida>(p, [](QString nome) { return Salvar{std::move(nome)}; });
    if (acao == QLatin1String("importa"))
        return ComNome<AcaoLida>(p, [&](QString nome) { return Importar{std::move(nome), arquivo}; });
    return Recusa{400, ErroPedido};
}

// A posted request: a click, or a named game's name checked.
PedidoDoLivro LeJogada(const Pedido& p)
{
    const QString acao = QString::fromUtf8(p.campos.value(CampoAcao));
    if (acao == QLatin1String("nomeia"))
        return ComNome<PedidoDoLivro>(p, [](QString nome) { return NomePedido{std::move(nome)}; });
    AcaoLida lida = LeAcao(p, acao);
    if (const Recusa* recusa = std::get_if<Recusa>(&lida))
        return *recusa;
    const auto estado = p.campos.constFind(CampoEstado);
    return Jogada{std::get<Acao>(std::move(lida)),
                  estado == p.campos.constEnd() ? std::nullopt : std::optional<QByteArray>(*estado),
                  p.campos.value(QStringLiteral("figuras"))};
}

// A screen's picture is posted with its name and a state, and nothing else: one way of asking,
// which nginx alone caches.
PedidoDoLivro LeTela(const Pedido& p)
{
    if (p.metodo != "POST" || p.campos.size() != 2)
        return Recusa{404, ErroNaoEncontrado};
    return TelaPedida{p.campos.value(CampoTela), p.campos.value(CampoEstado)};
}

} // namespace

bool Jogada::ComecaDoZero() const
{
    return std::holds_alternative<Abrir>(acao) ||
           (!estado && (std::holds_alternative<Recuperar>(acao) || std::holds_alternative<Importar>(acao)));
}

PedidoDoLivro LePedidoDoLivro(const Pedido& p)
{
    if (p.campos.contains(CampoTela))
        return LeTela(p);
    if (p.metodo == "POST")
        return LeJogada(p);
    if (p.campos.contains(CampoArquivo))
        return ArquivoPedido{QString::fromUtf8(p.campos.value(CampoArquivo))};
    if (p.campos.contains(QStringLiteral("abertura")))
        return AberturaPedida{};
    if (p.campos.contains(QStringLiteral("capa")))
        return CapaPedida{};
    return LeitorPedido{p.origem};
}
