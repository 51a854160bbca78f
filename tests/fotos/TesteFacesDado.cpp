// The dice-face editor: selecting a face, painting and picking in the zoom, the whole-face
// operations, the grid, the pointer, "Default", "Load dado" and saving a strip.
#include "AcessoDeTeste.h"
#include "arte/ArteFotos.h"
#include "arte/Padroes.h"
#include "arte/Pele.h"
#include "editor/janelas/AbaEditor.h"
#include "fotos/Faces.h"
#include "fotos/JanelaFotos.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <functional>

namespace {

// A strip whose pixels all differ, so cell 3 differs from face 0 too.
QImage FaixaPadronizada()
{
    // 192 × 35 holds four 48-wide cells. Red is x, up to 191, and green is 7y, up to 238, so no
    // value wraps and every pixel is distinct.
    QImage fita(192, 35, QImage::Format_RGB32);
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 192; ++x)
            fita.setPixel(x, y, qRgb(x, 7 * y, 40));
    return fita;
}

// The zoom's background colour, which is what shows in the grid lines.
const QColor FundoZoom(148, 162, 181);

// The zoom draws each strip pixel as a 6 × 6 block. Sampling at 6c + 2, 6r + 2 reads inside the
// block for column c and row r.
QRgb NoZoom(AbaFotos* f, int c, int r)
{
    return f->ZoomFace->grab().toImage().pixel(6 * c + 2, 6 * r + 2);
}

} // namespace

TEST_F(JanelaFotos, SelecionarFaceMoveOMarcadorEMostraOZoom)
{
    // Only the attack strip is replaced. The defence case reads the game's own defence strip.
    jogo->MudaMatDadAt(FaixaPadronizada());
    const struct {
        ImagemFotos* AbaFotos::*fita;
        int x, face;
        bool ataque;
    } casos[] = {
        {&AbaFotos::MatDadAt, 150, 0, true}, // the fourth cell selects face 0
        {&AbaFotos::MatDadDf, 100, 2, false},
        {&AbaFotos::MatDadAt, 50, 1, true},
    };
    // The cell is x / 48: 150 gives cell 3, which maps to face 0; 100 gives face 2; 50 gives face
    // 1.
    for (const auto& c : casos) {
        // Pressing the album first shows that selecting a face switches back to the zoom.
        Pressiona(f->Galeria);
        Pressiona(f->*c.fita, QPoint(c.x, 20));
        EXPECT_TRUE(MostraZoom());
        EXPECT_EQ(f->FaceSel, c.face);
        EXPECT_EQ(f->FitaSel, c.ataque ? Fita::Ataque : Fita::Defesa);
        // The marker moves 48 pixels per face from x 588. Its picture shows which strip is
        // selected.
        EXPECT_EQ(f->MarcaFace->pos(), QPoint(48 * c.face + 588, 77));
        EXPECT_EQ(f->MarcaFace->pixmap().toImage(), (c.ataque ? StCima() : StBaixo()).convertToFormat(QImage::Format_RGB32));
        const QImage& fita = c.ataque ? jogo->matDadAt() : jogo->matDadDf();
        // Two corners and a middle pixel show that the zoom holds the whole 48 × 35 face.
        for (QPoint p : {QPoint(0, 0), QPoint(47, 34), QPoint(20, 17)})
            EXPECT_EQ(NoZoom(f, p.x(), p.y()), fita.pixel(48 * c.face + p.x(), p.y()));
    }
    // Selecting faces alone never enables saving.
    EXPECT_FALSE(f->GravaDado->isEnabled());
}

