// Publishing through the window: the loaded book published from the editor page with the main
// page's server and the club's login, the catalogue on show fetched again at once; and the
// question before the password goes in clear to another machine, whose "no" sends nothing and
// is kept in the settings file.
#include "arquivos/Configuracao.h"
#include "biblioteca/ServidorTeste.h"
#include "chat/SalaChat.h"
#include "controles/Controles.h"
#include "editor/janelas/AbaEditor.h"
#include "motor/Erro.h"
#include "principal/AbaPrincipal.h"
#include "principal/JanelaDeTeste.h"
#include "principal/JanelaPrincipal.h"
#include "publicacao/ServidorPublicar.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct JanelaPublica : ::testing::Test {
    QTemporaryDir prog, autor, raiz;
    ServidorPublicar servidor;
    std::unique_ptr<JanelaPrincipal> form;
    QStringList perguntas, caixas;

    void SetUp() override
    {
        QFile catalogo(raiz.filePath(QStringLiteral("vorpek/avents.txt")));
        QDir().mkpath(raiz.filePath(QStringLiteral("vorpek")));
        ASSERT_TRUE(catalogo.open(QIODevice::WriteOnly));
        catalogo.write("Biblioteca\r\n Contos\r\n  Um:a/um\r\n");
        catalogo.close();
        servidor.responde = [this](const ServidorPublicar::Pedido& p) {
            return ServidorPublicar::Biblioteca(raiz.path(), QStringLiteral("http://") + servidor.endereco(), p);
        };
        EscreveLivroIlha(autor);
        if (HasFatalFailure())
            return;

        form = std::make_unique<JanelaPrincipal>(prog.path() + u'/');
        RespondeSemPerguntar(*form);
        form->relataErro = [](const QString& t) { ADD_FAILURE() << t.toStdString(); };
        form->avisaFalha = [this](const QString& t) { caixas << t; };
        form->perguntaSenha = [this](const QString& servidor) {
            perguntas << servidor;
            return false;
        };
        form->chat->Host = QStringLiteral("127.0.0.1");
        form->chat->Porta = PortaFechada();
        form->escolheLivro = [this] { return autor.filePath(QStringLiteral("ilha/ilha.txt")); };
        form->show();
        QTest::mousePress(form->Principal->btLoad, Qt::LeftButton, {}, QPoint(2, 2));
        form->Principal->Login->setText(QStringLiteral("ana"));
        form->Principal->Senha->setText(QStringLiteral("segredo"));
    }
};

} // namespace

