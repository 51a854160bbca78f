// Every network failure said: the catalogue, a book's download, the club's pictures and
// publishing, each against a closed port, a server that refuses (with and without its own
// Portuguese words), one that never answers and a proxy port with nothing behind it, end with
// the sentence in their status or title line and one message box.
#include "biblioteca/ServidorTeste.h"
#include "controles/Controles.h"
#include "editor/janelas/AbaEditor.h"
#include "fotos/janelas/AbaFotos.h"
#include "principal/AbaPrincipal.h"
#include "principal/JanelaDeTeste.h"
#include "principal/JanelaPrincipal.h"
#include "publicacao/EnvioLivro.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Answers every whole request (a book's package read to its end first) with the same bytes and
// closes; with none, takes the connection and never answers (a slow server).
class ServidorFixo : public QObject {
public:
    explicit ServidorFixo(QByteArray resposta) : resposta_(std::move(resposta))
    {
        servidor_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    QByteArray& recebido = recebidos_[s];
                    recebido += s->readAll();
                    if (resposta_.isEmpty() || !TiraPedido(recebido))
                        return;
                    s->write(resposta_);
                    s->disconnectFromHost();
                });
        });
    }
    QString endereco() const { return QStringLiteral("127.0.0.1:%1/").arg(servidor_.serverPort()); }

private:
    QByteArray resposta_;
    QTcpServer servidor_;
    QHash<QTcpSocket*, QByteArray> recebidos_;
};

QByteArray Resposta(const QByteArray& status, const QByteArray& corpo = {}, const QByteArray& tipo = {})
{
    return "HTTP/1.1 " + status + "\r\n" + (tipo.isEmpty() ? QByteArray() : "Content-Type: " + tipo + "\r\n") +
           "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo;
}
const QByteArray TextoPuro = "text/plain; charset=utf-8";

// The four things a person asks of the network, each with the line where it says how it went.
enum class Pedido { Catalogo, Livro, Clube, Publicar };

struct ErrosDeRede : ::testing::Test {
    QTemporaryDir prog, autor;
    std::unique_ptr<JanelaPrincipal> form;
    QStringList caixas, erros;

    void SetUp() override
    {
        EscreveLivroIlha(autor);
        if (HasFatalFailure())
            return;

        form = std::make_unique<JanelaPrincipal>(prog.path() + u'/');
        RespondeSemPerguntar(*form);
        form->relataErro = [this](const QString& t) { erros << t; };
        form->avisaFalha = [this](const QString& t) { caixas << t; };
        form->escolheLivro = [this] { return autor.filePath(QStringLiteral("ilha/ilha.txt")); };
        // A slow server is given up on soon; the program waits 30 s.
        for (CanalHttp* canal : {&form->biblioteca->CanalLivros, &form->biblioteca->CanalClube})
            canal->limites.semProgresso = std::chrono::milliseconds(100);
        form->envio->limites.semProgresso = std::chrono::milliseconds(100);
        form->show();
        form->Principal->Login->setText(QStringLiteral("ana"));
        form->Principal->Senha->setText(QStringLiteral("segredo"));
    }

    // Asks for `pedido` of the server at `servidor`; answers the line that says how it went.
    QString Pede(Pedido pedido, const QString& servidor)
    {
        caixas.clear();
        form->Principal->Server->setText(servidor);
        switch (pedido) {
        case Pedido::Catalogo:
            QTest::mousePress(form->Principal->btNorv, Qt::LeftButton, {}, QPoint(2, 2));
            EXPECT_TRUE(AteOFim(*form));
            return form->Principal->RotuloTitulo->text();
        case Pedido::Livro: {
            form->biblioteca->ItensCatalogo = {{QStringLiteral("Um:a/um"), 0}};
            form->Redesenha();
            QTreeWidget* arvore = form->Principal->ItensCatalogo;
            emit arvore->itemDoubleClicked(arvore->topLevelItem(0), 0);
            EXPECT_TRUE(AteOFim(*form));
            return form->Principal->RotuloTitulo->text();
        }
        case Pedido::Clube:
            QTest::mousePress(form->Fotos()->BotaoClube, Qt::LeftButton, {}, QPoint(2, 2));
            EXPECT_TRUE(AteOFim(*form));
            return form->Fotos()->StatusClube->text();
        case Pedido::Publicar:
            // The book again: a book download that failed put the template in its place.
            QTest::mousePress(form->Principal->btLoad, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::mouseClick(form->Editor()->btPublicar, Qt::LeftButton);
            EXPECT_TRUE(AteOFim(*form));
            return form->Editor()->ResumoProblemas->text();
        }
        return {};
    }
};

// What each line says before the reason.
QString Abertura(Pedido p)
{
    switch (p) {
    case Pedido::Catalogo: return QStringLiteral("Catálogo não baixado: ");
    case Pedido::Livro: return QStringLiteral("Livro não baixado: ");
    case Pedido::Clube: return QStringLiteral("Erro no acesso ao site NORV! ");
    case Pedido::Publicar: return {};
    }
    return {};
}

} // namespace