TEST_F(JanelaFotos, PintarNaFace0PintaACelula3EShiftPegaATinta)
{
    // A press on the palette takes the ink from the palette picture at the same point.
    Pressiona(f->PaletaZoom, QPoint(10, 20));
    const QColor tinta = PaletaEspectro().pixelColor(10, 20);
    EXPECT_EQ(f->Tinta, tinta);
    EXPECT_EQ(f->AmostraTinta->grab().toImage().pixelColor(20, 6), tinta);

    jogo->MudaMatDadDf(FaixaPadronizada());
    Pressiona(f->MatDadDf, QPoint(5, 5));
    // (33, 27) divided by 6 is column 5 and row 4. Painting face 0 paints the same pixel of cell
    // 3, 144 pixels to the right.
    Pressiona(f->ZoomFace, QPoint(6 * 5 + 3, 6 * 4 + 3));
    EXPECT_TRUE(f->GravaDado->isEnabled());
    EXPECT_EQ(jogo->matDadDf().pixelColor(5, 4), tinta);
    EXPECT_EQ(jogo->matDadDf().pixelColor(144 + 5, 4), tinta);
    // The zoom is redrawn at once, and (35, 29) lies inside the painted block.
    EXPECT_EQ(f->ZoomFace->grab().toImage().pixelColor(6 * 5 + 5, 6 * 4 + 5), tinta);

    // Face 1: cell 3 is left alone.
    Pressiona(f->MatDadDf, QPoint(60, 5));
    // (36, 36) is column 6 and row 6 of face 1, strip x 48 + 6 = 54.
    Pressiona(f->ZoomFace, QPoint(6 * 6, 6 * 6));
    EXPECT_EQ(jogo->matDadDf().pixelColor(48 + 6, 6), tinta);
    EXPECT_EQ(jogo->matDadDf().pixel(144 + 6, 6), FaixaPadronizada().pixel(144 + 6, 6));

    // The game's next roll shows the edit without saving.
    AcessoDeTeste::estado(*jogo).FaceDf = 1;
    jogo->MostraDados();
    EXPECT_EQ(jogo->dadoDf().pixelColor(6, 6), tinta);

    // With Shift the press picks the ink and changes nothing else.
    f->GravaDado->setEnabled(false);
    const QImage antes = jogo->matDadDf();
    // (60, 66) divided by 6 is column 10 and row 11 of face 1.
    Pressiona(f->ZoomFace, QPoint(6 * 10, 6 * 11), Qt::ShiftModifier);
    EXPECT_EQ(f->Tinta, QColor(jogo->matDadDf().pixel(48 + 10, 11)));
    EXPECT_EQ(jogo->matDadDf(), antes);
    EXPECT_FALSE(f->GravaDado->isEnabled());
}

TEST_F(JanelaFotos, OperacoesDeFaceNaFace0ENaFace1)
{
    using Regra = std::function<QRgb(const QImage& antes, int c, int r, QRgb tinta)>;
    const struct {
        const char* nome;
        BotaoImagem* AbaFotos::*botao;
        bool shift;
        Regra regra;
    } casos[] = {
        {"cls", &AbaFotos::BotaoLimpaFace, false, [](const QImage&, int, int, QRgb t) { return t; }},
        {"neg", &AbaFotos::BotaoNegativo, false, [](const QImage& a, int c, int r, QRgb) { return a.pixel(c, r) ^ 0x00FFFFFFu; }},
        {"esquerda", &AbaFotos::BotaoDesloca, false,
         [](const QImage& a, int c, int r, QRgb t) { return c < 47 ? a.pixel(c + 1, r) : t; }},
        {"direita", &AbaFotos::BotaoDesloca, true,
         [](const QImage& a, int c, int r, QRgb t) { return c > 0 ? a.pixel(c - 1, r) : t; }},
        {"baixo", &AbaFotos::BotaoDeslocaVertical, false,
         [](const QImage& a, int c, int r, QRgb t) { return r > 0 ? a.pixel(c, r - 1) : t; }},
        {"cima", &AbaFotos::BotaoDeslocaVertical, true,
         [](const QImage& a, int c, int r, QRgb t) { return r < 34 ? a.pixel(c, r + 1) : t; }},
        {"espelho", &AbaFotos::BotaoEspelha, false, [](const QImage& a, int c, int r, QRgb) { return a.pixel(47 - c, r); }},
        {"espelho vertical", &AbaFotos::BotaoEspelha, true,
         [](const QImage& a, int c, int r, QRgb) { return a.pixel(c, 34 - r); }},
    };
    // The ink comes from the palette, so it is the same for every case.
    Pressiona(f->PaletaZoom, QPoint(30, 5));
    const QRgb tinta = f->Tinta.rgb();
    const QImage original = FaixaPadronizada();
    for (const auto& caso : casos)
        for (int face : {0, 1}) {
            SCOPED_TRACE(std::string(caso.nome) + " face " + std::to_string(face));
            jogo->MudaMatDadAt(original);
            // x = 48 × face + 3 lies in the face's own cell, which selects that face.
            Pressiona(f->MatDadAt, QPoint(48 * face + 3, 3));
            // Saving is turned off first, so each operation is seen to turn it back on.
            f->GravaDado->setEnabled(false);
            Pressiona(f->*caso.botao, QPoint(2, 2), caso.shift ? Qt::ShiftModifier : Qt::NoModifier);
            EXPECT_TRUE(f->GravaDado->isEnabled());
            const QImage antes = original.copy(48 * face, 0, 48, 35);
            const QImage celula3 = original.copy(144, 0, 48, 35);
            for (int r = 0; r < 35; ++r)
                for (int c = 0; c < 48; ++c) {
                    const QRgb nova = caso.regra(antes, c, r, tinta);
                    ASSERT_EQ(jogo->matDadAt().pixel(48 * face + c, r), nova) << c << "," << r;
                    // Cell 3 follows face 0; the negative inverts cell 3's own pixels.
                    const QRgb esperada3 = face == 1                                ? celula3.pixel(c, r)
                                           : caso.botao == &AbaFotos::BotaoNegativo ? caso.regra(celula3, c, r, tinta)
                                                                                    : nova;
                    ASSERT_EQ(jogo->matDadAt().pixel(144 + c, r), esperada3) << c << "," << r;
                }
            EXPECT_EQ(jogo->matDadAt().copy(96, 0, 48, 35), original.copy(96, 0, 48, 35)); // face 2 is never the target
            // The zoom shows the edited face straight away.
            EXPECT_EQ(NoZoom(f, 0, 0), jogo->matDadAt().pixel(48 * face, 0));
        }
}

