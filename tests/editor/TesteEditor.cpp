// The editor's rules: tag menu templates, colours as tag values, find next.
#include "AcessoDeTeste.h"
#include "editor/Editor.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include <QTextDocument>
#include <gtest/gtest.h>

TEST(Editor, MenuDeTagsTemVinteEDuasEntradasQueSaoTags)
{
    const auto& menu = MenuTags();
    ASSERT_EQ(menu.size(), 22u);
    EXPECT_EQ(menu[0].entrada, QStringLiteral("Tela de abertura"));
    EXPECT_EQ(menu[16].modelo, QStringLiteral("<frc+1>"));
    EXPECT_EQ(menu[21].entrada, QStringLiteral("Diminui sorte"));
    // Every template reads as the tag of its name: a three-letter name after "<".
    QTextDocument doc;
    TextoLivro texto(&doc);
    MundoGravador mundo;
    Jogo jogo(texto, mundo);
    for (const auto& e : menu) {
        AcessoDeTeste::estado(jogo).LinhaAtual = QStringLiteral("/*") + e.modelo;
        AcessoDeTeste::estado(jogo).PosLinha = 1;
        const std::optional<TagLida> t = jogo.ProximaTag();
        ASSERT_TRUE(t) << qPrintable(e.modelo);
        try {
            jogo.Executa(*t);
        } catch (const ErroRelatado&) {
            // "<sze=>" and "<ink=>" wait for a value: reading one reports the empty number
        }
        EXPECT_EQ(t->nome, e.modelo.mid(1, 3)) << qPrintable(e.modelo);
    }
}

TEST(Editor, CorParaTagEscreveAzulVerdeVermelho)
{
    const struct {
        QColor cor;
        const char* tag;
    } casos[] = {{Qt::red, "0000FF"},
                 {QColor(192, 192, 192), "C0C0C0"},
                 {Qt::white, "FFFFFF"},
                 {Qt::black, "000000"},
                 {QColor(0x12, 0x34, 0x56), "563412"}};
    for (const auto& c : casos)
        EXPECT_EQ(CorParaTag(c.cor), QLatin1String(c.tag));
}
