// The settings file: how many lines it needs, what it keeps, how it is written.
#include "arquivos/Configuracao.h"
#include "motor/Erro.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes the bytes unchanged to vorpek.ini in `dir` and returns its path. `f` is closed when it
// leaves scope, so the bytes are on disk before the caller loads them.
QString Grava(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString caminho = dir.filePath(QStringLiteral("vorpek.ini"));
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return caminho;
}

} // namespace

TEST(Configuracao, LinhasLidasConformeOTamanhoDoArquivo)
{
    // CR, LF and CRLF each end a line, and three lines are the fewest that are read. Lines past
    // the sixth are dropped: the nine CR-ended lines give only a to f.
    const struct {
        QByteArray arquivo;
        Configuracao esperada;
    } casos[] = {
        {"srv/\r\n", Configuracao{}}, // fewer than three lines: ignored
        {"srv/\r\nprx\r\n", Configuracao{}},
        {"srv/\r\nprx\r\n8080\r\n", {"srv/", "prx", "8080", "", "", ""}},
        {"srv/\nprx\n8080\nNina\n", {"srv/", "prx", "8080", "Nina", "", ""}},
        {"a\rb\rc\rd\re\rf\rg\rh\ri\r", {"a", "b", "c", "d", "e", "f"}},
        {" srv \r\n\r\n 81 \r\n", {" srv ", "", " 81 ", "", "", ""}}, // kept verbatim, empty stays empty
    };
    // Each case loads into a fresh default Configuracao, so an ignored file must leave all six
    // fields equal to a default-built one.
    for (const auto& caso : casos) {
        QTemporaryDir dir;
        Configuracao c;
        CarregaConfiguracao(Grava(dir, caso.arquivo), c);
        EXPECT_EQ(c.Server, caso.esperada.Server) << caso.arquivo.constData();
        EXPECT_EQ(c.Proxy, caso.esperada.Proxy);
        EXPECT_EQ(c.PrPort, caso.esperada.PrPort);
        EXPECT_EQ(c.Nick, caso.esperada.Nick);
        EXPECT_EQ(c.Login, caso.esperada.Login);
        EXPECT_EQ(c.Senha, caso.esperada.Senha);
    }
}

TEST(Configuracao, ArquivoAusenteDeixaOsPadroes)
{
    Configuracao c;
    // No exception is caught here: a missing file must load quietly and leave the fields as they
    // were built.
    CarregaConfiguracao(QStringLiteral("/nao/existe/vorpek.ini"), c);
    EXPECT_EQ(c.Server, ServidorPadrao);
    EXPECT_EQ(c.PrPort, QStringLiteral("80"));
}

TEST(Configuracao, GravaSeisLinhasEmWindows1252ComCrLf)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("vorpek.ini"));
    // Each of the six fields is followed by CRLF with its spaces kept, and the nick's ã is written
    // as the single byte 0xE3 rather than UTF-8's two.
    GravaConfiguracao(caminho, {"srv", " p ", "80", QStringLiteral("João"), "eu", "s3nh@"});
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("srv\r\n p \r\n80\r\nJo\xe3o\r\neu\r\ns3nh@\r\n"));
}

TEST(Configuracao, FalhaAoGravarERelatada)
{
    // A folder that is a plain file refuses the file even to root.
    QTemporaryDir dir;
    // The path becomes .../vorpek.ini/vorpek.ini, whose parent is the file just written, so
    // creating it must fail with the reported text.
    const QString caminho = Grava(dir, "velho\r\n") + QStringLiteral("/vorpek.ini");
    try {
        GravaConfiguracao(caminho, Configuracao{});
        ADD_FAILURE() << "the write should have failed";
    } catch (const ErroRelatado& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Cannot create file ") + caminho);
    }
}

