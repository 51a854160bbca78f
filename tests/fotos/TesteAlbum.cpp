// The photo album: slots, portraits copied from the sheet, saving "pers.bmp", reset and
// sheets loaded through the picture dialog.
#include "AcessoDeTeste.h"
#include "arte/Padroes.h"
#include "fotos/Fotos.h"
#include "fotos/JanelaFotos.h"
#include <QLabel>
#include <QSet>
#include <QToolButton>

namespace {

// A sheet whose every pixel differs from its neighbours.
QImage FolhaPadronizada(int largura, int altura)
{
    // Channels are 3x mod 256 and 5y mod 256, so neighbours always differ by 3 in red or 5 in
    // green. For example x = 85 gives 255 and x = 86 wraps to 2.
    QImage folha(largura, altura, QImage::Format_RGB32);
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x)
            folha.setPixel(x, y, qRgb(3 * x % 256, 5 * y % 256, 77));
    return folha;
}

} // namespace

// A press at x falls in the 37-wide slot that starts at 37 × (x / 37). For example 295 / 37 = 7,
// so the cell is 259, and the marker sits at cell + 32, y 95.
TEST_F(JanelaFotos, SlotSobOCliqueEMarcadorSobACelula)
{
    const struct {
        int x, celula;
    } casos[] = {{36, 0}, {37, 37}, {295, 259}};
    for (const auto& c : casos) {
        // The album press is checked to bring back the Default tab, even when the zoom tab was
        // showing before it.
        Pressiona(f->MatDadAt); // the album's press shows 'Default' again
        Pressiona(f->Galeria, QPoint(c.x, 10));
        EXPECT_EQ(f->CelulaAlbum, c.celula) << c.x;
        EXPECT_EQ(f->MarcaAlbum->pos(), QPoint(c.celula + 32, 95)) << c.x;
        EXPECT_EQ(f->AbasDado->currentWidget(), f->Default);
    }
}

TEST_F(JanelaFotos, FolhaPadraoTemVinteEQuatroRetratosCinzentos)
{
    // The sheet is 296 × 138, which is 8 columns of 37 by 3 rows of 46, giving 24 portraits.
    const QImage folha = FolhaPadrao();
    EXPECT_EQ(folha.size(), QSize(296, 138));
    EXPECT_LE(folha.colorCount(), 16);
    EXPECT_TRUE(folha.allGray());
    QSet<QByteArray> celulas;
    for (int i = 0; i < 24; ++i) {
        const QImage c = folha.copy(37 * (i % 8), 46 * (i / 8), 37, 46).convertToFormat(QImage::Format_RGB32);
        // Each cell's raw bytes are its key in the set, so a count of 24 means no two cells are
        // equal.
        celulas.insert(QByteArray(reinterpret_cast<const char*>(c.constBits()), c.sizeInBytes()));
    }
    EXPECT_EQ(celulas.size(), 24);

    // (40, 50) is the second portrait of the second row.
    Pressiona(f->Galeria, QPoint(80, 5));
    Pressiona(f->FolhaFotos, QPoint(40, 50));
    EXPECT_EQ(jogo->galeria().copy(74, 0, 37, 46), folha.copy(37, 46, 37, 46).convertToFormat(QImage::Format_RGB32));
}

