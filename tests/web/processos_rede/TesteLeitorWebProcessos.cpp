// Two quelar-web processes over one key file: a game goes on across them and a restart.
#include "ServidorWebTeste.h"
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The quelar-web program on a free port, with a key file; it names the port when it listens.
struct ProcessoWeb {
    QProcess p;
    int porta = -1;
    ProcessoWeb(const QString& chave)
    {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(QUELAR_WEB),
                {"--biblioteca", BibliotecaExemplo, "--porta", "0", "--chave", chave, "--semente", "7"});
        QByteArray saida;
        while (!saida.contains("/ler/") && p.waitForReadyRead(20000))
            saida += p.readAllStandardOutput();
        const qsizetype dois = saida.lastIndexOf(':');
        porta = saida.mid(dois + 1, saida.indexOf('/', dois) - dois - 1).toInt();
    }
    ~ProcessoWeb()
    {
        p.terminate();
        p.waitForFinished(20000);
    }
};

} // namespace

// Two processes of the program sharing one key file take turns on one game, and one of them
// restarts in the middle: the game goes on as with one process.
TEST(LeitorWebProcessos, DoisProcessosEUmReinicio)
{
    QTemporaryDir pasta;
    const QString chave = pasta.filePath(QStringLiteral("chave"));
    auto a = std::make_unique<ProcessoWeb>(chave);
    ProcessoWeb b(chave);
    ASSERT_GT(a->porta, 0);
    ASSERT_GT(b.porta, 0);
    ClienteWeb clienteB(b.porta);
    const std::vector<int> caminho{2, 1, 3, 1, 1};
    QJsonObject sozinho = Json(clienteB.Joga(Caverna, "abrir"));
    for (int k : caminho)
        sozinho = Json(clienteB.Joga(Caverna, "escolha:" + std::to_string(k), sozinho.value("estado").toString().toStdString()));

    QJsonObject r = Json(ClienteWeb(a->porta).Joga(Caverna, "abrir"));
    for (size_t i = 0; i < caminho.size(); ++i) {
        if (i == 3) {
            a = std::make_unique<ProcessoWeb>(chave); // stopped and started again
        }
        ClienteWeb c(i % 2 ? a->porta : b.porta);
        r = Json(c.Joga(Caverna, "escolha:" + std::to_string(caminho[i]), r.value("estado").toString().toStdString()));
    }
    EXPECT_EQ(r.value("pagina"), sozinho.value("pagina"));
    EXPECT_EQ(r.value("painel"), sozinho.value("painel"));
    // The last answer came from b; the restarted a, which never drew it, draws it from the state.
    ClienteWeb clienteA(a->porta);
    const QImage tela = Tela(clienteA, r);
    EXPECT_FALSE(tela.isNull());
    EXPECT_TRUE(tela == Tela(clienteB, sozinho));
}