TEST_F(JanelaPublica, PublicarDoEditorMostraOLinkEOCatalogoNovo)
{
    form->Principal->Server->setText(servidor.endereco());
    QTest::mousePress(form->Principal->btNorv, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(AteOFim(*form));
    ASSERT_EQ(form->biblioteca->ItensCatalogo.size(), 3u);
    QTest::mousePress(form->btEdic, Qt::LeftButton, {}, QPoint(2, 2));
    AbaEditor* ed = form->Editor();
    QTest::mouseClick(ed->btPublicar, Qt::LeftButton);
    ASSERT_TRUE(AteOFim(*form));
    EXPECT_EQ(ed->ResumoProblemas->text(), QStringLiteral("Publicado: o link do leitor"));
    EXPECT_EQ(ed->LinkPublicado->text(), QStringLiteral("http://%1ler/livros/ilha/ilha").arg(servidor.endereco()));
    ASSERT_EQ(form->biblioteca->ItensCatalogo.size(), 5u); // "Novos livros" and the book
    EXPECT_EQ(form->biblioteca->ItensCatalogo.back().texto, QStringLiteral("ilha:livros/ilha/ilha"));
    EXPECT_TRUE(perguntas.isEmpty()); // the loopback is this machine
    EXPECT_TRUE(caixas.isEmpty());    // nothing failed

    QTest::mouseClick(ed->btRetirar, Qt::LeftButton);
    ASSERT_TRUE(AteOFim(*form));
    EXPECT_EQ(ed->ResumoProblemas->text(), QStringLiteral("Livro retirado do servidor."));
    ASSERT_EQ(form->biblioteca->ItensCatalogo.size(), 3u); // the group publishing made went with it
    EXPECT_NE(form->biblioteca->ItensCatalogo.back().texto, QStringLiteral("Novos livros"));
}

// A failure in a step of publishing, or in what follows it, is the window's to report as any
// handler's: the question that fails before the request, and the catalogue fetched again after
// the answer. The page is ready for the next one.
TEST_F(JanelaPublica, FalhaNumPassoDaPublicacaoEDitaPelaJanela)
{
    QStringList erros;
    form->relataErro = [&erros](const QString& t) { erros << t; };
    form->Principal->Server->setText(servidor.endereco());
    QTest::mousePress(form->Principal->btNorv, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(AteOFim(*form));
    QTest::mousePress(form->btEdic, Qt::LeftButton, {}, QPoint(2, 2));
    AbaEditor* ed = form->Editor();
    const qsizetype pedidos = servidor.pedidos.size();
    const QString ilegivel = QStringLiteral("Não foi possível ler a capa: confira o arquivo.");
    form->perguntaPublicacao = [&](const DadosPublicacao&, const QStringList&) -> std::optional<DadosPublicacao> {
        throw ErroRelatado(ilegivel);
    };
    QTest::mouseClick(ed->btPublicar, Qt::LeftButton);
    ASSERT_TRUE(AteOFim(*form));
    EXPECT_EQ(erros, QStringList{ilegivel});
    EXPECT_EQ(servidor.pedidos.size(), pedidos); // nothing was sent
    EXPECT_TRUE(ed->btPublicar->isEnabled());

    RespondeSemPerguntar(*form);
    servidor.responde = [this](const ServidorPublicar::Pedido& p) {
        if (p.Linha().startsWith("GET /vorpek/avents.txt"))
            return ServidorPublicar::Com("200 OK", "Livros\r\n Um:a/um\r\n   Fundo:a/b\r\n"); // a bad indentation
        return ServidorPublicar::Biblioteca(raiz.path(), QStringLiteral("http://") + servidor.endereco(), p);
    };
    QTest::mouseClick(ed->btPublicar, Qt::LeftButton);
    ASSERT_TRUE(AteOFim(*form));
    EXPECT_EQ(ed->ResumoProblemas->text(), QStringLiteral("Publicado: o link do leitor"));
    EXPECT_EQ(erros, (QStringList{ilegivel, QStringLiteral("File load error")}));
    EXPECT_TRUE(ed->btPublicar->isEnabled());
}

TEST_F(JanelaPublica, SenhaEmClaroParaOutraMaquinaPerguntaUmaVezEONaoFicaGravado)
{
    // Another machine's name, reached through a proxy at the loopback.
    form->Principal->Server->setText(QStringLiteral("livros.exemplo/"));
    form->Principal->Proxy->setText(QStringLiteral("127.0.0.1:%1").arg(servidor.porta()));
    QTest::mousePress(form->btEdic, Qt::LeftButton, {}, QPoint(2, 2));
    AbaEditor* ed = form->Editor();
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(ed->btPublicar, Qt::LeftButton);
        ASSERT_TRUE(AteOFim(*form));
        ASSERT_TRUE(AteOFim(*form));
        EXPECT_TRUE(ed->ResumoProblemas->text().startsWith(QStringLiteral("Nada foi enviado: a senha do club")));
    }
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("livros.exemplo:80")});
    EXPECT_EQ(caixas.size(), 2); // each click said so in a box too
    EXPECT_TRUE(servidor.pedidos.isEmpty());
    form.reset(); // the window writes its settings as it closes
    QFile ini(prog.filePath(QStringLiteral("vorpek.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().endsWith("\r\n-livros.exemplo:80\r\n"));
}
