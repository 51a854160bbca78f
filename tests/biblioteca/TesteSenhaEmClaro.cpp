// The question before the club's password first goes in clear to a server: asked once per
// server, never for TLS or this machine, its answer kept in the settings file.
#include "arquivos/Configuracao.h"
#include "biblioteca/CanalHttp.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SenhaEmClaro, PerguntaUmaVezPorServidorENuncaParaTlsOuEstaMaquina)
{
    Configuracao campos;
    QStringList perguntados;
    bool resposta = true;
    const PerguntaSenha pergunta = [&](const QString& servidor) {
        perguntados << servidor;
        return resposta;
    };
    const struct {
        const char* url;
        bool pode;
    } casos[] = {
        {"https://livros.exemplo/club/a.bmp", true},
        {"127.0.0.1:8080/club/a.bmp", true},
        {"http://localhost/x", true},
        {"http://[::1]:81/x", true},
        {"127.5.6.7/x", true},
        {"livros.exemplo/club/a.bmp", true},      // asked: yes
        {"http://livros.exemplo:80/outro", true}, // the same server: not asked again
        {"livros.exemplo:8080/x", false},         // another port, another server: asked, no
        {"livros.exemplo:8080/y", false},         // kept
    };
    for (const auto& c : casos) {
        if (QByteArray(c.url).contains("8080/x"))
            resposta = false;
        EXPECT_EQ(LoginPodeIr(QString::fromLatin1(c.url), campos, pergunta), c.pode) << c.url;
    }
    EXPECT_EQ(perguntados, (QStringList{"livros.exemplo:80", "livros.exemplo:8080"}));
    EXPECT_EQ(campos.SenhaEmClaro, (QStringList{"+livros.exemplo:80", "-livros.exemplo:8080"}));
    // Without a question (the play tool) the login goes as it always did.
    Configuracao semPergunta;
    EXPECT_TRUE(LoginPodeIr(QStringLiteral("outro.exemplo/x"), semPergunta, nullptr));
    EXPECT_TRUE(semPergunta.SenhaEmClaro.isEmpty());
}

TEST(SenhaEmClaro, RespostasVoltamDoArquivoDeConfiguracao)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("vorpek.ini"));
    Configuracao c;
    c.SenhaEmClaro = QStringList{"+a.exemplo:80", "-b.exemplo:8080"};
    GravaConfiguracao(caminho, c);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("\r\n+a.exemplo:80 -b.exemplo:8080\r\n"));
    Configuracao lida;
    CarregaConfiguracao(caminho, lida);
    EXPECT_EQ(lida.SenhaEmClaro, c.SenhaEmClaro);
}
