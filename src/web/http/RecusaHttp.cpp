/*
 * Maps refusal statuses to the messages sent with them, and decides from the headers alone whether
 * a request's body may be read.
 */
#include "RecusaHttp.h"
#include "web/Leitor.h"

const QString ErroOcupado = QStringLiteral("O servidor está ocupado: tente de novo em instantes.");

namespace {

const QString ErroGrande = QStringLiteral("Pedido grande demais.");
const QString ErroSemTamanho = QStringLiteral("O pedido precisa dizer o tamanho do corpo.");
const QString ErroComprimido = QStringLiteral("O corpo do pedido não pode vir comprimido.");
const QString ErroDemorou = QStringLiteral("O pedido demorou demais para chegar.");
const QString ErroCabeca = QStringLiteral("Cabeçalhos grandes demais.");

} // namespace

QString MensagemDoStatus(int status)
{
    switch (status) {
    case 404: return ErroNaoEncontrado;
    case 408: return ErroDemorou;
    case 411: return ErroSemTamanho;
    case 413: return ErroGrande;
    case 415: return ErroComprimido;
    case 431: return ErroCabeca;
    case 503: return ErroOcupado;
    // Any other status, such as 400 or 414, gets the generic message.
    default: return ErroPedido;
    }
}

std::optional<int> RecusaDoCorpo(const PedidoRecebido& req, qint64 maximo, bool levaCorpo)
{
    if (req.TemCabecalho("Content-Encoding"))
        return 415;
    if (req.TemCabecalho("Transfer-Encoding"))
        return 411;
    if (!req.TemCabecalho("Content-Length"))
        return levaCorpo ? std::optional<int>(411) : std::nullopt;
    const std::string tamanho = req.Cabecalho("Content-Length");
    // Only a single header with 1 to 18 decimal digits is accepted, so std::stoll cannot overflow
    // or throw.
    if (req.ContaCabecalho("Content-Length") > 1 || tamanho.empty() || tamanho.size() > 18 ||
        tamanho.find_first_not_of("0123456789") != std::string::npos)
        return 400;
    const long long n = std::stoll(tamanho);
    if (n > maximo)
        return 413;
    // A request that takes no body may still say "Content-Length: 0", but a positive length is
    // refused.
    return !levaCorpo && n > 0 ? std::optional<int>(400) : std::nullopt;
}
