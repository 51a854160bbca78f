// Fuzz target: any bytes as a request's method and fields below a book, read into what they ask
// (LePedidoDoLivro) and answered. The first byte picks GET, HEAD or POST; the rest is lines
// "name=value" (a field named twice keeps its last value, as no client can send it). A state
// "@" stands for a real one, of the sample's first page, so that clicks reach their actions.
#include "fuzz/LeitorAlvo.h"
#include "motor/JogosSalvos.h"
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Livro = QStringLiteral("exemplos/caverna/caverna");

QByteArray EstadoDaPrimeiraPagina()
{
    static const QByteArray estado =
        QJsonDocument::fromJson(LeitorDeExemplo().Atende(Pedido{"POST", Livro, {{QStringLiteral("acao"), "abrir"}}}).corpo)
            .object()
            .value("estado")
            .toString()
            .toLatin1();
    return estado;
}

Pedido PedidoDe(const QByteArray& bytes)
{
    static const QByteArray metodos[] = {"GET", "HEAD", "POST"};
    Pedido p{metodos[uint8_t(bytes[0]) % 3], Livro, {}};
    for (const QByteArray& linha : bytes.mid(1).split('\n')) {
        const qsizetype igual = linha.indexOf('=');
        const QByteArray valor = igual < 0 ? QByteArray() : linha.mid(igual + 1);
        const QString nome = QString::fromUtf8(linha.left(igual));
        p.campos.insert(nome, nome == QLatin1String("estado") && valor == "@" ? EstadoDaPrimeiraPagina() : valor);
    }
    return p;
}

// What the reading promises: a refusal says why, with a status the reader answers with; a
// choice is 1 to 4; a name is one the desktop takes as it is.
bool Cumpre(const PedidoDoLivro& lido)
{
    const auto nomeValido = [](const QString& nome) { return NomeDeSalvo(nome) == nome; };
    return std::visit(PorTipo{[](const Recusa& r) { return !r.mensagem.isEmpty() && (r.status == 400 || r.status == 404); },
                              [&](const NomePedido& n) { return nomeValido(n.nome); },
                              [&](const Jogada& j) {
                                  if (const auto* e = std::get_if<Escolher>(&j.acao))
                                      return e->escolha >= 1 && e->escolha <= 4;
                                  if (const auto* s = std::get_if<Salvar>(&j.acao))
                                      return nomeValido(s->nome);
                                  if (const auto* i = std::get_if<Importar>(&j.acao))
                                      return nomeValido(i->nome);
                                  return true;
                              },
                              [](const auto&) { return true; }},
                      lido);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    if (tamanho == 0)
        return 0;
    const Pedido p = PedidoDe(Bytes(dados, tamanho));
    if (!Cumpre(LePedidoDoLivro(p)))
        __builtin_trap();
    LeitorDeExemplo().Atende(p);
    return 0;
}
