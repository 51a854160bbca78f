// The e-book index: outline depth, item kinds and the addresses they open.
#include "biblioteca/IndiceEbook.h"
#include <gtest/gtest.h>

// The depth of an outline line is its count of leading blanks, spaces and tabs alike: "
// Capitulo:0001.htm" is level 1, "\t\tSecao:0002.htm" level 2, "Fim" level 0, and the stored text
// drops those blanks.
TEST(IndiceEbook, ProfundidadePelosBrancosDoInicio)
{
    const Contorno c = LeContorno({"Livro", " Capitulo:0001.htm", "\t\tSecao:0002.htm", " Outro", "Fim"});
    ASSERT_FALSE(c.erro);
    ASSERT_EQ(c.itens.size(), 5u);
    EXPECT_EQ(c.itens[1].texto, QStringLiteral("Capitulo:0001.htm"));
    EXPECT_EQ(c.itens[2].nivel, 2);
    EXPECT_EQ(c.itens[4].nivel, 0);
}

// Going from level 0 straight to level 2 stops the read with the error flag set and the shared
// ErroContorno text filled; only "Livro" was kept, and "Depois" is not added.
TEST(IndiceEbook, SaltoDeDoisNiveisParaComErro)
{
    const Contorno c = LeContorno({"Livro", "  Fundo demais", "Depois"});
    EXPECT_TRUE(c.erro);
    ASSERT_EQ(c.itens.size(), 1u); // what was read before stays
    EXPECT_EQ(ErroContorno, QStringLiteral("File load error"));
}

// A "|" makes the item a server item whose target is the part after it, even when a ":" target
// comes first; a ":" alone makes it local, and neither makes it a title.
TEST(IndiceEbook, TipoAlvoEEndereco)
{
    EXPECT_EQ(TipoDoItem(QStringLiteral("Novidades|news.htm")), TipoItemEbook::Servidor);
    EXPECT_EQ(TipoDoItem(QStringLiteral("Ambos:a.htm|b.htm")), TipoItemEbook::Servidor);
    EXPECT_EQ(AlvoDoItem(QStringLiteral("Ambos:a.htm|b.htm")), QStringLiteral("b.htm"));
    EXPECT_EQ(TipoDoItem(QStringLiteral("Tags:0003.htm")), TipoItemEbook::Local);
    EXPECT_EQ(TipoDoItem(QStringLiteral("Capitulo")), TipoItemEbook::Titulo);
    // "x:" followed by 150 letters gives a target of 100 characters, so longer targets are cut to
    // that length.
    EXPECT_EQ(AlvoDoItem(QStringLiteral("x:") + QString(150, u'a')).size(), 100);
    // What the index shows: the words before the page.
    for (const auto& [texto, titulo] :
         {std::pair{"Novidades|news.htm", "Novidades"}, std::pair{"Ambos:a.htm|b.htm", "Ambos"},
          std::pair{"Referência rápida:0013.htm", "Referência rápida"}, std::pair{"Capitulo", "Capitulo"}})
        EXPECT_EQ(TituloDoItemEbook(QString::fromUtf8(texto)), QString::fromUtf8(titulo));

    EXPECT_EQ(EnderecoLocal(QStringLiteral("D:\\quelar\\"), QStringLiteral("0001.htm")),
              QStringLiteral("file:///D|\\quelar\\0001.htm"));
    EXPECT_EQ(EnderecoLocal(QStringLiteral("/opt/quelar/"), QStringLiteral("0001.htm")),
              QStringLiteral("file:///opt/quelar/0001.htm"));

    QString server = QStringLiteral("www.exemplo.com");
    // The server field is taken by reference: its missing "/" is appended to the caller's variable
    // before "vorpek/" and the page are added.
    EXPECT_EQ(EnderecoServidor(server, QStringLiteral("news.htm")), QStringLiteral("www.exemplo.com/vorpek/news.htm"));
    EXPECT_EQ(server, QStringLiteral("www.exemplo.com/")); // the field keeps the correction
}
