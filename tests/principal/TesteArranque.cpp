// Program start: Qt's own texts in Portuguese and the command line's --chat.
#include "chat/Protocolo.h"
#include "chat/SalaChat.h"
#include "principal/Arranque.h"
#include "principal/JanelaPrincipal.h"
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// The translator is removed after each test, so other tests see the texts they expect.
struct Traduzido : ::testing::Test {
    QTranslator* tradutor = InstalaTraducaoQt();
    ~Traduzido() override { delete tradutor; }
};

} // namespace

TEST_F(Traduzido, TextosDoQtSaemEmPortugues)
{
    // Stops the test at once when there is no translator, rather than reporting every case below
    // as still in English.
    ASSERT_NE(tradutor, nullptr) << "qtbase_pt_BR.qm (qt6-translations-l10n) não está instalado";
    const struct {
        const char* contexto;
        const char* ingles;
        QString portugues;
    } casos[] = {
        {"QWidgetTextControl", "&Undo", QStringLiteral("&Desfazer")},
        {"QWidgetTextControl", "Select All", QStringLiteral("Selecionar tudo")},
        {"QLineEdit", "&Paste", QStringLiteral("C&olar")},
        {"QFileDialog", "&Open", QStringLiteral("&Abrir")},
    };
    // Each case looks up Qt's English source text in its own context; the streamed English text
    // names the case that fails.
    for (const auto& c : casos)
        EXPECT_EQ(QCoreApplication::translate(c.contexto, c.ingles), c.portugues) << c.ingles;
    // The box's standard buttons get their words from the installed translation. The '&' mnemonic
    // markers are removed, so only the words are compared.
    QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
    EXPECT_EQ(botoes.button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Salvar"));
}

TEST(OpcoesPrograma, ChatHostEPorta)
{
    const struct {
        QStringList args;
        QString host;
        int porta; // 0: no --chat; -1: a bad command line
    } casos[] = {
        {{}, {}, 0},
        {{"--chat", "clube.exemplo"}, "clube.exemplo", PortaChat},
        {{"--chat", "127.0.0.1:2050"}, "127.0.0.1", 2050},
        {{"--chat=sala:1"}, "sala", 1},
        {{"--chat", "sala:0"}, {}, -1},
        {{"--chat", "sala:65536"}, {}, -1},
        {{"--chat", "sala:x"}, {}, -1},
        {{"--chat", ":2050"}, {}, -1},
        {{"--chat"}, {}, -1},
        {{"--outra"}, {}, -1},
        {{"livro.txt"}, {}, -1},
    };
    // The expected port encodes the outcome. Negative means an error and no chat, positive means a
    // chat with that host and port, and zero means neither. For example, "sala:0", "sala:65536"
    // and a missing host each give -1.
    for (const auto& c : casos) {
        // "quelar" stands as the program name in front of the arguments.
        const OpcoesPrograma o = LeOpcoesPrograma(QStringList{QStringLiteral("quelar")} + c.args);
        const QString nome = c.args.join(u' ');
        EXPECT_EQ(!o.erro.isEmpty(), c.porta < 0) << qPrintable(nome);
        EXPECT_EQ(o.chat.has_value(), c.porta > 0) << qPrintable(nome);
        // Host and port are read only when both sides agree that a chat exists, so a mismatch
        // fails above instead of reading an empty optional.
        if (o.chat && c.porta > 0) {
            EXPECT_EQ(o.chat->host, c.host);
            EXPECT_EQ(o.chat->porta, c.porta);
        }
    }
    EXPECT_TRUE(LeOpcoesPrograma({"quelar", "--help"}).ajuda);
    EXPECT_TRUE(LeOpcoesPrograma({"quelar", "--version"}).versao);
    EXPECT_TRUE(AjudaPrograma().contains(QStringLiteral("--chat <HOST[:PORTA]>")));
}

TEST(OpcoesPrograma, ChatDaLinhaDeComandoVaiParaASala)
{
    QTemporaryDir dir;
    JanelaPrincipal janela(dir.path() + u'/');
    // Without --chat the window's room keeps the default host and PortaChat. The second call then
    // changes that same room.
    AplicaOpcoes(LeOpcoesPrograma({"quelar"}), janela);
    EXPECT_EQ(janela.chat->Host, HostChatPadrao());
    EXPECT_EQ(janela.chat->Porta, PortaChat);
    AplicaOpcoes(LeOpcoesPrograma({"quelar", "--chat", "127.0.0.1:2050"}), janela);
    EXPECT_EQ(janela.chat->Host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(janela.chat->Porta, 2050);
}
