// Publishing from the program: the open book checked and packaged, sent to the library's server
// with the club's login, and the server's answer made into the reader's link or a message.
#include "publicacao/EnvioLivro.h"
#include "arquivos/Configuracao.h"
#include "biblioteca/Biblioteca.h"
#include "biblioteca/Http.h"
#include "biblioteca/IndiceEbook.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include "publicacao/EscritorPacote.h"
#include "publicacao/LivroPublicado.h"
#include <QBuffer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

namespace {

constexpr qsizetype MaiorLink = 2048;

// The reader's link the server sent: one absolute http or https address, nothing else.
QString LinkDaResposta(const QByteArray& corpo)
{
    const QByteArray link = corpo.trimmed();
    const bool absoluto = link.startsWith("http://") || link.startsWith("https://");
    const bool visivel = std::all_of(link.begin(), link.end(), [](char c) { return c > 0x20 && c < 0x7F; });
    return absoluto && visivel && link.size() <= MaiorLink ? QString::fromLatin1(link) : QString();
}

// What a refusal the protocol names means, when the server gave no words of its own; empty for
// any other status.
QString MotivoDoStatus(int status)
{
    switch (status) {
    case 400: return QStringLiteral("O servidor não reconheceu o pacote do livro.");
    case 401: return QStringLiteral("O servidor recusou o login e a senha: confira o login e a senha do club.");
    case 403: return QStringLiteral("Este livro foi publicado por outro membro.");
    case 404: return QStringLiteral("Este livro não está publicado neste servidor.");
    case 413: return QStringLiteral("O livro passa dos limites do servidor.");
    case 422: return QStringLiteral("O servidor recusou o livro.");
    case 429: return QStringLiteral("O servidor recusou: tentativas demais deste endereço.");
    case 503: return QStringLiteral("O servidor está ocupado: tente de novo em instantes.");
    default: return {};
    }
}

QString RespostaInesperada(int status)
{
    return QStringLiteral("O servidor deu uma resposta inesperada (%1).").arg(status);
}

// NOME of the book file "NOME.txt"; the whole file name when it does not end so, which no
// published book can have.
QString NomeDoLivro(const QString& arquivoLivro)
{
    const QString arquivo = QFileInfo(arquivoLivro).fileName();
    return arquivo.endsWith(QLatin1String(".txt")) ? arquivo.chopped(4) : arquivo;
}

} // namespace

QString EnderecoPublicacao(QString& server, const QString& nome, const QString& grupo)
{
    TerminaComBarra(server);
    QString url = server + QStringLiteral("ler/_publicar/") + nome;
    if (!grupo.isEmpty())
        url += QStringLiteral("?grupo=") + QString::fromLatin1(QUrl::toPercentEncoding(grupo));
    return url;
}

// The request in flight: the answer's body, the transfer that fills it and what its end does.
struct EnvioLivro::Pedido {
    QBuffer corpo;
    std::unique_ptr<TransferenciaHttp> transferencia;
    FimEnvio fim;
    Resposta resposta;
};

EnvioLivro::EnvioLivro(Configuracao& campos) : campos_(campos) {}

EnvioLivro::~EnvioLivro()
{
    Aborta();
}

QString EnvioLivro::MotivoAntesDeEnviar(const QString& nome) const
{
    if (!NomePublicavel(nome))
        return QStringLiteral("O nome \"%1\" não serve para publicar: o texto do livro deve se chamar NOME.txt. ")
                   .arg(NomeNaMensagem(nome)) +
               NomeImpublicavel;
    if (campos_.Login.isEmpty())
        return FaltaLoginClube;
    if (campos_.Senha.isEmpty())
        return FaltaSenhaClube;
    return {};
}

void EnvioLivro::Publica(TextoLivro& texto, const QString& arquivoLivro, const DadosPublicacao& dados, FimEnvio fim)
{
    ResultadoEnvio r;
    if (Ocupado())
        r.mensagem = EnvioJaEmCurso;
    const QString nome = NomeDoLivro(arquivoLivro);
    if (r.Ok())
        r.mensagem = MotivoAntesDeEnviar(nome);
    if (r.Ok())
        r.mensagem = MotivoDosDados(dados);
    if (!r.Ok())
        return Responde(std::move(fim), r);
    // The group alone goes in the address, and the package is the one an older program sent, byte
    // for byte; with any other field they all travel in it too.
    const bool soGrupo = dados.titulo.isEmpty() && dados.descricao.isEmpty() && dados.capa.isEmpty();
    const std::optional<DadosPublicacao> comDados = soGrupo ? std::nullopt : std::optional(dados);
    PacoteEscrito pacote = EmpacotaLivro(texto, arquivoLivro, {}, BytesDoLivro(*texto.documento()), comDados);
    if (pacote.Recusado()) {
        r.problemas = std::move(pacote.problemas);
        r.mensagem = QStringLiteral("O livro tem erros: nada foi enviado.");
        return Responde(std::move(fim), r);
    }
    EnvioHttp envio;
    envio.metodo = "PUT";
    envio.corpo = std::move(pacote.bytes);
    envio.tipo = "application/zip";
    Envia(EnderecoPublicacao(campos_.Server, nome, dados.grupo), envio, std::move(fim),
          [avisos = std::move(pacote.problemas)](ResultadoEnvio r) {
              r.problemas = avisos;
              if (!r.Ok())
                  return r;
              if (r.status != 200 && r.status != 201)
                  r.mensagem = RespostaInesperada(r.status);
              else if (r.link.isEmpty())
                  r.mensagem = QStringLiteral("O servidor não mandou o link do livro.");
              return r;
          });
}

