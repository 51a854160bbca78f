// quelar-chat-servidor: the chat room's server, one command to run it.
#include "chat-servidor/ServidorChat.h"
#include "chat/Protocolo.h"
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr const char* Uso = "uso: quelar-chat-servidor [--porta N] [--endereco IP] [--senhas ARQUIVO]\n"
                            "  --porta N        porta TCP (1050 se omitida; 0 escolhe uma livre)\n"
                            "  --endereco IP    endereco em que ouvir (todos se omitido)\n"
                            "  --senhas ARQUIVO logins do clube, uma linha login:senha cada\n";

int sinais[2];

[[noreturn]] void Falha(const QString& mensagem)
{
    std::fprintf(stderr, "quelar-chat-servidor: %s\n%s", qPrintable(mensagem), Uso);
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    // glib's wait grows with every socket it watches; Qt's own does better with thousands.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 porta = PortaChat;
    QHostAddress endereco = QHostAddress::Any;
    QString senhas;
    for (int i = 1; i < args.size(); ++i) {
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
            const uint n = valor().toUInt(&ok);
            if (!ok || n > 65535)
                Falha(QStringLiteral("porta invalida: %1").arg(args[i]));
            porta = quint16(n);
        } else if (args[i] == QLatin1String("--endereco")) {
            if (!endereco.setAddress(valor()))
                Falha(QStringLiteral("endereco invalido: %1").arg(args[i]));
        } else if (args[i] == QLatin1String("--senhas")) {
            senhas = valor();
        } else {
            Falha(QStringLiteral("opcao desconhecida: %1").arg(args[i]));
        }
    }

    ServidorChat servidor(ServidorChat::Limites{});
    if (!senhas.isEmpty() && !servidor.CarregaSenhas(senhas))
        Falha(QStringLiteral("nao consegui ler '%1'").arg(senhas));
    if (!servidor.Escuta(endereco, porta)) {
        std::fprintf(stderr, "quelar-chat-servidor: %s\n", qPrintable(servidor.Erro()));
        return 1;
    }

    // SIGINT and SIGTERM end the server cleanly: every client is told "off" first.
    if (::pipe(sinais) != 0)
        return 1;
    std::signal(SIGPIPE, SIG_IGN);
    for (int s : {SIGINT, SIGTERM})
        std::signal(s, [](int) { [[maybe_unused]] auto r = ::write(sinais[1], "x", 1); });
    QSocketNotifier aviso(sinais[0], QSocketNotifier::Read);
    QObject::connect(&aviso, &QSocketNotifier::activated, &servidor, [&] {
        aviso.setEnabled(false);
        servidor.Encerra();
    });
    QObject::connect(&servidor, &ServidorChat::encerrado, &app, &QCoreApplication::quit);

    std::printf("quelar-chat-servidor: ouvindo na porta %u\n", unsigned(servidor.Porta()));
    std::fflush(stdout);
    return app.exec();
}