TEST(Configuracao, TamanhoDaFonteDoEditorNaOitavaLinha)
{
    // Written only when it is not the usual size, after the answers' line (empty without answers).
    const struct {
        QStringList respostas;
        int fonte;
        QByteArray fim;
    } gravados[] = {
        {{}, FonteEditorPadrao, "s\r\n"},
        {{}, 14, "s\r\n\r\n14\r\n"},
        {{"+a:80"}, 8, "s\r\n+a:80\r\n8\r\n"},
        {{"+a:80"}, FonteEditorPadrao, "s\r\n+a:80\r\n"},
    };
    for (const auto& g : gravados) {
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("vorpek.ini"));
        // The aggregate gives the six text fields, then the answers, which are read back as
        // SenhaEmClaro, then the font size.
        Configuracao c{"a", "b", "c", "d", "e", "s", g.respostas, g.fonte};
        GravaConfiguracao(caminho, c);
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Anchoring on the fifth field's line checks every line from the sixth on exactly. With no
        // answers and size 14, the file ends with s, an empty seventh line, then 14; the empty
        // line keeps the size in eighth place.
        EXPECT_TRUE(f.readAll().endsWith("\r\ne\r\n" + g.fim)) << g.fonte;
        Configuracao lida;
        CarregaConfiguracao(caminho, lida);
        EXPECT_EQ(lida.FonteEditor, g.fonte);
        EXPECT_EQ(lida.SenhaEmClaro, g.respostas);
    }
    // Old files and bad values leave the usual size.
    for (const QByteArray& arquivo :
         {QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n"), QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n+x:80\r\n"),
          QByteArray("a\nb\nc\nd\ne\nf\n\n99\n"), QByteArray("a\nb\nc\nd\ne\nf\n\n5\n"),
          QByteArray("a\nb\nc\nd\ne\nf\n\ngrande\n")}) {
        QTemporaryDir dir;
        Configuracao c;
        // Sizes 8 and 14 come back as written, while 5, 99 and the word grande fall back, so the
        // reader holds the size to a range.
        CarregaConfiguracao(Grava(dir, arquivo), c);
        EXPECT_EQ(c.FonteEditor, FonteEditorPadrao) << arquivo.constData();
        EXPECT_EQ(c.Server, QStringLiteral("a"));
    }
}

TEST(Configuracao, RitmoDosDadosNaNonaLinha)
{
    // Written only when it is not "animados", after the answers' and the font's lines (left empty).
    const struct {
        int fonte;
        RitmoDados dados;
        QByteArray fim;
    } gravados[] = {
        {FonteEditorPadrao, RitmoDados::Animados, "s\r\n"},
        {FonteEditorPadrao, RitmoDados::Rapidos, "s\r\n\r\n\r\nr\xe1pidos\r\n"},
        {12, RitmoDados::SemAnimacao, "s\r\n\r\n12\r\nsem anima\xe7\xe3o\r\n"},
    };
    for (const auto& g : gravados) {
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("vorpek.ini"));
        // The ninth aggregate member is `Dados`. With the default font and Rapidos, the file ends
        // with s, two empty lines for the answers and the font, then rápidos.
        Configuracao c{"a", "b", "c", "d", "e", "s", {}, g.fonte, g.dados};
        GravaConfiguracao(caminho, c);
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().endsWith("\r\ne\r\n" + g.fim)) << g.fim.constData();
        Configuracao lida;
        CarregaConfiguracao(caminho, lida);
        EXPECT_EQ(lida.Dados, g.dados);
        EXPECT_EQ(lida.FonteEditor, g.fonte);
    }
    // Old files and other words leave "animados".
    for (const QByteArray& arquivo : {QByteArray("a\nb\nc\nd\ne\nf\n\n12\n"), QByteArray("a\nb\nc\nd\ne\nf\n\n\nlentos\n"),
                                      QByteArray("a\nb\nc\nd\ne\nf\n\n\nRAPIDOS\n")}) {
        QTemporaryDir dir;
        Configuracao c;
        // Capital RAPIDOS and the unknown lentos both leave Animados, as does a file that stops at
        // the eighth line.
        CarregaConfiguracao(Grava(dir, arquivo), c);
        EXPECT_EQ(c.Dados, RitmoDados::Animados) << arquivo.constData();
    }
}
