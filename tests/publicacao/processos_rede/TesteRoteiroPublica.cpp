// The play tool publishes and removes its book through a loopback server that publishes as the
// library's does (PublicaLivro into a folder of its own) and serves that folder: the link, the
// server's refusals as `erro`, the catalogue fetched again at once, and the book downloaded
// back with exactly the files that were published.
#include "biblioteca/RoteiroComServidor.h"
#include "motor/ArquivoLivro.h"
#include "publicacao/ServidorPublicar.h"
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

using Pedido = ServidorPublicar::Pedido;

void Grava(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(bytes);
}

std::map<QString, QByteArray> Arquivos(const QString& pasta)
{
    std::map<QString, QByteArray> arquivos;
    for (QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        arquivos[QDir(pasta).relativeFilePath(f.fileName())] = f.readAll();
    }
    return arquivos;
}

struct RoteiroPublica : ::testing::Test {
    QTemporaryDir raiz, autor, leitor;
    ServidorPublicar servidor;
    QString livro;

    void SetUp() override
    {
        Grava(raiz.filePath(QStringLiteral("vorpek/avents.txt")), "Biblioteca\r\n Contos\r\n  Um:a/um\r\n");
        servidor.responde = [this](const Pedido& p) {
            return ServidorPublicar::Biblioteca(raiz.path(), "http://" + servidor.endereco(), p);
        };
        livro = autor.filePath(QStringLiteral("ilha/ilha.txt"));
        QDir().mkpath(autor.filePath(QStringLiteral("ilha/fig")));
        Grava(livro, "/*<aln=e>\r\n@000\r\n/*<fnd=fig/mar.bmp>\r\nTexto.\r\n/Fim :999\r\n\r\n@999\r\nFim.\r\n"
                     "/Voltar :0\r\n\r\n@FIM\r\n");
        QImage mar(8, 6, QImage::Format_RGB32);
        mar.fill(Qt::blue);
        ASSERT_TRUE(mar.save(autor.filePath(QStringLiteral("ilha/fig/mar.bmp")), "BMP"));
        Grava(autor.filePath(QStringLiteral("ilha/solto.bmp")), "nenhuma tag o nomeia");
    }
    QJsonObject Publica(const QStringList& acoes, const QString& senha = QStringLiteral("segredo"))
    {
        return RodaRoteiro(QStringList{livro, "--dirprog", autor.path(), "campo:Server=" + servidor.endereco(), "campo:Login=ana",
                                       "campo:Senha=" + senha} +
                           acoes);
    }
};

TEST_F(RoteiroPublica, PublicaApareceNoCatalogoBaixaIgualERetira)
{
    QJsonObject j = Publica({"catalogo", "publica:Contos"});
    EXPECT_EQ(j["erro"], QJsonValue());
    EXPECT_EQ(j["link"].toString(), "http://" + servidor.endereco() + "ler/livros/ilha/ilha");
    // The catalogue shown before is fetched again after the publishing.
    EXPECT_EQ(j["Indice2"].toArray().last().toObject()["texto"].toString(), QStringLiteral("ilha:livros/ilha/ilha"));

    // A reader downloads it with the program's own download: the files published, no other.
    j = RodaRoteiro({"-", "--dirprog", leitor.path(), "campo:Server=" + servidor.endereco(), "catalogo", "baixa:3"});
    EXPECT_EQ(j["erro"], QJsonValue());
    EXPECT_FALSE(j.contains("link")); // a script without the new actions prints what it always did
    auto publicados = Arquivos(autor.filePath(QStringLiteral("ilha")));
    publicados.erase(QStringLiteral("solto.bmp"));
    EXPECT_EQ(Arquivos(leitor.filePath(QStringLiteral("ilha"))), publicados);

    // The book downloaded is the open book: published again from the reader's copy, as it is.
    j = RodaRoteiro({"-", "--dirprog", leitor.path(), "campo:Server=" + servidor.endereco(), "campo:Login=ana",
                     "campo:Senha=segredo", "catalogo", "baixa:3", "publica:Contos"});
    EXPECT_EQ(j["erro"], QJsonValue());
    ASSERT_GE(servidor.pedidos.size(), 2);
    EXPECT_EQ(servidor.pedidos[servidor.pedidos.size() - 2].Linha(), "PUT /ler/_publicar/ilha?grupo=Contos HTTP/1.0");
    EXPECT_EQ(servidor.pedidos.last().Linha(), "GET /vorpek/avents.txt HTTP/1.0");       // the catalogue again
    EXPECT_EQ(Arquivos(raiz.filePath(QStringLiteral("vorpek/livros/ilha"))).size(), 3u); // with its ".inf"

    j = Publica({"retira"}, QStringLiteral("errada"));
    EXPECT_EQ(j["erro"].toString(), QStringLiteral("O servidor recusou o login e a senha: confira o login e a senha do club."));
    EXPECT_EQ(j["link"], QJsonValue());
    j = Publica({"catalogo", "retira"});
    EXPECT_EQ(j["erro"], QJsonValue());
    EXPECT_EQ(j["link"], QJsonValue());
    EXPECT_EQ(j["Indice2"].toArray().size(), 3);
    j = Publica({"retira"});
    EXPECT_EQ(j["erro"].toString(), QStringLiteral("Nenhum membro publicou o livro \"ilha\".")); // the server's words
}

TEST_F(RoteiroPublica, LivroComErroNaoViajaEOErroDizALinha)
{
    QFile::remove(autor.filePath(QStringLiteral("ilha/fig/mar.bmp")));
    const QJsonObject j = Publica({"publica"});
    EXPECT_EQ(j["link"], QJsonValue());
    EXPECT_EQ(j["erro"].toString(),
              "O livro tem erros: nada foi enviado.\n" + livro + ":3: erro: a figura \"fig/mar.bmp\" não está na pasta do livro");
    EXPECT_TRUE(servidor.pedidos.isEmpty());
}

} // namespace
