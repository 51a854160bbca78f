// The play tool drives the library headless against a loopback server: catalogue, a book,
// the info page, the stop button and the club, read back from its JSON.
#include "biblioteca/RoteiroComServidor.h"
#include "biblioteca/ServidorTeste.h"
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>

// One run of the play tool executes the commands in the given order, and its final state comes
// back as a JSON object.
TEST(RoteiroBiblioteca, CatalogoLivroInformacoesEClub)
{
    QTemporaryDir dir;
    ServidorTeste s;
    const auto serve = [&s](const QByteArray& caminho, const QByteArray& corpo) {
        s.Responde("/" + caminho, ServidorTeste::Ok(corpo));
    };
    // The only book, "Um:a/um", leads to vorpek/a/um.inf, which lists the text and a subfolder
    // image to fetch next.
    serve("vorpek/avents.txt", "Livros\r\n Um:a/um\r\n");
    serve("vorpek/a/um.inf", "um.txt\r\nfig/x.bmp\r\n");
    serve("vorpek/a/um.txt", "@000\r\nOi\r\n@FIM\r\n");
    serve("vorpek/a/fig/x.bmp", "BM");
    serve("editor/fotos.txt", "Folhas\r\nA:a.bmp\r\n");
    // A 37×46 BMP made here, so the sheet size the tool reports can be checked against it.
    QImage folha(37, 46, QImage::Format_RGB32);
    folha.fill(Qt::green);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    folha.save(&buffer, "BMP");
    serve("club/editor/a.bmp", bmp);

    const QString dirProg = dir.path() + u'/';
    // Server goes in without its final "/", and the JSON's Server shows it with the "/" back.
    const QJsonObject j = RodaRoteiro({"-", "--dirprog", dir.path(), "campo:Server=" + s.endereco().chopped(1), "catalogo",
                                       "item:0", "baixa:1", "info", "parar", "club", "campo:Login=ana", "campo:Senha=x",
                                       "foto:1"});
    EXPECT_EQ(j["Server"].toString(), s.endereco());
    EXPECT_EQ(j["Indice2"].toArray(),
              (QJsonArray{QJsonObject{{"texto", "Livros"}, {"nivel", 0}}, QJsonObject{{"texto", "Um:a/um"}, {"nivel", 1}}}));
    EXPECT_EQ(j["btInfo"].toObject(), (QJsonObject{{"visivel", true}}));
    // The info address is the book's target plus ".htm", below "vorpek/".
    EXPECT_EQ(j["Web3"].toObject(), (QJsonObject{{"top", 134}, {"endereco", s.endereco() + "vorpek/a/um.htm"}}));
    EXPECT_EQ(j["DirJogo"].toString(), dirProg + "um/");
    EXPECT_EQ(j["Texto"].toObject(), (QJsonObject{{"linhas", 3}, {"primeira", "@000"}}));
    EXPECT_EQ(j["LabTit"]["texto"].toString(), QStringLiteral("um "));
    // After "parar", the book channel reads as aborted, yet DirJogo and Texto show that the book
    // had loaded.
    EXPECT_EQ(j["Stk2"].toString(), QStringLiteral("Operação abortada!"));
    EXPECT_EQ(j["G2"].toObject(), (QJsonObject{{"minimo", 0}, {"maximo", 1}, {"posicao", 0}}));
    EXPECT_EQ(j["Shp2"].toString(), QStringLiteral("000080"));
    EXPECT_EQ(j["BaixandoJogo"].toBool(), false);
    EXPECT_EQ(j["ListaFotos"].toArray(), (QJsonArray{"Folhas", "A:a.bmp"}));
    EXPECT_EQ(j["Stk3"].toString(), QString());
    // The club progress range runs to the sheet's byte count.
    EXPECT_EQ(j["G3"].toObject(), (QJsonObject{{"minimo", 0}, {"maximo", bmp.size()}, {"posicao", 0}}));
    EXPECT_EQ(j["Image8"].toObject(), (QJsonObject{{"largura", 37}, {"altura", 46}}));
    const QJsonArray baixas = j["baixas"].toArray();
    // Six downloads, in order: catalogue, .inf, text, image, club list and sheet. The sheet is on
    // channel 3, the first on channel 2.
    ASSERT_EQ(baixas.size(), 6);
    EXPECT_EQ(
        baixas[0].toObject(),
        (QJsonObject{
            {"canal", 2}, {"url", s.endereco() + "vorpek/avents.txt"}, {"arquivo", dirProg + "avents.txt"}, {"estado", "Ok!"}}));
    EXPECT_EQ(baixas[3]["arquivo"].toString(), dirProg + "um/fig/x.bmp");
    EXPECT_EQ(baixas[5]["canal"].toInt(), 3);
    EXPECT_EQ(baixas[5]["url"].toString(), s.endereco() + "club/editor/a.bmp");
    // The JSON reports no error.
    EXPECT_TRUE(j["erro"].isNull());
}