void EnvioLivro::Retira(const QString& arquivoLivro, FimEnvio fim)
{
    ResultadoEnvio r;
    const QString nome = NomeDoLivro(arquivoLivro);
    r.mensagem = Ocupado() ? EnvioJaEmCurso : MotivoAntesDeEnviar(nome);
    if (!r.Ok())
        return Responde(std::move(fim), r);
    EnvioHttp envio;
    envio.metodo = "DELETE";
    Envia(EnderecoPublicacao(campos_.Server, nome), envio, std::move(fim), [](ResultadoEnvio r) {
        if (r.Ok() && r.status != 204)
            r.mensagem = RespostaInesperada(r.status);
        return r;
    });
}

void EnvioLivro::Envia(const QString& url, const EnvioHttp& envio, FimEnvio fim, Resposta resposta)
{
    if (!LoginPodeIr(url, campos_, perguntaSenha)) {
        ResultadoEnvio r;
        r.mensagem = QStringLiteral("Nada foi enviado: a senha do club não vai sem proteção (http) a este servidor. "
                                    "Use um endereço https://.");
        return Responde(std::move(fim), r);
    }
    pedido_ = std::make_unique<Pedido>();
    pedido_->corpo.open(QIODevice::WriteOnly);
    pedido_->fim = std::move(fim);
    pedido_->resposta = std::move(resposta);
    const PedidoHttp pedido{url, campos_.Proxy, campos_.PrPort, campos_.Login, campos_.Senha};
    pedido_->transferencia = std::make_unique<TransferenciaHttp>(pedido, &pedido_->corpo, limites.resposta, limites.semProgresso,
                                                                 nullptr, envio, true);
    TransferenciaHttp& t = *pedido_->transferencia;
    connect(&t, &TransferenciaHttp::enviou, this, [this, &t] { emit progresso(t.Enviados(), t.TamanhoPedido()); });
    // Queued, so a stop button's handler has run before the end says the request stopped.
    connect(&t, &TransferenciaHttp::terminou, this, &EnvioLivro::Conclui, Qt::QueuedConnection);
    ++emCurso_;
    t.Inicia();
}

void EnvioLivro::Conclui()
{
    if (!pedido_)
        return;
    const std::shared_ptr<Pedido> pedido = std::move(pedido_);
    Termina([pedido, this] { pedido->fim(pedido->resposta(LeResposta(*pedido))); });
}

ResultadoEnvio EnvioLivro::LeResposta(const Pedido& pedido) const
{
    const TransferenciaHttp& t = *pedido.transferencia;
    ResultadoEnvio r;
    if (!t.Completa()) {
        // The sentence every download says too, begun as a sentence of its own.
        r.mensagem = t.MotivoDaFalha();
        if (r.mensagem.isEmpty()) // stopped by the program, not failed
            r.mensagem = QStringLiteral("O envio foi interrompido: nada mudou no servidor que se saiba.");
        r.mensagem[0] = r.mensagem[0].toUpper();
        return r;
    }
    r.status = t.Resposta().codigo();
    const QByteArray bytes = pedido.corpo.data();
    if (r.status >= 200 && r.status < 300) {
        r.link = LinkDaResposta(bytes);
        return r;
    }
    // A refusal the protocol names is told in the server's own words (a checker's list among
    // them), or by what it means when the server said nothing; any other status comes first.
    const QString palavras = PalavrasDaResposta(t.Resposta(), bytes);
    const QString motivo = MotivoDoStatus(r.status);
    if (motivo.isEmpty())
        r.mensagem = RespostaInesperada(r.status) + (palavras.isEmpty() ? QString() : u'\n' + palavras);
    else
        r.mensagem = palavras.isEmpty() ? motivo : palavras;
    return r;
}

void EnvioLivro::Responde(FimEnvio fim, const ResultadoEnvio& r)
{
    ++emCurso_;
    QMetaObject::invokeMethod(
        this, [this, fim = std::move(fim), r] { Termina([fim, r] { fim(r); }); }, Qt::QueuedConnection);
}

void EnvioLivro::Termina(const std::function<void()>& passo)
{
    // Counted out once the step has run: `protege` may hold it until a handler under way ends.
    RodaProtegido(protege, [this, passo] {
        const auto contado = qScopeGuard([this] {
            --emCurso_;
            emit terminou();
        });
        passo();
    });
}

void EnvioLivro::Aborta()
{
    if (pedido_)
        pedido_->transferencia->Aborta();
}