TEST_F(JanelaFotos, DeslocarDuasVezesParaCadaLadoPerdeDuasColunas)
{
    jogo->MudaMatDadDf(FaixaPadronizada());
    // x 60 selects face 1 of the defence strip, and the ink comes from palette point (48, 38).
    Pressiona(f->PaletaZoom, QPoint(48, 38));
    Pressiona(f->MatDadDf, QPoint(60, 3));
    for (Qt::KeyboardModifiers teclas : {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ShiftModifier})
        Pressiona(f->BotaoDesloca, QPoint(2, 2), teclas);
    // Two left shifts drop columns 0 and 1 and put ink in 46 and 47. Two right shifts move columns
    // 2 to 47 back to their places and fill columns 0 and 1 with ink.
    for (int r = 0; r < 35; ++r)
        for (int c = 0; c < 48; ++c)
            ASSERT_EQ(jogo->matDadDf().pixel(48 + c, r), c < 2 ? f->Tinta.rgb() : FaixaPadronizada().pixel(48 + c, r));
}

TEST_F(JanelaFotos, OopsVoltaAFaceComoEstavaAoSerSelecionada)
{
    // Before any selection there is nothing to restore.
    const QImage inicial = jogo->matDadDf();
    // With no face selected yet, undo changes nothing.
    Pressiona(f->BotaoDesfazFace);
    EXPECT_EQ(jogo->matDadDf(), inicial);

    jogo->MudaMatDadAt(FaixaPadronizada());
    // x 100 selects face 2. The press at (7, 7) paints its column 1, row 1 before the negative and
    // the mirror are applied.
    Pressiona(f->MatDadAt, QPoint(100, 3));
    Pressiona(f->ZoomFace, QPoint(7, 7));
    Pressiona(f->BotaoNegativo);
    Pressiona(f->BotaoEspelha);
    EXPECT_NE(jogo->matDadAt(), FaixaPadronizada());
    // Undo goes back to the face as it was when selected, so a second undo gives the same result.
    for (int vez = 0; vez < 2; ++vez) {
        Pressiona(f->BotaoDesfazFace);
        EXPECT_EQ(jogo->matDadAt(), FaixaPadronizada());
        EXPECT_EQ(NoZoom(f, 1, 1), FaixaPadronizada().pixel(96 + 1, 1));
    }
}