TEST_F(JanelaFotos, CopiaCelulaDaFolhaAteAlemDaBorda)
{
    // 80 x 60: the cell at (37, 46) has only 14 of its 46 rows on the sheet.
    const QImage folha = FolhaPadronizada(80, 60);
    folha.save(Caminho(QStringLiteral("folha.bmp")), "BMP");
    escolhido = Caminho(QStringLiteral("folha.bmp"));
    Pressiona(f->BotaoFolha);
    // Loading a sheet does not enable saving. Copying a portrait into the album does.
    EXPECT_FALSE(f->GravaAlbum->isEnabled());
    Pressiona(f->Galeria, QPoint(80, 5));
    Pressiona(f->FolhaFotos, QPoint(40, 50));
    EXPECT_TRUE(f->GravaAlbum->isEnabled());
    for (int y = 0; y < 46; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(jogo->galeria().pixel(74 + x, y), y < 14 ? folha.pixel(37 + x, 46 + y) : qRgb(0, 0, 0)) << x << "," << y;
    // The first two slots, x 0 to 73, keep the default album's portraits.
    EXPECT_EQ(jogo->galeria().copy(0, 0, 74, 46), AlbumPadrao().copy(0, 0, 74, 46));

    // The game shows the new portrait at once.
    AcessoDeTeste::estado(*jogo).PersAtual = 3;
    jogo->MostraPers();
    EXPECT_EQ(jogo->foto(), jogo->galeria().copy(74, 0, 37, 46));
}

TEST_F(JanelaFotos, GravaPersBmpDe24BitsEDesabilitaOBotao)
{
    // A press on the sheet copies a portrait into the selected slot, which enables saving.
    Pressiona(f->FolhaFotos, QPoint(5, 5));
    f->GravaAlbum->click();
    EXPECT_FALSE(f->GravaAlbum->isEnabled());
    const QString caminho = Caminho(QStringLiteral("pers.bmp"));
    EXPECT_EQ(BitsPorPixel(caminho), 24);
    // The saved file, read back at 32 bits, matches the album pixel for pixel.
    EXPECT_EQ(QImage(caminho).convertToFormat(QImage::Format_RGB32), jogo->galeria());
    EXPECT_TRUE(erros.isEmpty());

    // A folder that does not exist: the error report, and the button stays enabled.
    Pressiona(f->FolhaFotos, QPoint(5, 5));
    // With the game folder moved to a path that does not exist, saving fails with one reported
    // error that names the full path, and the button stays on for another try.
    jogo->MudaDirJogo(QStringLiteral("/nao/existe/"));
    f->GravaAlbum->click();
    EXPECT_EQ(erros, QStringList{QStringLiteral("Cannot create file /nao/existe/pers.bmp")});
    EXPECT_TRUE(f->GravaAlbum->isEnabled());
}

TEST_F(JanelaFotos, OoopsVoltaAoAlbumPadraoSemHabilitarGravar)
{
    // Before any copy, undoing leaves saving off.
    Pressiona(f->BotaoDesfazAlbum);
    EXPECT_FALSE(f->GravaAlbum->isEnabled());
    Pressiona(f->FolhaFotos, QPoint(5, 5));
    EXPECT_NE(jogo->galeria(), AlbumPadrao());
    Pressiona(f->BotaoDesfazAlbum);
    // After a copy, undo restores the default album, but saving stays on because the copy turned
    // it on.
    EXPECT_EQ(jogo->galeria(), AlbumPadrao());
    EXPECT_TRUE(f->GravaAlbum->isEnabled()); // from the copy
}

TEST_F(JanelaFotos, CarregaFolhaPelosTestesDoNome)
{
    const QImage bmp = FolhaPadronizada(120, 90);
    QImage jpeg(60, 50, QImage::Format_RGB32);
    jpeg.fill(QColor(200, 40, 40));
    const struct {
        const char* nome;
        const QImage& conteudo;
        const char* formato;
        bool carrega;
    } casos[] = {
        {"a.bmp", bmp, "BMP", true},    {"b.dib", bmp, "BMP", true},
        {"c.jpg", jpeg, "JPG", true},   {"d.JPG", jpeg, "JPG", false}, // the tests are case-sensitive
        {"e.jpeg", jpeg, "JPG", false},
    };
    for (const auto& c : casos) {
        // The default sheet is put back each round, so a refused file is seen as leaving the size
        // at 296 × 138.
        jogo->MudaFolha(FolhaPadrao());
        const QString nome = QString::fromLatin1(c.nome);
        // Quality 100 keeps the JPEG as close to its fill as the format allows. BMP ignores the
        // quality.
        ASSERT_TRUE(c.conteudo.save(Caminho(nome), c.formato, 100));
        escolhido = Caminho(nome);
        titulos.clear();
        Pressiona(f->BotaoFolha);
        EXPECT_EQ(titulos, QStringList{QStringLiteral("Arquivo de fotos")});
        EXPECT_EQ(f->AbasDado->currentWidget(), f->Default);
        EXPECT_EQ(jogo->folha().size(), c.carrega ? c.conteudo.size() : QSize(296, 138)) << c.nome;
        // Every loaded sheet, BMP or JPEG, is kept as 32-bit RGB.
        EXPECT_EQ(jogo->folha().format(), QImage::Format_RGB32) << c.nome;
        EXPECT_EQ(f->FolhaFotos->size(), jogo->folha().size()) << c.nome;
        // Only BMP is compared pixel for pixel, because JPEG is lossy.
        if (c.carrega && QByteArray(c.formato) == "BMP") {
            EXPECT_EQ(jogo->folha(), bmp) << c.nome;
        }
    }
    // The JPEG's colour survives the decoder, within its loss.
    escolhido = Caminho(QStringLiteral("c.jpg"));
    // (30, 25) lies inside the 60 × 50 fill. A tolerance of 4 per channel allows for the JPEG
    // loss.
    Pressiona(f->BotaoFolha);
    const QColor cor = jogo->folha().pixelColor(30, 25);
    EXPECT_NEAR(cor.red(), 200, 4);
    EXPECT_NEAR(cor.green(), 40, 4);
    EXPECT_TRUE(erros.isEmpty());

    // An empty answer from the picture dialog leaves the sheet from c.jpg, 60 × 50.
    escolhido.clear(); // cancelled
    Pressiona(f->BotaoFolha);
    EXPECT_EQ(jogo->folha().size(), QSize(60, 50));
}

TEST_F(JanelaFotos, ArquivoIlegivelRelatadoSemMudarFolhaNemAlbum)
{
    Escreve(QStringLiteral("ruim.bmp"), "BMnada disso");
    Escreve(QStringLiteral("ruim.jpg"), "\xFF\xD8 nao e JPEG");
    // Two files that cannot be decoded and one that does not exist each give exactly one error and
    // leave the sheet and album as they were.
    for (const QString& nome : {QStringLiteral("ruim.bmp"), QStringLiteral("ruim.jpg"), QStringLiteral("falta.jpg")}) {
        erros.clear();
        const QImage folha = jogo->folha(), album = jogo->galeria();
        escolhido = Caminho(nome);
        Pressiona(f->BotaoFolha);
        EXPECT_EQ(erros.size(), 1) << nome.toStdString();
        EXPECT_EQ(jogo->folha(), folha);
        EXPECT_EQ(jogo->galeria(), album);
    }
}

TEST(FiltroDeFiguras, FicaNaFormaDoQt)
{
    EXPECT_EQ(FiltroQt(FiltroFiguras),
              QStringLiteral("Todos (dib, jpg, jpeg, bmp) (*.dib *.jpg *.jpeg *.bmp);;"
                             "Device Independent Bitmap (*.dib) (*.dib);;JPEG Image File (*.jpg) (*.jpg);;"
                             "JPEG Image File (*.jpeg) (*.jpeg);;Bitmaps (*.bmp) (*.bmp)"));
}
