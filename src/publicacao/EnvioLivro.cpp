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
#include <QEventLoop>
#include <QFileInfo>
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

ResultadoEnvio EnvioLivro::Publica(TextoLivro& texto, const QString& arquivoLivro, const DadosPublicacao& dados)
{
    ResultadoEnvio r;
    const QString nome = NomeDoLivro(arquivoLivro);
    if (r.mensagem = MotivoAntesDeEnviar(nome); !r.mensagem.isEmpty())
        return r;
    if (r.mensagem = MotivoDosDados(dados); !r.mensagem.isEmpty())
        return r;
    // The group alone goes in the address, and the package is the one an older program sent, byte
    // for byte; with any other field they all travel in it too.
    const bool soGrupo = dados.titulo.isEmpty() && dados.descricao.isEmpty() && dados.capa.isEmpty();
    const std::optional<DadosPublicacao> comDados = soGrupo ? std::nullopt : std::optional(dados);
    PacoteEscrito pacote = EmpacotaLivro(texto, arquivoLivro, {}, BytesDoLivro(*texto.documento()), comDados);
    if (pacote.Recusado()) {
        r.problemas = std::move(pacote.problemas);
        r.mensagem = QStringLiteral("O livro tem erros: nada foi enviado.");
        return r;
    }
    EnvioHttp envio;
    envio.metodo = "PUT";
    envio.corpo = std::move(pacote.bytes);
    envio.tipo = "application/zip";
    r = Envia(EnderecoPublicacao(campos_.Server, nome, dados.grupo), envio);
    r.problemas = std::move(pacote.problemas); // its warnings
    if (!r.Ok())
        return r;
    if (r.status != 200 && r.status != 201)
        r.mensagem = RespostaInesperada(r.status);
    else if (r.link.isEmpty())
        r.mensagem = QStringLiteral("O servidor não mandou o link do livro.");
    return r;
}

ResultadoEnvio EnvioLivro::Retira(const QString& arquivoLivro)
{
    ResultadoEnvio r;
    const QString nome = NomeDoLivro(arquivoLivro);
    if (r.mensagem = MotivoAntesDeEnviar(nome); !r.mensagem.isEmpty())
        return r;
    EnvioHttp envio;
    envio.metodo = "DELETE";
    r = Envia(EnderecoPublicacao(campos_.Server, nome), envio);
    if (r.Ok() && r.status != 204)
        r.mensagem = RespostaInesperada(r.status);
    return r;
}

ResultadoEnvio EnvioLivro::Envia(const QString& url, const EnvioHttp& envio)
{
    Aborta();
    ResultadoEnvio r;
    if (!LoginPodeIr(url, campos_, perguntaSenha)) {
        r.mensagem = QStringLiteral("Nada foi enviado: a senha do club não vai sem proteção (http) a este servidor. "
                                    "Use um endereço https://.");
        return r;
    }
    QBuffer corpo;
    corpo.open(QIODevice::WriteOnly);
    const PedidoHttp pedido{url, campos_.Proxy, campos_.PrPort, campos_.Login, campos_.Senha};
    TransferenciaHttp t(pedido, &corpo, limites.resposta, limites.semProgresso, nullptr, envio, true);
    connect(&t, &TransferenciaHttp::enviou, this, [this, &t] { emit progresso(t.Enviados(), t.TamanhoPedido()); });
    QEventLoop laco;
    connect(&t, &TransferenciaHttp::terminou, &laco, &QEventLoop::quit);
    atual_ = &t;
    t.Inicia();
    if (!t.Terminada())
        laco.exec();
    t.Aborta(); // nothing when it ended; otherwise the application is quitting its loops
    if (atual_ == &t)
        atual_ = nullptr;

    if (!t.Completa()) {
        // The sentence every download says too, begun as a sentence of its own.
        r.mensagem = t.MotivoDaFalha();
        if (r.mensagem.isEmpty()) // stopped by the program, not failed
            r.mensagem = QStringLiteral("O envio foi interrompido: nada mudou no servidor que se saiba.");
        r.mensagem[0] = r.mensagem[0].toUpper();
        return r;
    }
    r.status = t.Resposta().codigo();
    const QByteArray bytes = corpo.data();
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

void EnvioLivro::Aborta()
{
    if (TransferenciaHttp* t = std::exchange(atual_, nullptr))
        t->Aborta();
}