TEST_F(JanelaFotos, GradeDeUmPixelNaCorDoFundoEPonteiro)
{
    jogo->MudaMatDadDf(FaixaPadronizada());
    Pressiona(f->MatDadDf, QPoint(3, 3));
    // With the grid on, TamCelula is 5: each block shows 5 pixels of colour and a one-pixel line
    // of background at offset 5.
    Pressiona(f->BotaoGrade);
    EXPECT_EQ(f->TamCelula, 5);
    // Turning the grid on or off is not an edit, so saving stays off.
    EXPECT_FALSE(f->GravaDado->isEnabled());
    QImage zoom = f->ZoomFace->grab().toImage();
    EXPECT_EQ(zoom.pixelColor(5, 2), FundoZoom);
    EXPECT_EQ(zoom.pixelColor(2, 5), FundoZoom);
    // (4, 4) is still inside the first block, so it shows strip pixel (0, 0).
    EXPECT_EQ(zoom.pixel(4, 4), jogo->matDadDf().pixel(0, 0));
    // Painting keeps the grid.
    Pressiona(f->ZoomFace, QPoint(6 * 3 + 1, 6 * 2 + 1));
    zoom = f->ZoomFace->grab().toImage();
    EXPECT_EQ(zoom.pixelColor(6 * 3 + 4, 6 * 2 + 4), f->Tinta);
    EXPECT_EQ(zoom.pixelColor(6 * 3 + 5, 6 * 2 + 2), FundoZoom);
    Pressiona(f->BotaoGrade);
    // With the grid off, offset 5 belongs to the block again and shows strip pixel (0, 0).
    EXPECT_EQ(f->ZoomFace->grab().toImage().pixel(5, 2), jogo->matDadDf().pixel(0, 0));

    // The pointer button toggles the zoom's cursor between an arrow and a cross.
    EXPECT_EQ(f->ZoomFace->cursor().shape(), Qt::ArrowCursor);
    Pressiona(f->BotaoPonteiro);
    EXPECT_EQ(f->ZoomFace->cursor().shape(), Qt::CrossCursor);
    Pressiona(f->BotaoPonteiro);
    EXPECT_EQ(f->ZoomFace->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(JanelaFotos, DefaultVoltaAFaixaSelecionadaAoPadrao)
{
    jogo->MudaMatDadAt(FaixaPadronizada());
    jogo->MudaMatDadDf(FaixaPadronizada());
    Pressiona(f->MatDadAt, QPoint(3, 3));
    // The album press in between does not change the selected strip: Default still resets the
    // attack strip and leaves the defence strip as it was.
    Pressiona(f->Galeria);
    Pressiona(f->BotaoDadoPadrao);
    EXPECT_TRUE(MostraZoom());
    EXPECT_EQ(jogo->matDadAt(), FaixaDadoPadrao());
    EXPECT_EQ(jogo->matDadDf(), FaixaPadronizada());
    // Resetting a strip does not enable saving.
    EXPECT_FALSE(f->GravaDado->isEnabled());
    EXPECT_EQ(NoZoom(f, 20, 20), FaixaDadoPadrao().pixel(20, 20));
}

TEST_F(JanelaFotos, LoadDadoEsticaAFiguraSobreAFaixa)
{
    // Blue on the left, red on the right.
    QImage metades(96, 70, QImage::Format_RGB32);
    metades.fill(Qt::red);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 48; ++x)
            metades.setPixel(x, y, qRgb(0, 0, 255));
    ASSERT_TRUE(metades.save(Caminho(QStringLiteral("metades.bmp")), "BMP"));
    ASSERT_TRUE(metades.save(Caminho(QStringLiteral("metades.dib")), "BMP"));
    ASSERT_TRUE(metades.save(Caminho(QStringLiteral("metades.jpg")), "JPG", 100));
    ASSERT_TRUE(metades.save(Caminho(QStringLiteral("metades.JPG")), "JPG", 100));
    ASSERT_TRUE(FaixaPadronizada().save(Caminho(QStringLiteral("faixa.bmp")), "BMP"));
    Escreve(QStringLiteral("ruim.jpg"), "nada");

    enum Efeito { Estica, Nada, Erro };
    const struct {
        const char* nome;
        Efeito efeito;
        bool trocaFolha;
    } casos[] = {
        {"metades.bmp", Estica, false}, {"metades.dib", Estica, false}, {"metades.jpg", Estica, true},
        {"metades.JPG", Nada, false},   {"ruim.jpg", Erro, false},      {"", Nada, false},
    };
    // The defence strip is selected once, and every load in the loop goes to it.
    Pressiona(f->MatDadDf, QPoint(3, 3));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The strip and the sheet are reset each round, so each case starts from the same images.
        jogo->MudaMatDadDf(FaixaPadronizada());
        jogo->MudaFolha(FolhaPadrao());
        erros.clear();
        titulos.clear();
        escolhido = *c.nome ? Caminho(QString::fromLatin1(c.nome)) : QString();
        // Pressing the album first shows that loading switches back to the zoom.
        Pressiona(f->Galeria);
        Pressiona(f->BotaoCarregaDado);
        EXPECT_TRUE(MostraZoom());
        EXPECT_EQ(titulos, QStringList{QStringLiteral("Arquivo de dados")});
        EXPECT_EQ(erros.size(), c.efeito == Erro ? 1 : 0);
        EXPECT_EQ(jogo->matDadDf().size(), QSize(192, 35));
        if (c.efeito == Estica) {
            // A tolerance of 8 allows for the JPEG loss.
            EXPECT_NEAR(jogo->matDadDf().pixelColor(10, 10).blue(), 255, 8);
            EXPECT_NEAR(jogo->matDadDf().pixelColor(180, 30).red(), 255, 8);
            EXPECT_NEAR(jogo->matDadDf().pixelColor(180, 30).blue(), 0, 8);
        } else {
            EXPECT_EQ(jogo->matDadDf(), FaixaPadronizada());
        }
        EXPECT_EQ(jogo->folha().size(), c.trocaFolha ? QSize(96, 70) : QSize(296, 138));
        // The zoom follows the strip whether the load changed it or not.
        EXPECT_EQ(NoZoom(f, 10, 10), jogo->matDadDf().pixel(10, 10));
    }
    // A strip of the right size comes in exactly; GravaDado is never touched by loading.
    jogo->MudaMatDadDf(FaixaDadoPadrao());
    // A picture already 192 × 35 goes in pixel for pixel.
    escolhido = Caminho(QStringLiteral("faixa.bmp"));
    Pressiona(f->BotaoCarregaDado);
    EXPECT_EQ(jogo->matDadDf(), FaixaPadronizada());
    EXPECT_FALSE(f->GravaDado->isEnabled());
}

