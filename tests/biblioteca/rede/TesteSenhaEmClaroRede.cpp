// The club's password before a server that is not this machine: a "no" sends a download without
// the login and publishes nothing.
#include "arquivos/Configuracao.h"
#include "biblioteca/CanalHttp.h"
#include "biblioteca/EsperaRede.h"
#include "biblioteca/ServidorTeste.h"
#include "publicacao/EnvioLivro.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SenhaEmClaroRede, RecusaBaixaSemLoginENaoPublica)
{
    // The loopback server stands for a remote one: its address is given by a name that is not
    // this machine's, through a proxy at the loopback.
    ServidorTeste s;
    s.Responde("http://livros.exemplo/club/editor/a.bmp", ServidorTeste::Ok("BM"));
    Configuracao campos;
    campos.Proxy = QStringLiteral("127.0.0.1:%1").arg(s.porta());
    campos.Login = QStringLiteral("ana");
    campos.Senha = QStringLiteral("segredo");
    std::vector<RegistroBaixa> registro;
    CanalHttp canal(3, QStringLiteral("Status..."), campos, registro);
    int perguntas = 0;
    canal.perguntaSenha = [&](const QString&) {
        ++perguntas;
        return false;
    };
    QTemporaryDir dir;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(BaixaAteOFim(canal, dir.path() + u'/', QStringLiteral("livros.exemplo/club/editor/"), QStringLiteral("a.bmp")),
                  StatusOk);
    EXPECT_EQ(perguntas, 1);
    ASSERT_EQ(s.pedidos.size(), 2);
    EXPECT_FALSE(s.pedidos[0].contains("Authorization"));

    campos.Server = QStringLiteral("livros.exemplo/");
    EnvioLivro envio(campos);
    envio.perguntaSenha = canal.perguntaSenha;
    const ResultadoEnvio r = RetiraAteOFim(envio, dir.filePath(QStringLiteral("ilha.txt")));
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Nada foi enviado: a senha do club não vai sem proteção")));
    EXPECT_EQ(s.pedidos.size(), 2);
    EXPECT_EQ(perguntas, 1); // the answer was kept
}
