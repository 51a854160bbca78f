// The library script's nginx over a library folder given to it: its catalogue and books are
// served; the publishing server's own folder beside "vorpek/" and a book half unpacked or half
// removed in a hidden folder beside the books are not.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Raiz = QStringLiteral(QUELAR_FIXTURES "/..");

bool Grava(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

quint16 PortaLivre()
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost) ? s.serverPort() : 0;
}

// The HTTP status of a GET, by curl.
QByteArray Status(quint16 porta, const QString& caminho)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               {"-s", "-o", "/dev/null", "-w", "%{http_code}", QStringLiteral("http://127.0.0.1:%1%2").arg(porta).arg(caminho)});
    curl.waitForFinished(20000);
    return curl.readAllStandardOutput();
}

TEST(NginxPublicar, PastaDoServidorNaoEServida)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(Grava(pasta.filePath(QStringLiteral("vorpek/avents.txt")), "Biblioteca\r\n"));
    ASSERT_TRUE(Grava(pasta.filePath(QStringLiteral(".publicar/autores")), "ilha ana\n"));
    ASSERT_TRUE(Grava(pasta.filePath(QStringLiteral("vorpek/livros/.publicando-x/ilha/ilha.txt")), "/@\r\n"));
    ASSERT_TRUE(Grava(pasta.filePath(QStringLiteral("vorpek/livros/ilha/ilha.txt")), "/@\r\n"));
    const quint16 porta = PortaLivre();
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral("bash"), {Raiz + QStringLiteral("/scripts/biblioteca.sh"), QString::number(porta), pasta.path()});
    // The script says when nginx answers; the time limit is only a safety net.
    QByteArray saida;
    while (!saida.contains("Biblioteca pronta")) {
        QSignalSpy leu(&script, &QProcess::readyReadStandardOutput);
        ASSERT_TRUE(script.bytesAvailable() > 0 || leu.wait(20000)) << "nginx did not start";
        saida += script.readAllStandardOutput();
    }
    EXPECT_EQ(Status(porta, QStringLiteral("/vorpek/avents.txt")), "200");
    EXPECT_EQ(Status(porta, QStringLiteral("/vorpek/livros/ilha/ilha.txt")), "200");
    for (const char* caminho :
         {"/.publicar/autores", "/.publicar/", "/.publicar", "/%2Epublicar/autores", "/vorpek/../.publicar/autores",
          "/vorpek/livros/.publicando-x/ilha/ilha.txt", "/vorpek/livros/%2epublicando-x/ilha/ilha.txt"})
        EXPECT_EQ(Status(porta, QString::fromLatin1(caminho)), "404") << caminho;
    script.terminate();
    script.waitForFinished(20000);
}

} // namespace
