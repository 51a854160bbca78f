// An https library: the downloads and the publishing speak TLS to a loopback server whose
// certificate, made here by openssl, is trusted only when the test adds it to the trusted ones;
// untrusted, nothing is sent and the label or the message says why.
#include "arquivos/Configuracao.h"
#include "biblioteca/CanalHttp.h"
#include "biblioteca/EsperaRede.h"
#include "biblioteca/Http.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include "publicacao/EnvioLivro.h"
#include "publicacao/ServidorPublicar.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Gives the whole file, or an empty array when it cannot be opened, which the null checks in SetUp
// then catch.
QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a TLS ServidorPublicar with a certificate made for it, and library settings
// pointing at it with a login.
struct Https : ::testing::Test {
    QTemporaryDir dir;
    QSslConfiguration tls;
    // Holds the process-wide default TLS configuration as it was before the test. TearDown puts it
    // back, since ConfiaNoCertificado changes it for every later connection in the process.
    QSslConfiguration padrao = QSslConfiguration::defaultConfiguration();
    std::unique_ptr<ServidorPublicar> servidor;
    Configuracao campos;

    void SetUp() override
    {
        // A throw-away certificate for 127.0.0.1, its own authority.
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
                       "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                       dir.filePath(QStringLiteral("chave.pem")), "-out", dir.filePath(QStringLiteral("cert.pem"))});
        // A timeout and a non-zero exit both stop the test, the latter showing openssl's error
        // output.
        ASSERT_TRUE(openssl.waitForFinished(30000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        // The server's own side starts from the default configuration and takes the certificate
        // and key as its identity.
        tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(Le(dir.filePath(QStringLiteral("cert.pem")))));
        tls.setPrivateKey(QSslKey(Le(dir.filePath(QStringLiteral("chave.pem"))), QSsl::Ec));
        ASSERT_FALSE(tls.localCertificate().isNull());
        ASSERT_FALSE(tls.privateKey().isNull());
        // The server keeps a pointer to the member `tls`; members are destroyed in reverse order,
        // so `servidor` goes before it.
        servidor = std::make_unique<ServidorPublicar>(&tls);
        // Any GET, the catalogue download, gets a fixed body; anything else, the publication's
        // PUT, gets 201 with the link to report.
        servidor->responde = [](const ServidorPublicar::Pedido& p) {
            if (p.Linha().startsWith("GET "))
                return ServidorPublicar::Com("200 OK", "Biblioteca\r\n");
            return ServidorPublicar::Com("201 Created", "https://127.0.0.1/ler/livros/ilha/ilha");
        };
        // The https scheme in the server field is what makes both the downloads and the publishing
        // speak TLS; the port is the one the server took.
        campos.Server = QStringLiteral("https://127.0.0.1:%1/").arg(servidor->porta());
        campos.Login = QStringLiteral("ana");
        campos.Senha = QStringLiteral("segredo");
    }
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(padrao); }

    // The test's certificate trusted as the system's store's would be.
    void ConfiaNoCertificado()
    {
        // Adding the certificate as an authority to the default configuration lets connections
        // built on that default accept the self-signed server.
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.addCaCertificate(tls.localCertificate());
        QSslConfiguration::setDefaultConfiguration(c);
    }
    QString Baixa(CanalHttp& canal)
    {
        // Fetches "vorpek/avents.txt" below the server into the temporary folder and returns the
        // final status.
        return BaixaAteOFim(canal, dir.path() + u'/', campos.Server + QStringLiteral("vorpek/"), QStringLiteral("avents.txt"));
    }
    ResultadoEnvio Publica()
    {
        // Writes a small two-page book into its own "ilha" folder, loads it and publishes it,
        // waiting until the upload ends.
        const QString arquivo = dir.filePath(QStringLiteral("ilha/ilha.txt"));
        QDir().mkpath(dir.filePath(QStringLiteral("ilha")));
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("@000\r\nTexto.\r\n/Fim :999\r\n\r\n@999\r\nFim.\r\n/Voltar :0\r\n\r\n@FIM\r\n");
        f.close();
        QTextDocument documento;
        EXPECT_TRUE(CarregaLivro(arquivo, documento));
        TextoLivro texto(&documento);
        EnvioLivro envio(campos);
        return PublicaAteOFim(envio, texto, arquivo);
    }
};

} // namespace

// Once the certificate is trusted, both the download and the publication go through, and the
// server sees exactly two requests.
TEST_F(Https, CertificadoConfiavelDownloadEPublicacao)
{
    ConfiaNoCertificado();
    std::vector<RegistroBaixa> registro;
    CanalHttp canal(2, QStringLiteral("Status download"), campos, registro);
    EXPECT_EQ(Baixa(canal), StatusOk);
    EXPECT_EQ(Le(dir.filePath(QStringLiteral("avents.txt"))), "Biblioteca\r\n");
    const ResultadoEnvio r = Publica();
    EXPECT_TRUE(r.Ok()) << r.mensagem.toStdString();
    EXPECT_EQ(r.link, QStringLiteral("https://127.0.0.1/ler/livros/ilha/ilha"));
    ASSERT_EQ(servidor->pedidos.size(), 2);
    // The request is the same HTTP/1.0 request, inside TLS.
    EXPECT_EQ(servidor->pedidos[0].Linha(), "GET /vorpek/avents.txt HTTP/1.0");
    EXPECT_EQ(servidor->pedidos[1].Linha(), "PUT /ler/_publicar/ilha HTTP/1.0");
}

// Without trust, the download ends as not found with the reason on the channel's label, and the
// publication reports the untrusted authority in its message.
TEST_F(Https, CertificadoDesconhecidoERecusadoSemEnviarNada)
{
    std::vector<RegistroBaixa> registro;
    CanalHttp canal(2, QStringLiteral("Status download"), campos, registro);
    EXPECT_EQ(Baixa(canal), StatusNaoEncontrado);
    EXPECT_TRUE(canal.Legenda.startsWith(QStringLiteral("Conexão segura recusada: "))) << canal.Legenda.toStdString();
    const ResultadoEnvio r = Publica();
    EXPECT_EQ(r.mensagem, QStringLiteral("Conexão segura recusada: o certificado do servidor não é de uma autoridade confiável"));
    // Trusted, but for 127.0.0.1 only: another name for the same machine is refused too.
    ConfiaNoCertificado();
    campos.Server = QStringLiteral("https://localhost:%1/").arg(servidor->porta());
    EXPECT_EQ(Publica().mensagem, QStringLiteral("Conexão segura recusada: o certificado do servidor é de outro nome"));
    // None of the three refused attempts got a request to the server.
    EXPECT_TRUE(servidor->pedidos.isEmpty());
}
