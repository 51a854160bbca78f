// quelar-web: plays every book of a library in any web browser, drawn by the same engine.
#include "web/Selo.h"
#include "web/http/ServidorWeb.h"
#include <QGuiApplication>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

// Printed to stdout by --help and to stderr after a usage error.
constexpr const char* Ajuda =
    "uso: quelar-web --biblioteca PASTA [--porta P] [--endereco A] [--chave ARQUIVO] [--linhas N]\n"
    "                  [--proxy A[,B...]] [--membros ARQUIVO [--origem URL] [--cota-livros N] [--cota-mb N]]\n"
    "\n"
    "Serve em http://A:P/ler/ cada livro do catálogo da biblioteca (PASTA/vorpek/avents.txt),\n"
    "para ler e jogar num navegador. Não guarda nenhum jogo: o estado do jogo viaja com os pedidos,\n"
    "selado com a chave; processos com a mesma chave atendem os mesmos leitores.\n"
    "\n"
    "  --biblioteca PASTA  a pasta da biblioteca, arrumada como assets/biblioteca\n"
    "  --porta P           a porta (padrão 8081; 0 escolhe uma livre e a diz na saída)\n"
    "  --endereco A        o endereço em que escuta (padrão 127.0.0.1)\n"
    "  --chave ARQUIVO     o arquivo da chave, feito no primeiro início com modo 0600\n"
    "                      (padrão $STATE_DIRECTORY/chave, ou ~/.local/state/quelar-web/chave)\n"
    "  --linhas N          quantos pedidos atende ao mesmo tempo (padrão 8)\n"
    "  --proxy A[,B...]    os endereços do nginx à frente, que podem ocupar todas as linhas;\n"
    "                      qualquer outro ocupa no máximo a metade (padrão 127.0.0.1)\n"
    "  --membros ARQUIVO   os membros do club (htpasswd -B: só bcrypt), que publicam livros na\n"
    "                      biblioteca com PUT e DELETE em /ler/_publicar/NOME; sem ele, esses\n"
    "                      pedidos são recusados (403); relido quando muda\n"
    "  --origem URL        o começo do link do leitor que a publicação devolve\n"
    "                      (https://livros.exemplo.org); sem ele, vem do Host e do\n"
    "                      X-Forwarded-Proto do pedido\n"
    "  --cota-livros N     quantos livros cada membro publica, no máximo (padrão 20)\n"
    "  --cota-mb N         quantos MiB somam os livros de cada membro, no máximo (padrão 200)\n"
    "  --semente N         todo jogo novo sorteia a partir de N (para testes)\n"
    "  --help              mostra esta ajuda\n";

// Ends with `mensagem`, and the help after a wrong option.
[[noreturn]] void Falha(const QString& mensagem, bool comAjuda = true)
{
    // comAjuda is false for failures that are not about the command line's form, such as a members
    // file that is refused.
    std::fprintf(stderr, "quelar-web: %s\n%s", qPrintable(mensagem), comAjuda ? Ajuda : "");
    std::exit(2);
}

// Defaults as the help states them; chave stays empty until LeOpcoes puts the default path in.
struct Opcoes {
    QString biblioteca;
    QString endereco = QStringLiteral("127.0.0.1");
    int porta = 8081;
    QString chave;
    int linhas = 8;
    LimitesHttp limites;
    std::optional<uint64_t> semente;
    QString membros;
    QString origem;
    CotaMembro cota;
};

// An origin as a link begins: "http://" or "https://" and a host, without a path.
bool OrigemValida(const QString& origem)
{
    const QUrl url(origem, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty() &&
           url.path().isEmpty() && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}

Opcoes LeOpcoes(const QStringList& args)
{
    Opcoes o;
    // Every option except --help takes exactly one value, so a lone option at the end is reported
    // as unknown or without a value.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(Ajuda, stdout);
            std::exit(0);
        }
        if (i + 1 >= args.size())
            Falha(QStringLiteral("opção desconhecida ou sem valor: %1").arg(a));
        const QString v = args[++i];
        // Each branch sets ok through a comma expression, first the parse result and then the
        // range check; a false ok ends the process naming the option and its text.
        bool ok = true;
        // Ranges: port 0 to 65535, where 0 lets Escuta pick a free one; 1 to 1024 lines; --cota-mb
        // is turned into bytes before its check, so 200 becomes 209715200 and the bound runs from
        // 1 byte to 2^50 bytes; --proxy made only of commas leaves an empty list and is refused.
        if (a == QLatin1String("--biblioteca"))
            o.biblioteca = v;
        else if (a == QLatin1String("--endereco"))
            o.endereco = v;
        else if (a == QLatin1String("--chave"))
            o.chave = v;
        else if (a == QLatin1String("--porta"))
            o.porta = v.toInt(&ok), ok = ok && o.porta >= 0 && o.porta <= 65535;
        else if (a == QLatin1String("--linhas"))
            o.linhas = v.toInt(&ok), ok = ok && o.linhas >= 1 && o.linhas <= 1024;
        else if (a == QLatin1String("--proxy"))
            o.limites.proxies = v.split(u',', Qt::SkipEmptyParts), ok = !o.limites.proxies.isEmpty();
        else if (a == QLatin1String("--membros"))
            o.membros = v;
        else if (a == QLatin1String("--origem"))
            o.origem = v, ok = OrigemValida(v);
        else if (a == QLatin1String("--cota-livros"))
            o.cota.livros = v.toInt(&ok), ok = ok && o.cota.livros >= 1;
        else if (a == QLatin1String("--cota-mb"))
            o.cota.bytes = v.toLongLong(&ok) * 1024 * 1024, ok = ok && o.cota.bytes >= 1 && o.cota.bytes <= (qint64(1) << 50);
        else if (a == QLatin1String("--semente"))
            o.semente = v.toULongLong(&ok);
        else
            Falha(QStringLiteral("opção desconhecida: %1").arg(a));
        if (!ok)
            Falha(QStringLiteral("valor inválido para %1: %2").arg(a, v));
    }
    if (o.biblioteca.isEmpty())
        Falha(QStringLiteral("falta --biblioteca"));
    // Without --chave the key path comes from CaminhoChavePadrao.
    if (o.chave.isEmpty())
        o.chave = CaminhoChavePadrao();
    // --origem shapes only the links that publishing returns, so it needs --membros.
    if (!o.origem.isEmpty() && o.membros.isEmpty())
        Falha(QStringLiteral("--origem só vale com --membros"));
    return o;
}

