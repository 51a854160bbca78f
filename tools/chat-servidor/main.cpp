// quelar-chat-servidor: the chat room's server, one command to run it.
#include "chat/Protocolo.h"
#include "chat/servidor/ServidorChat.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The usage text goes to stdout for --help and to stderr after any failure, through Falha.
constexpr const char* Uso = "uso: quelar-chat-servidor [--porta N] [--endereco IP] [--senhas ARQUIVO]\n"
                            "                          [--prazo-entrada MS] [--max-por-endereco N]\n"
                            "  --porta N             porta TCP (1050 se omitida; 0 escolhe uma livre)\n"
                            "  --endereco IP         endereco em que ouvir (todos se omitido)\n"
                            "  --senhas ARQUIVO      logins do clube, uma linha login:senha cada\n"
                            "  --prazo-entrada MS    conexao que nao entra na sala nesse prazo cai (15000)\n"
                            "  --max-por-endereco N  conexoes abertas de um mesmo endereco (20)\n";

// This is a self-pipe: the signal handlers only write one byte to end [1], since write is allowed
// inside a handler, and the QSocketNotifier on end [0] turns that byte into shutdown work on the
// event loop.
int sinais[2];

// Qt's warnings, each text at most once a minute: a hostile stream of clients cannot fill the log.
void Registra(QtMsgType, const QMessageLogContext&, const QString& texto)
{
    static QHash<QString, qint64> ultimas;
    static QElapsedTimer relogio;
    if (!relogio.isValid())
        relogio.start();
    // Warnings are keyed by their exact text. For example, the same text at 10 s and at 50 s
    // prints once, because 40000 is under 60000, and it prints again at 75 s.
    const auto ultima = ultimas.constFind(texto);
    if (ultima != ultimas.cend() && relogio.elapsed() - *ultima < 60000)
        return;
    // Clearing the whole table at 256 distinct texts keeps memory bounded, at the cost of letting
    // recent texts print again early.
    if (ultimas.size() >= 256)
        ultimas.clear();
    ultimas.insert(texto, relogio.elapsed());
    std::fprintf(stderr, "quelar-chat-servidor: %s\n", qPrintable(texto));
}

// Every descriptor the system allows: each client is one.
void AumentaDescritores()
{
    rlimit r{};
    // The soft limit is raised to the hard one; if setrlimit fails, the server just runs with the
    // current limit.
    if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
}

[[noreturn]] void Falha(const QString& mensagem)
{
    std::fprintf(stderr, "quelar-chat-servidor: %s\n%s", qPrintable(mensagem), Uso);
    // Usage errors exit with status 2, while a failed listen makes main return 1.
    std::exit(2);
}

// A whole number of at least 1 given to `opcao`.
int Numero(const QString& texto, const QString& opcao)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    // Text like "abc", an int overflow or "0" is rejected, so both limits are always at least 1.
    if (!ok || n < 1)
        Falha(QStringLiteral("valor invalido de %1: %2").arg(opcao, texto));
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    // glib's wait grows with every socket it watches; Qt's own does better with thousands.
    qputenv("QT_NO_GLIB", "1");
    qInstallMessageHandler(Registra);
    AumentaDescritores();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 porta = PortaChat;
    QHostAddress endereco = QHostAddress::Any;
    QString senhas;
    ServidorChat::Limites limites;
    for (int i = 1; i < args.size(); ++i) {
        // The lambda advances i past the value so the loop does not read it as an option; an
        // option given last with no value fails.
        auto valor = [&]() -> QString {
            if (i + 1 >= args.size())
                Falha(QStringLiteral("falta o valor de %1").arg(args[i]));
            return args[++i];
        };
        if (args[i] == QLatin1String("--help")) {
            std::fputs(Uso, stdout);
            return 0;
        } else if (args[i] == QLatin1String("--porta")) {
            bool ok = false;
            // Because valor() already advanced i, args[i] in the message below is the rejected
            // value. "0" passes and asks the system for a free port, while "70000" fails.
            const uint n = valor().toUInt(&ok);
            if (!ok || n > 65535)
                Falha(QStringLiteral("porta invalida: %1").arg(args[i]));
            porta = quint16(n);
        } else if (args[i] == QLatin1String("--endereco")) {
            if (!endereco.setAddress(valor()))
                Falha(QStringLiteral("endereco invalido: %1").arg(args[i]));
        } else if (args[i] == QLatin1String("--senhas")) {
            senhas = valor();
        } else if (args[i] == QLatin1String("--prazo-entrada")) {
            limites.prazoEntradaMs = Numero(valor(), QStringLiteral("--prazo-entrada"));
        } else if (args[i] == QLatin1String("--max-por-endereco")) {
            limites.maxPorEndereco = Numero(valor(), QStringLiteral("--max-por-endereco"));
        } else {
            Falha(QStringLiteral("opcao desconhecida: %1").arg(args[i]));
        }
    }

    ServidorChat servidor(limites);
    // Passwords are read before listening, so an unreadable file stops the server before any port
    // opens.
    if (!senhas.isEmpty() && !servidor.CarregaSenhas(senhas))
        Falha(QStringLiteral("nao consegui ler '%1'").arg(senhas));
    if (!servidor.Escuta(endereco, porta)) {
        std::fprintf(stderr, "quelar-chat-servidor: %s\n", qPrintable(servidor.Erro()));
        return 1;
    }

    // SIGINT and SIGTERM end the server cleanly: every client is told "off" first.
    if (::pipe(sinais) != 0)
        return 1;
    // Ignoring SIGPIPE keeps a write to a client that already hung up from killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    for (int s : {SIGINT, SIGTERM})
        std::signal(s, [](int) { [[maybe_unused]] auto r = ::write(sinais[1], "x", 1); });
    QSocketNotifier aviso(sinais[0], QSocketNotifier::Read);
    QObject::connect(&aviso, &QSocketNotifier::activated, &servidor, [&] {
        // The byte is never read back, so the notifier would keep firing; disabling it makes
        // Encerra run only once.
        aviso.setEnabled(false);
        servidor.Encerra();
    });
    // The loop ends only after the server reports encerrado, so clients are told before exit.
    QObject::connect(&servidor, &ServidorChat::encerrado, &app, &QCoreApplication::quit);

    // Porta() gives the port actually bound, which is the only way to learn it after --porta 0.
    std::printf("quelar-chat-servidor: ouvindo na porta %u\n", unsigned(servidor.Porta()));
    std::fflush(stdout);
    return app.exec();
}
