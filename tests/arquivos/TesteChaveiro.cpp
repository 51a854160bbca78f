// The club's password kept in the keyring: moved there from the settings file at the first save
// and blanked in the file; with no keyring, or one that fails, said once and kept in the file as
// before; an old settings file still logs in. A keyring of the test's own stands in for the
// desktop's, which a test never touches.
#include "arquivos/ChaveiroDeTeste.h"
#include "arquivos/Configuracao.h"
#include "biblioteca/Http.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The Authorization header a request of these settings carries.
QByteArray Autorizacao(const Configuracao& c)
{
    const Conexao con = PreparaPedido({QStringLiteral("127.0.0.1/club/editor/a.bmp"), {}, {}, c.Login, c.Senha});
    for (const QByteArray& linha : con.pedido.split('\n'))
        if (linha.startsWith("Authorization:"))
            return linha.trimmed();
    return {};
}

} // namespace

TEST(GuardaSenha, MudaParaOChaveiroOuFicaNoArquivoDizendoUmaVez)
{
    using R = Chaveiro::Resultado;
    const struct {
        const char* caso;
        R modo;
        QString senhaNoArquivo, noChaveiro;
        const char* aviso; // what the first save says; empty: nothing
    } casos[] = {
        {"presente", R::Feito, QString(), QStringLiteral("segredo"), ""},
        {"ausente", R::SemChaveiro, QStringLiteral("segredo"), QString(), "Não há chaveiro do sistema"},
        {"falhando", R::Falhou, QStringLiteral("segredo"), QString(), "não guardou a senha do club (chaveiro travado)"},
    };
    const QByteArray esperada = "Authorization: Basic " + QByteArray("ana:segredo").toBase64();
    for (const auto& c : casos) {
        QTemporaryDir dir;
        const QString ini = dir.filePath(NomeConfiguracao);
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ArquivoAntigo);
        f.close();

        ChaveiroDeTeste chaveiro(c.modo);
        GuardaSenha guarda(chaveiro);
        Configuracao campos;
        CarregaConfiguracao(ini, campos);
        EXPECT_TRUE(guarda.Carrega(campos).isEmpty()) << c.caso;
        EXPECT_EQ(chaveiro.leituras, 0) << c.caso; // the file had it: nothing asked of the keyring
        // The old file logs in, whatever the keyring.
        EXPECT_EQ(Autorizacao(campos), esperada) << c.caso;

        QString aviso;
        GravaConfiguracao(ini, guarda.ParaOArquivo(campos, aviso));
        EXPECT_EQ(QString::fromUtf8(c.aviso).isEmpty(), aviso.isEmpty()) << c.caso;
        EXPECT_TRUE(aviso.contains(QString::fromUtf8(c.aviso))) << c.caso << ": " << aviso.toStdString();
        EXPECT_EQ(chaveiro.guardada, c.noChaveiro) << c.caso;
        EXPECT_EQ(campos.Senha, QStringLiteral("segredo")) << c.caso; // the window's box keeps it
        Configuracao relida;
        CarregaConfiguracao(ini, relida);
        EXPECT_EQ(relida.Senha, c.senhaNoArquivo) << c.caso;
        EXPECT_EQ(relida.Login, QStringLiteral("ana")) << c.caso;

        // A second save says nothing again, and an unchanged password is not written again.
        const int gravacoes = chaveiro.gravacoes;
        aviso.clear();
        GravaConfiguracao(ini, guarda.ParaOArquivo(campos, aviso));
        EXPECT_TRUE(aviso.isEmpty()) << c.caso;
        if (c.modo == R::Feito) {
            EXPECT_EQ(chaveiro.gravacoes, gravacoes) << c.caso;
        }

        // The next start: the file's blank password is taken from the keyring, and logs in.
        GuardaSenha outra(chaveiro);
        Configuracao depois;
        CarregaConfiguracao(ini, depois);
        EXPECT_TRUE(outra.Carrega(depois).isEmpty()) << c.caso;
        EXPECT_EQ(Autorizacao(depois), esperada) << c.caso;
    }
}

TEST(GuardaSenha, ChaveiroQueNaoDaASenhaDizUmaVezEUmaSenhaApagadaSaiDele)
{
    ChaveiroDeTeste chaveiro(Chaveiro::Resultado::Feito);
    chaveiro.guardada = QStringLiteral("segredo");
    Configuracao campos;
    campos.Login = QStringLiteral("ana");
    GuardaSenha guarda(chaveiro);
    EXPECT_TRUE(guarda.Carrega(campos).isEmpty());
    EXPECT_EQ(campos.Senha, QStringLiteral("segredo"));
    // The person clears the password: it leaves the keyring too.
    campos.Senha.clear();
    QString aviso;
    EXPECT_TRUE(guarda.ParaOArquivo(campos, aviso).Senha.isEmpty());
    EXPECT_TRUE(chaveiro.guardada.isEmpty());

    ChaveiroDeTeste travado(Chaveiro::Resultado::Falhou);
    Configuracao semSenha;
    semSenha.Login = QStringLiteral("ana");
    GuardaSenha outra(travado);
    EXPECT_TRUE(outra.Carrega(semSenha).contains(QStringLiteral("não deu a senha do club (chaveiro travado)")));
    semSenha.Senha = QStringLiteral("nova");
    aviso.clear();
    EXPECT_EQ(outra.ParaOArquivo(semSenha, aviso).Senha, QStringLiteral("nova"));
    EXPECT_TRUE(aviso.isEmpty()); // said once already
}
