// The shipped chat server: started, talked to and stopped; out of descriptors it refuses
// politely and does not spin.
#include "chat/ClientesChat.h"
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>

TEST(ServidorReal, OProgramaDoServidorLigaConversaEDesliga)
{
    QProcess processo;
    processo.start(QStringLiteral(QUELAR_CHAT_SERVIDOR), {"--porta", "0", "--endereco", "127.0.0.1"});
    ASSERT_TRUE(processo.waitForReadyRead(20000));
    const QByteArray saida = processo.readLine();
    const quint16 porta = quint16(saida.mid(saida.lastIndexOf(' ') + 1).trimmed().toUInt());
    ASSERT_NE(porta, 0) << saida.toStdString();
    Autor ana(QStringLiteral("ana"), porta), bia(QStringLiteral("bia"), porta);
    ana.Entra();
    bia.Entra();
    ASSERT_TRUE(Espera([&] { return ana.Nicks().size() == 2; }));
    bia.Diz(QStringLiteral("oi, ana"));
    ASSERT_TRUE(Espera([&] { return ana.Mostrou(QStringLiteral("oi, ana")); }));
    ::kill(pid_t(processo.processId()), SIGTERM);
    ASSERT_TRUE(Espera([&] { return ana.status.contains(QStringLiteral("Servidor foi desligado")); }));
    ASSERT_TRUE(Espera([&] { return processo.state() == QProcess::NotRunning; }));
    EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processo.exitCode(), 0);
}

namespace {

// The shipped server, started by the test, possibly under a lowered limit of descriptors.
struct ServidorDeVerdade {
    QProcess processo;
    quint16 porta = 0;
    explicit ServidorDeVerdade(const QStringList& opcoes, const QString& descritores = {})
    {
        QStringList args = {"--porta", "0", "--endereco", "127.0.0.1"};
        args += opcoes;
        if (descritores.isEmpty())
            processo.start(QStringLiteral(QUELAR_CHAT_SERVIDOR), args);
        else
            processo.start(QStringLiteral("prlimit"), QStringList{"--nofile=" + descritores, "--", QUELAR_CHAT_SERVIDOR} + args);
        EXPECT_TRUE(processo.waitForReadyRead(20000));
        const QByteArray saida = processo.readLine();
        porta = quint16(saida.mid(saida.lastIndexOf(' ') + 1).trimmed().toUInt());
        EXPECT_NE(porta, 0) << saida.toStdString();
    }
    ~ServidorDeVerdade()
    {
        ::kill(pid_t(processo.processId()), SIGTERM);
        processo.waitForFinished(20000);
    }
    // Processor time used so far, in clock ticks.
    qint64 Ticks() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(processo.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> campos = stat.readAll().split(')').last().split(' ');
        return campos.value(12).toLongLong() + campos.value(13).toLongLong(); // utime, stime
    }
    QByteArray Limites() const
    {
        QFile f(QStringLiteral("/proc/%1/limits").arg(processo.processId()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST(ServidorReal, SemDescritoresRecusaComAvisoNaoGiraEVoltaAAtender)
{
    ServidorDeVerdade servidor({"--prazo-entrada", "3000", "--max-por-endereco", "1000"}, QStringLiteral("64:64"));
    std::vector<std::unique_ptr<Bruto>> parados;
    for (int i = 0; i < 100; ++i)
        parados.push_back(std::make_unique<Bruto>(servidor.porta));
    const auto recusados = [&] {
        return std::count_if(parados.begin(), parados.end(), [](const auto& b) {
            return b->Caiu() && b->lido == "w/#stk:O servidor est\xE1 cheio; tente mais tarde.";
        });
    };
    ASSERT_TRUE(Espera([&] { return recusados() >= 30; }));
    // Until the first connection that never entered goes at its deadline, 3 s after it came, the
    // server waits: a spinning one would use nearly all of those 300 ticks.
    const qint64 antes = servidor.Ticks();
    ASSERT_TRUE(Espera(
        [&] { return std::any_of(parados.begin(), parados.end(), [](const auto& b) { return b->lido.contains("a tempo."); }); }));
    EXPECT_LT(servidor.Ticks() - antes, 30);
    // The others go at their deadline too, and a newcomer is served.
    ASSERT_TRUE(Espera([&] { return std::all_of(parados.begin(), parados.end(), [](const auto& b) { return b->Caiu(); }); }));
    Autor ana(QStringLiteral("ana"), servidor.porta);
    ana.Entra();
    ASSERT_TRUE(Espera([&] { return ana.Nicks() == QStringList{"ana"}; }));
}

TEST(ServidorReal, SobeOLimiteDeDescritoresENaoEncheORegistro)
{
    ServidorDeVerdade servidor({"--max-por-endereco", "1000"}, QStringLiteral("64:2048"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Max open files\\s+2048\\s+2048"))
                    .match(QString::fromLatin1(servidor.Limites()))
                    .hasMatch())
        << servidor.Limites().toStdString();
    // A hostile stream of clients that enter and close at once.
    for (int i = 0; i < 60; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, servidor.porta);
        ASSERT_TRUE(s.waitForConnected(10000));
        s.write("w2#x" + QByteArray::number(i) + "|AAAAAAAA|slc:");
        s.flush();
        if (i % 2)
            s.abort();
        else
            s.disconnectFromHost();
    }
    Autor ana(QStringLiteral("ana"), servidor.porta);
    ana.Entra();
    ASSERT_TRUE(Espera([&] { return ana.Nicks() == QStringList{"ana"}; }));
    EXPECT_LE(servidor.processo.readAllStandardError().count('\n'), 2);
}