// Publishing's options. QUELAR_WEB_MORRE_AO_PUBLICAR ("desempacotado" or "trocado") makes the
// process kill itself at that step of every publishing: the tests' way of killing it mid-way.
OpcoesPublicacao OpcoesDePublicacao(const Opcoes& o)
{
    // Without --membros the members pointer stays null and no hook is set.
    OpcoesPublicacao p{o.biblioteca, nullptr, o.origem, o.cota, {}};
    if (o.membros.isEmpty())
        return p;
    // The members file is read at start; a reason to refuse it ends the process with status 2 and
    // no help text.
    p.membros = std::make_shared<ArquivoDeMembros>(o.membros);
    if (!p.membros->Recusa().isEmpty())
        Falha(QStringLiteral("%1: %2").arg(o.membros, p.membros->Recusa()), false);
    const QByteArray morte = qgetenv("QUELAR_WEB_MORRE_AO_PUBLICAR");
    // Any other value of the variable, or none, leaves aoPassar empty.
    if (morte == "desempacotado" || morte == "trocado") {
        const EtapaPublicacao etapa = morte == "trocado" ? EtapaPublicacao::Trocado : EtapaPublicacao::Desempacotado;
        // Called with the step reached, the hook raises SIGKILL, which cannot be caught, only when
        // that step is the chosen one.
        p.aoPassar = [etapa](EtapaPublicacao agora) {
            if (agora == etapa)
                ::raise(SIGKILL);
        };
    }
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    // Pictures and fonts without a display; the engine draws on images only.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Read before the application exists, so --help and a bad option print only their text.
    QStringList args;
    // Arguments are converted from the local 8-bit encoding.
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const Opcoes o = LeOpcoes(args);
    QGuiApplication app(argc, argv);
    // The key is loaded, or created, at o.chave; any error ends with exit 2 and the help.
    const ChaveLida chave = CarregaOuCriaChave(o.chave);
    if (!chave.erro.isEmpty())
        Falha(chave.erro);
    OpcoesPublicacao publicacao = OpcoesDePublicacao(o);

    // SIGINT and SIGTERM are taken by one thread of their own, which stops the server; every
    // other thread, started below, inherits the blocked mask.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    // Blocking in the main thread before the server and the signal thread exist keeps SIGINT and
    // SIGTERM pending until sigwait takes them.
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    // With SIGPIPE ignored, a write to a closed connection fails instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);

    Leitor leitor(OpcoesLeitor{o.biblioteca, chave.chave, o.semente});
    ServidorWeb servidor(leitor, o.linhas, o.limites, std::move(publicacao));
    // Escuta returns the port it listens on, which differs from o.porta when that was 0, or a
    // negative number on failure.
    const int porta = servidor.Escuta(o.endereco, o.porta);
    if (porta < 0)
        Falha(QStringLiteral("não consegui escutar em %1:%2").arg(o.endereco).arg(o.porta));
    // The thread waits for the first of the two signals and calls Para from ordinary code, not
    // from a signal handler; it holds servidor by reference.
    std::thread([&servidor, sinais] {
        int sinal = 0;
        sigwait(&sinais, &sinal);
        servidor.Para();
    }).detach();
    // The actual port is printed and flushed at once, so a parent reading a pipe sees it while the
    // server runs.
    std::printf("quelar-web: lendo %s em http://%s:%d/ler/\n", qPrintable(o.biblioteca), qPrintable(o.endereco), porta);
    std::fflush(stdout);
    // Exit 0 or 1 from the result of Serve.
    return servidor.Serve() ? 0 : 1;
}