TEST_F(ErrosDeRede, CadaFalhaDizPorQueNaLinhaENumaCaixa)
{
    ServidorFixo proibido(Resposta("403 Forbidden"));
    ServidorFixo proibidoComPalavras(Resposta("403 Forbidden", "Login ou senha do club errados.", TextoPuro));
    ServidorFixo ausente(Resposta("404 Not Found", "<html>404</html>", "text/html"));
    ServidorFixo quebrado(Resposta("500 Internal Server Error", "<html>erro</html>", "text/html"));
    ServidorFixo quebradoComPalavras(Resposta("500 Internal Server Error", "O disco do servidor encheu.", TextoPuro));
    ServidorFixo mudo({});
    const QString fechado = QStringLiteral("127.0.0.1:%1/").arg(PortaFechada());
    const QString recusada = QStringLiteral("não há servidor neste endereço (conexão recusada): confira o campo Servidor.");
    const QString lento = QStringLiteral("o servidor não respondeu a tempo (o Quelar espera 100 ms): tente de novo mais tarde.");
    const struct {
        const char* caso;
        QString servidor;
        QString download; // the reason a download gives
        QString publicar; // the first line publishing shows
    } casos[] = {
        {"fechado", fechado, recusada, u'N' + recusada.mid(1)},
        {"403", proibido.endereco(), QStringLiteral("o servidor recusou o login (403): confira o login e a senha do club."),
         QStringLiteral("Este livro foi publicado por outro membro.")},
        {"403 com palavras", proibidoComPalavras.endereco(),
         QStringLiteral("o servidor recusou o login (403): confira o login e a senha do club. O servidor diz: Login ou "
                        "senha do club errados."),
         QStringLiteral("Login ou senha do club errados.")},
        {"404", ausente.endereco(), QStringLiteral("o arquivo não está no servidor (404): confira o endereço em Servidor."),
         QStringLiteral("Este livro não está publicado neste servidor.")},
        {"500", quebrado.endereco(), QStringLiteral("o servidor falhou (500): tente de novo mais tarde."),
         QStringLiteral("O servidor deu uma resposta inesperada (500).")},
        {"500 com palavras", quebradoComPalavras.endereco(),
         QStringLiteral("o servidor falhou (500): tente de novo mais tarde. O servidor diz: O disco do servidor encheu."),
         QStringLiteral("O servidor deu uma resposta inesperada (500).")},
        {"lento", mudo.endereco(), lento, u'O' + lento.mid(1)},
    };
    for (const auto& c : casos)
        for (Pedido p : {Pedido::Catalogo, Pedido::Livro, Pedido::Clube, Pedido::Publicar}) {
            const QString esperado = p == Pedido::Publicar ? c.publicar : Abertura(p) + c.download;
            const QString linha = Pede(p, c.servidor);
            EXPECT_EQ(linha.trimmed(), esperado) << c.caso << " " << int(p);
            ASSERT_EQ(caixas.size(), 1) << c.caso << " " << int(p);
            // The box says it all: publishing's box has the server's words below the first line.
            EXPECT_TRUE(caixas[0].startsWith(esperado)) << c.caso << " " << int(p) << ": " << caixas[0].toStdString();
        }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A proxy port where nothing listens is the proxy's fault, and its Porta is said to be the proxy's.
TEST_F(ErrosDeRede, PortaDoProxySemNadaDizQueEOProxy)
{
    ServidorFixo livros(Resposta("200 OK", "x"));
    form->Principal->Proxy->setText(QStringLiteral("127.0.0.1"));
    form->Principal->PrPort->setText(QString::number(PortaFechada()));
    const QString motivo = QStringLiteral("o proxy recusou a conexão: confira o proxy e a Porta, que é a do proxy.");
    for (Pedido p : {Pedido::Catalogo, Pedido::Livro, Pedido::Clube}) {
        EXPECT_EQ(Pede(p, livros.endereco()).trimmed(), Abertura(p) + motivo) << int(p);
        EXPECT_EQ(caixas, QStringList{Abertura(p) + motivo}) << int(p);
    }
    // Publishing goes through the proxy too: its message begins as a sentence of its own.
    EXPECT_EQ(Pede(Pedido::Publicar, livros.endereco()), u'O' + motivo.mid(1));
    EXPECT_EQ(caixas.size(), 1);
}

// A book that loads without one of its files says which, and why, once.
TEST_F(ErrosDeRede, ArquivoQueFaltaNoLivroDizQualEPorQue)
{
    ServidorTeste servidor;
    servidor.Responde("/vorpek/a/um.inf", ServidorTeste::Ok("um.txt\r\nfig.bmp\r\nsom.wav\r\n"));
    servidor.Responde("/vorpek/a/um.txt", ServidorTeste::Ok("@000\r\n@FIM\r\n"));
    servidor.Responde("/vorpek/a/som.wav", ServidorTeste::Ok("RIFF"));
    EXPECT_EQ(Pede(Pedido::Livro, servidor.endereco()).trimmed(),
              QStringLiteral("um: faltaram 1 arquivo(s) do livro; o primeiro, fig.bmp: o arquivo não está no servidor "
                             "(404): confira o endereço em Servidor."));
    EXPECT_EQ(caixas.size(), 1);
    EXPECT_EQ(form->biblioteca->CanalLivros.Legenda, QStringLiteral("Jogo carregado"));
}