TEST_F(JanelaFotos, GdadoGravaAFaixaSelecionadaComONomeDigitado)
{
    jogo->MudaMatDadAt(FaixaPadronizada());
    Pressiona(f->MatDadAt, QPoint(3, 3));
    // The name field starts as "dado", and the file saved is that name plus ".bmp" in the game
    // folder.
    EXPECT_EQ(f->NomeDado->text(), QStringLiteral("dado"));
    for (const char* nome : {"dado", "dadoa"}) {
        f->NomeDado->setText(QString::fromLatin1(nome));
        // The negative is an edit, so it turns saving on for each name.
        Pressiona(f->BotaoNegativo);
        ASSERT_TRUE(f->GravaDado->isEnabled());
        Pressiona(f->Galeria);
        // Saving switches the tab back to the zoom and turns the button off.
        f->GravaDado->click();
        EXPECT_TRUE(MostraZoom());
        EXPECT_FALSE(f->GravaDado->isEnabled());
        const QString caminho = Caminho(QString::fromLatin1(nome) + QStringLiteral(".bmp"));
        EXPECT_EQ(BitsPorPixel(caminho), 24);
        // The file is saved at 24 bits. Read back at 32 bits, it matches the selected strip.
        EXPECT_EQ(QImage(caminho).convertToFormat(QImage::Format_RGB32), jogo->matDadAt());
    }
    EXPECT_TRUE(erros.isEmpty());

    Pressiona(f->BotaoNegativo);
    // With the folder missing, the save fails with one error naming the full path, and the button
    // stays on.
    jogo->MudaDirJogo(QStringLiteral("/nao/existe/"));
    f->GravaDado->click();
    EXPECT_EQ(erros, QStringList{QStringLiteral("Cannot create file /nao/existe/dadoa.bmp")});
    EXPECT_TRUE(f->GravaDado->isEnabled());
}

TEST(FacesDado, LoadDadoEsticaSemMisturarCores)
{
    // A 3 × 2 picture with six colours that share no channel mix, so any blending would show.
    QImage figura(3, 2, QImage::Format_RGB32);
    const QRgb cores[2][3] = {{qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)},
                              {qRgb(255, 255, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            figura.setPixel(x, y, cores[y][x]);
    QImage fita = FaixaDadoPadrao();
    // Scaling is by nearest pixel, 192 / 3 = 64 columns each. Rows use y × 2 / 35: rows 0 to 17
    // take picture row 0 (y = 17 gives 34 / 35 = 0), and rows 18 to 34 take picture row 1.
    EsticaNaFita(fita, figura);
    // Every pixel is the picture's pixel under it: 64 columns and 17 or 18 rows each.
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 192; ++x)
            ASSERT_EQ(fita.pixel(x, y) & 0xFFFFFF, cores[y * 2 / 35][x * 3 / 192] & 0xFFFFFF) << x << "," << y;
}
