/*
 * Vets and serves publishing requests under the publishing prefix. `Publicacao::Recusa` runs on
 * the request's head alone, in a fixed order: method, a members list, the book's name, then the
 * login through `Porteiro`, then the Host and the body's declared length. `Atende` runs only after
 * that and reads the login again to remove or publish, answering with the reader's link.
 * `Porteiro` caps simultaneous password checks with a shared atomic counter, and `EntradaNoClub`
 * reuses it for the club's check.
 */
#include "PublicacaoHttp.h"
#include "RecusaHttp.h"
#include "publicacao/CatalogoPublicado.h"
#include "publicacao/LivroPublicado.h"
#include "web/Html.h"
#include "web/Partida.h"
#include <strings.h>

namespace {

const std::string PrefixoPublicar = "/ler/_publicar/";

// Publishing's answers are plain text, for the program and the play tool to show as they are.
Resposta Texto(int status, const QString& mensagem)
{
    return RespostaSemCache(status, "text/plain; charset=utf-8", mensagem.toUtf8());
}

const QString ErroSemMembros = QStringLiteral(
    "Esta biblioteca não recebe livros: o servidor não tem uma lista de membros (quelar-web --membros).");
const QString ErroClubSemMembros = QStringLiteral(
    "O club desta biblioteca está fechado: o servidor não tem uma lista de membros (quelar-web --membros).");
const QString ErroLogin = QStringLiteral("Login ou senha do club errados.");
const QString ErroHost = QStringLiteral("O pedido não diz um endereço (Host) válido.");
const QString ErroGrupo = QStringLiteral("O grupo do catálogo foi dado mais de uma vez.");
// The realm nginx guards the club's folder with: one login serves both.
constexpr const char* Reino = "Basic realm=\"club NORV\", charset=\"UTF-8\"";

// The login and password of a Basic "Authorization" header, when there is exactly one.
std::optional<Credencial> LeCredencial(const PedidoRecebido& req)
{
    // Two Authorization headers are refused rather than picking one of them.
    if (req.ContaCabecalho("Authorization") != 1)
        return std::nullopt;
    const std::string valor = req.Cabecalho("Authorization");
    // The 1024-byte bound is checked before any decoding, and the scheme is compared
    // case-insensitively.
    if (valor.size() > 1024 || strncasecmp(valor.c_str(), "Basic ", 6) != 0)
        return std::nullopt;
    // With AbortOnBase64DecodingErrors, invalid base64 leaves `lido` false, which is treated like
    // a missing colon.
    const auto lido = QByteArray::fromBase64Encoding(QByteArray::fromStdString(valor.substr(6)).trimmed(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype doisPontos = lido ? lido.decoded.indexOf(':') : -1;
    // -1 (no colon) and 0 (empty login) are both refused. The split is at the first colon, so
    // "ana:x:y" gives login "ana" and password "x:y".
    if (doisPontos <= 0)
        return std::nullopt;
    return Credencial{lido.decoded.left(doisPontos), lido.decoded.mid(doisPontos + 1)};
}

QString Nome(const PedidoRecebido& req)
{
    // Called only on paths `PedidoDePublicar` accepted, so the prefix is there to cut.
    return QString::fromStdString(req.caminho.substr(PrefixoPublicar.size()));
}

} // namespace

bool PedidoDePublicar(const PedidoRecebido& req)
{
    // rfind from position 0 is a prefix test: it matches only at the start.
    return req.caminho.rfind(PrefixoPublicar, 0) == 0;
}

std::optional<Resposta> Porteiro::Recusa(const PedidoRecebido& req) const
{
    const std::optional<Credencial> c = LeCredencial(req);
    // A missing or unreadable credential is refused without taking a check slot.
    const Entrada entrada = c ? Confere(*c) : Entrada::Recusada;
    if (entrada == Entrada::Membro)
        return std::nullopt;
    if (entrada == Entrada::Ocupado) {
        Resposta r = Texto(503, ErroOcupado);
        r.cabecalhos.emplaceBack("Retry-After", "1");
        return r;
    }
    Resposta r = Texto(401, ErroLogin);
    r.cabecalhos.emplaceBack("WWW-Authenticate", Reino);
    return r;
}

Porteiro::Entrada Porteiro::Confere(const Credencial& c) const
{
    // fetch_sub returns the count before the decrement. If it was already 0, every slot is taken:
    // the decrement is undone and the answer is busy. With 2 slots and 2 checks running, a third
    // sees 0, briefly makes -1 and restores 0.
    if (livres_.fetch_sub(1) <= 0) {
        ++livres_;
        return Entrada::Ocupado;
    }
    const bool confere = membros_->Atuais()->Confere(c.login, c.senha);
    // The slot is returned whatever the check found.
    ++livres_;
    return confere ? Entrada::Membro : Entrada::Recusada;
}

std::optional<Resposta> Publicacao::Recusa(const PedidoRecebido& req) const
{
    const bool poe = req.metodo == "PUT";
    if (!poe && req.metodo != "DELETE") {
        // A 405 must list the methods that are allowed.
        Resposta r = Texto(405, ErroMetodo);
        r.cabecalhos.emplaceBack("Allow", "PUT, DELETE");
        return r;
    }
    if (!porteiro_.TemMembros())
        return Texto(403, ErroSemMembros);
    if (!NomePublicavel(Nome(req)))
        return Texto(400, NomeImpublicavel);
    // The login is checked before the Host, the grupo field and the body, so a non-member gets 401
    // whatever else the request holds.
    if (std::optional<Resposta> recusa = porteiro_.Recusa(req))
        return recusa;
    if (!Origem(req))
        return Texto(400, ErroHost);
    if (req.ContaCampo("grupo") > 1)
        return Texto(400, ErroGrupo);
    if (const std::optional<int> s = RecusaDoCorpo(req, MaximoPacote, poe))
        return Texto(*s,
                     *s == 413 ? QStringLiteral("Pacote recusado: ") + LimitesPacote{}.PassaDosBytes() : MensagemDoStatus(*s));
    return std::nullopt;
}

Resposta Publicacao::Atende(const PedidoRecebido& req) const
{
    const QString nome = Nome(req);
    // Dereferenced without a check: `Recusa` already accepted this login.
    const QByteArray login = LeCredencial(req)->login;
    if (req.metodo == "DELETE") {
        const ResultadoPublicacao r = RemoveLivro(o_.biblioteca, nome, login);
        // A 204 carries no body, so the message is dropped.
        return r.status == 204 ? Texto(204, {}) : Texto(r.status, r.mensagem);
    }
    const PedidoPublicacao pedido{nome, QString::fromStdString(req.Campo("grupo")), login, o_.aoPassar};
    const ResultadoPublicacao r = PublicaLivro(o_.biblioteca, pedido,
                                               QByteArrayView(req.corpo.data(), qsizetype(req.corpo.size())), Regras());
    if (r.status != 200 && r.status != 201)
        return Texto(r.status, r.mensagem);
    // `Origem` already returned a value in `Recusa`, so the dereference holds.
    const QString link = *Origem(req) + QStringLiteral("/ler/") + LocalPublicado(nome);
    Resposta resposta = Texto(r.status, link);
    resposta.cabecalhos.emplaceBack("Location", link.toUtf8());
    return resposta;
}

RegrasPublicacao Publicacao::Regras() const
{
    // A picture may not exceed the smaller of the two pixel limits.
    RegrasPublicacao r{{}, std::min(PixelsMaximosFigura, PixelsPorFiguraWeb), o_.cota};
    r.pacote.texto = MaximoLivroWeb;
    return r;
}

std::optional<QString> Publicacao::Origem(const PedidoRecebido& req) const
{
    // A configured origin wins over whatever Host the client sent.
    if (!o_.origem.isEmpty())
        return o_.origem;
    if (req.ContaCabecalho("Host") != 1)
        return std::nullopt;
    // The same reading of the address as the pages' previews, so both links agree.
    const QString origem = OrigemDoPedido(QByteArray::fromStdString(req.Cabecalho("Host")),
                                          QByteArray::fromStdString(req.Cabecalho("X-Forwarded-Proto")));
    if (origem.isEmpty())
        return std::nullopt;
    return origem;
}

Resposta EntradaNoClub(const Porteiro& porteiro, const PedidoRecebido& req)
{
    // Without a members list, no login can pass, so the check is skipped.
    if (!porteiro.TemMembros())
        return Texto(403, ErroClubSemMembros);
    if (std::optional<Resposta> recusa = porteiro.Recusa(req))
        return *recusa;
    return Texto(204, {});
}
