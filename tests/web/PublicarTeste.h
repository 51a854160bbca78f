// What the publishing tests share: the sample's book "ilha" as a package, a members file made by
// htpasswd, a library copied for each test and served by quelar-web processes the test starts or
// by scripts/biblioteca.sh (real nginx and two processes).
#pragma once
#include "Hostis.h"
#include "ScriptBiblioteca.h"
#include "biblioteca/ServidorTeste.h"
#include "publicacao/ZipDeTeste.h"
#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace publicar_teste {

using namespace zip_de_teste;

inline const QString Farol = BibliotecaExemplo + QStringLiteral("/vorpek/livros/farol/");
inline const std::string Ilha = "/ler/livros/ilha/ilha";
inline const std::string PublicarIlha = "/ler/_publicar/ilha";

inline QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray EmBmp(const QImage& figura)
{
    QByteArray bytes;
    QBuffer saida(&bytes);
    saida.open(QIODevice::WriteOnly);
    figura.save(&saida, "BMP");
    return bytes;
}

// The lighthouse's opening picture, its colours inverted for a second version.
inline QByteArray Abertura(bool invertida)
{
    const QByteArray bmp = Le(Farol + QStringLiteral("fig/abertura.bmp"));
    if (!invertida)
        return bmp;
    QImage figura = QImage::fromData(bmp, "BMP");
    figura.invertPixels();
    return EmBmp(figura);
}

// The book "ilha": the lighthouse's text, its picture and an information page saying `versao`.
// Version 2 has the same text and another picture, so only the book's files tell them apart.
inline QByteArray Pacote(int versao)
{
    return Monta({{"ilha.txt", Le(Farol + QStringLiteral("farol.txt")), {}},
                  {"fig/abertura.bmp", Abertura(versao % 2 == 0), {}},
                  {"ilha.htm", "<p>versao " + QByteArray::number(versao) + "</p>", {}}});
}

// A members file of "ana" and "rui" made by htpasswd -B, as the library's owner would.
inline void FazMembros(const QString& arquivo)
{
    for (const auto& [login, senha, novo] : {std::tuple{"ana", "senha-ana", true}, std::tuple{"rui", "senha-rui", false}}) {
        QProcess htpasswd;
        QStringList args{"-B", "-C", "4", "-b"};
        if (novo)
            args << "-c";
        htpasswd.start(QStringLiteral("htpasswd"), args << arquivo << login << senha);
        ASSERT_TRUE(htpasswd.waitForFinished(20000));
        ASSERT_EQ(htpasswd.exitCode(), 0);
    }
}

inline httplib::Headers Autorizacao(const std::string& login, const std::string& senha)
{
    return {httplib::make_basic_authentication_header(login, senha)};
}

inline httplib::Result Publica(httplib::Client& c, const std::string& caminho, const QByteArray& pacote,
                               const std::string& login = "ana", const std::string& senha = "senha-ana")
{
    return c.Put(caminho, Autorizacao(login, senha), pacote.constData(), size_t(pacote.size()), "application/zip");
}

// A catalogue every line of which ends in CR LF, as the sample's, and that names `linha` `vezes` times.
inline void CatalogoBemFormado(const QByteArray& catalogo, const QByteArray& linha, int vezes)
{
    EXPECT_TRUE(catalogo.endsWith("\r\n")) << catalogo.toStdString();
    EXPECT_EQ(catalogo.count('\n'), catalogo.count("\r\n")) << catalogo.toStdString();
    EXPECT_EQ(catalogo.count(linha + "\r\n"), vezes) << catalogo.toStdString();
}

// The status line of an answer to raw bytes, read up to the end of its headers.
inline int StatusCru(int porta, const std::string& pedido)
{
    Soquete s(porta);
    s.Envia(pedido);
    std::string lido;
    char buffer[4096];
    while (lido.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(s.fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        lido.append(buffer, size_t(n));
    }
    return Status(lido);
}

// A quelar-web process started by the test, on a free port it names.
struct ProcessoWeb {
    QProcess processo;
    int porta = -1;

    void Inicia(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        processo.setProcessEnvironment(env);
        processo.start(QStringLiteral(QUELAR_WEB), args + QStringList{"--porta", "0"});
        QByteArray saida;
        static const QRegularExpression enderecoComPorta(QStringLiteral(":(\\d+)/ler/"));
        while (!enderecoComPorta.match(QString::fromLatin1(saida)).hasMatch()) {
            QSignalSpy leu(&processo, &QProcess::readyReadStandardOutput);
            ASSERT_TRUE(processo.bytesAvailable() > 0 || leu.wait(20000)) << "quelar-web did not start";
            saida += processo.readAllStandardOutput();
        }
        porta = enderecoComPorta.match(QString::fromLatin1(saida)).captured(1).toInt();
    }
    ~ProcessoWeb()
    {
        processo.terminate();
        processo.waitForFinished(20000);
    }
};

// A copy of the sample library and a members file, for the tests' servers.
struct PublicarProcessos : ::testing::Test {
    QTemporaryDir pasta;
    QString biblioteca = pasta.filePath(QStringLiteral("biblioteca"));
    QString membros = pasta.filePath(QStringLiteral("membros"));
    QString livros = biblioteca + QStringLiteral("/vorpek/livros/");
    QByteArray catalogoInicial;

    void SetUp() override
    {
        CopiaPasta(BibliotecaExemplo, biblioteca);
        FazMembros(membros);
        catalogoInicial = Catalogo();
    }
    QByteArray Catalogo() const { return Le(biblioteca + QStringLiteral("/vorpek/avents.txt")); }
    // The working folders, in the server's own folder.
    QStringList Restos() const
    {
        return QDir(biblioteca + QStringLiteral("/.publicar/trabalho")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    QStringList Opcoes() const
    {
        return {"--biblioteca", biblioteca, "--membros", membros, "--chave", pasta.filePath(QStringLiteral("chave"))};
    }

    QProcess script;
    quint16 porta = PortaFechada();
    std::vector<int> processos; // the quelar-web processes' own ports

    // scripts/biblioteca.sh over the library and the members file, with `mais` in its environment.
    void IniciaScript(const QStringList& mais = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUELAR_WEB"), QStringLiteral(QUELAR_WEB));
        env.insert(QStringLiteral("QUELAR_WEB_LIMITE"), QStringLiteral("1000"));
        env.insert(QStringLiteral("QUELAR_PUBLICAR_LIMITE"), QStringLiteral("6000"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), pasta.filePath(QStringLiteral("estado")));
        for (const QString& variavel : mais)
            env.insert(variavel.section(u'=', 0, 0), variavel.section(u'=', 1));
        ASSERT_NO_FATAL_FAILURE(IniciaScriptBiblioteca(script, porta, {biblioteca, membros}, env, processos));
    }
    void TearDown() override
    {
        if (script.state() != QProcess::NotRunning) {
            script.terminate();
            script.waitForFinished(20000);
        }
    }
};

struct PublicarNginx : PublicarProcessos {
    void SetUp() override
    {
        PublicarProcessos::SetUp();
        IniciaScript();
    }
    httplib::Client Cliente(int p = 0) const
    {
        httplib::Client c("127.0.0.1", p ? p : porta);
        c.set_read_timeout(30, 0);
        return c;
    }
    std::string Endereco() const { return "http://127.0.0.1:" + std::to_string(porta); }
};

} // namespace publicar_teste
