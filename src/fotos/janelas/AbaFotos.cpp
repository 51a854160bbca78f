// The picture page 'Fotos': the album of eight portraits filled from a photo sheet, and the
// dice-face editor with its six-times zoom. Both edit the game's own pictures.
#include "fotos/janelas/AbaFotos.h"
#include "arte/ArteFotos.h"
#include "arte/Padroes.h"
#include "arte/Pele.h"
#include "biblioteca/Biblioteca.h"
#include "controles/Controles.h"
#include "controles/DialogoArquivo.h"
#include "fotos/Fotos.h"
#include "motor/Figuras.h"
#include "motor/Jogo.h"
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace {

const QColor Marinho(0, 0, 128);
const QColor Castanho(128, 0, 0);

// A save button with the disk icon, disabled until an edit enables it.
QToolButton* BotaoGravar(QWidget* pai, QPoint pos, const QString& dica)
{
    auto* b = new QToolButton(pai);
    b->setGeometry(QRect(pos, QSize(26, 21)));
    b->setAutoRaise(true);
    b->setIcon(QIcon(QPixmap::fromImage(IconeDisco())));
    b->setIconSize(QSize(18, 16));
    b->setToolTip(dica);
    b->setEnabled(false);
    return b;
}

// An image button with its caption beside it: right of the button, or left of it,
// right-aligned, where the page ends.
BotaoImagem* BotaoRotulado(QWidget* pai, QPoint pos, const QString& rotulo, bool rotuloAEsquerda = false)
{
    auto* b = new BotaoImagem(pai, pos, BtUp(), BtDw());
    // The 120-pixel caption either starts 30 pixels right of the button or ends 5 pixels left of
    // it.
    const QRect lugar(rotuloAEsquerda ? pos.x() - 125 : pos.x() + 30, pos.y() - 1, 120, 14);
    LigaLegenda(NovoRotulo(pai, rotulo, lugar, QStringLiteral("Arial"), 11, true, Marinho,
                           (rotuloAEsquerda ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop),
                b);
    return b;
}

BotaoImagem* BotaoMinusculo(QWidget* pai, int y, const QString& rotulo = {})
{
    // The small buttons all sit at x 296, with their captions at 315.
    auto* b = new BotaoImagem(pai, QPoint(296, y), Bdup(), Bddw());
    if (!rotulo.isEmpty())
        LigaLegenda(NovoRotulo(pai, rotulo, QRect(315, y - 1, 60, 13), QStringLiteral("Arial"), 11, false, Marinho), b);
    return b;
}

} // namespace

ImagemFotos::ImagemFotos(QWidget* pai, QPoint pos, const QImage& imagem) : QWidget(pai)
{
    move(pos);
    Mostra(imagem);
}

void ImagemFotos::Mostra(const QImage& imagem)
{
    imagem_ = imagem;
    // Sized to the image so a press position is a pixel position; in the scroll area the sheet
    // gets its full size.
    resize(imagem.size());
    update();
}

void ImagemFotos::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, imagem_);
}

void ImagemFotos::mousePressEvent(QMouseEvent* e)
{
    // Sends the press position in widget coordinates, which match the image's, together with the
    // modifiers of that press.
    emit pressionada(e->position().toPoint(), e->modifiers());
}

AbaFotos::AbaFotos(QWidget* pai, Jogo& jogo, Biblioteca& biblioteca, const QColor& corAba, Protecao protege)
    : QWidget(pai), jogo_(jogo), biblioteca_(biblioteca), protege_(std::move(protege)), fundoZoom_(corAba)
{
    // Opens the file chooser in the game's folder with the picture filter in Qt's form.
    EscolheFigura = [this](const QString& titulo) {
        return EscolheArquivo(window(), titulo, jogo_.dirJogo(), FiltroQt(FiltroFiguras), QFileDialog::AcceptOpen,
                              QFileDialog::HideNameFilterDetails);
    };
    // The zoom is blank in the page's colour until a face is chosen.
    zoom_ = QImage(LarguraFace * LadoZoom, AlturaFace * LadoZoom, QImage::Format_RGB32);
    zoom_.fill(fundoZoom_);
    // Order matters: MontaDados creates AbasDado and Default, which MontaClub uses; Liga needs
    // every widget; Atualiza then shows the state.
    MontaAlbum();
    MontaDados(corAba);
    MontaClub();
    Liga();
    Atualiza();
}

void AbaFotos::MontaAlbum()
{
    NumerosAlbum = NovoRotulo(this, QStringLiteral("   1        2       3       4        5       6       7       8"),
                              QRect(19, 30, 300, 14), QStringLiteral("MS Sans Serif"), 11, true, Castanho);
    // The numbers are spaced with blanks; widen them a little so each stands over its cell.
    QFont numeros = NumerosAlbum->font();
    numeros.setWordSpacing(2);
    NumerosAlbum->setFont(numeros);
    Galeria = new ImagemFotos(this, QPoint(20, 45));
    MarcaAlbum = NovaFigura(this, QPoint(32, 95), StCima());
    GravaAlbum = BotaoGravar(this, QPoint(325, 45), QStringLiteral("Gravar o arquivo de fotos"));
    BotaoDesfazAlbum = BotaoRotulado(this, QPoint(325, 81), QStringLiteral("Ooops!"));
    BotaoFolha = BotaoRotulado(this, QPoint(335, 131), QStringLiteral("Arquivo de fotos"));

    RolagemFolha = new QScrollArea(this);
    RolagemFolha->setGeometry(20, 130, 306, 291);
    RolagemFolha->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RolagemFolha->setStyleSheet(
        QStringLiteral("QScrollArea { border: 1px solid rgb(27, 42, 74); background: rgb(124, 138, 160); }"
                       "QScrollBar:vertical { width: 8px; background: rgb(255, 214, 150); margin: 0; }"
                       "QScrollBar::handle:vertical { background: rgb(255, 140, 0); min-height: 20px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    // Parentless here; setWidget hands it to the scroll area.
    FolhaFotos = new ImagemFotos(nullptr, QPoint(0, 0));
    RolagemFolha->setWidget(FolhaFotos);
}

void AbaFotos::MontaDados(const QColor& corAba)
{
    NomeDado = new QLineEdit(QStringLiteral("dado"), this);
    NomeDado->setGeometry(570, 13, 121, 18);
    GravaDado = BotaoGravar(this, QPoint(700, 11), QStringLiteral("Gravar o arquivo de face do dado"));
    const auto rotuloFita = [this](const QString& texto, int y) {
        NovoRotulo(this, texto, QRect(440, y, 124, 14), QStringLiteral("Arial"), 11, true, Marinho,
                   Qt::AlignRight | Qt::AlignTop);
    };
    rotuloFita(QStringLiteral("Dado de ataque:"), 48);
    MatDadAt = new ImagemFotos(this, QPoint(570, 38));
    rotuloFita(QStringLiteral("Dado de defesa:"), 98);
    MatDadDf = new ImagemFotos(this, QPoint(570, 88));
    MarcaFace = NovaFigura(this, QPoint(588, 77), StBaixo());
    BotaoDadoPadrao = BotaoRotulado(this, QPoint(735, 141), QStringLiteral("Default"), true);
    BotaoCarregaDado = BotaoRotulado(this, QPoint(735, 156), QStringLiteral("Load dado"), true);

    AbasDado = new QStackedWidget(this);
    // Two pages: Default holds the club's list and Zoom the face editor; album actions switch back
    // to Default.
    AbasDado->setGeometry(370, 190, 391, 221);
    AbasDado->setAutoFillBackground(true);
    QPalette pal = AbasDado->palette();
    pal.setColor(QPalette::Window, corAba);
    AbasDado->setPalette(pal);
    Default = new QWidget;
    Zoom = new QWidget;
    AbasDado->addWidget(Default);
    AbasDado->addWidget(Zoom);

    ZoomFace = new ImagemFotos(Zoom, QPoint(0, 0));
    ZoomFace->setCursor(Qt::ArrowCursor);
    PaletaZoom = new ImagemFotos(Zoom, QPoint(295, 0), PaletaEspectro());
    PaletaZoom->setCursor(Qt::CrossCursor);
    AmostraTinta = new QLabel(Zoom);
    AmostraTinta->setGeometry(298, 43, 43, 12);
    AmostraTinta->setFrameStyle(QFrame::Box | QFrame::Plain);
    AmostraTinta->setAutoFillBackground(true);
    BotaoGrade = BotaoMinusculo(Zoom, 65, QStringLiteral("grid"));
    BotaoLimpaFace = BotaoMinusculo(Zoom, 80, QStringLiteral("cls"));
    BotaoDesfazFace = BotaoMinusculo(Zoom, 95, QStringLiteral("oops"));
    BotaoNegativo = BotaoMinusculo(Zoom, 110, QStringLiteral("neg"));
    // These four have no caption; the pictures at x 315 show what they do.
    BotaoDesloca = BotaoMinusculo(Zoom, 135);
    BotaoDeslocaVertical = BotaoMinusculo(Zoom, 150);
    BotaoEspelha = BotaoMinusculo(Zoom, 165);
    BotaoPonteiro = BotaoMinusculo(Zoom, 186);
    FiguraDeslocamentos = NovaFigura(Zoom, QPoint(315, 136), LegendaDeslocamentos());
    FiguraPonteiro = NovaFigura(Zoom, QPoint(315, 187), LegendaPonteiro());
}

void AbaFotos::MontaClub()
{
    BotaoClube = new BotaoImagem(this, QPoint(335, 146), BtUp(), BtDw());
    RotuloClube = NovoRotulo(this, QStringLiteral("club NORV"), QRect(365, 144, 80, 14), QStringLiteral("Arial"), 11, true,
                             Marinho);
    QFont sublinhada = RotuloClube->font();
    sublinhada.setUnderline(true);
    RotuloClube->setFont(sublinhada);
    LigaLegenda(RotuloClube, BotaoClube);
    LuzClube = new Lampada(this, QPoint(422, 150), LuzParada);
    MedidorClube = BarraMedidor::Progresso(this, QPoint(440, 150), 40);
    StatusClube = NovoRotulo(this, QStringLiteral("Status..."), QRect(365, 160, 300, 15), QStringLiteral("Arial"), 12, true,
                             Castanho);

    ListaFotos = new QListWidget(Default);
    ListaFotos->setGeometry(0, 0, 291, 221);
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setPointSize(9);
    ListaFotos->setFont(fixa);
    QPalette pal = ListaFotos->palette();
    // The list takes the stacked widget's background colour.
    pal.setColor(QPalette::Base, AbasDado->palette().color(QPalette::Window));
    pal.setColor(QPalette::Text, Qt::black);
    ListaFotos->setPalette(pal);
    // Each change of the club's channel refreshes its light, meter and status.
    connect(&biblioteca_.CanalClube, &CanalHttp::mudou, this,
            [this] { MostraCanal(biblioteca_.CanalClube, LuzClube, MedidorClube, StatusClube); });
}

void AbaFotos::MostraClub()
{
    QStringList mostradas;
    // The list is rebuilt only when its contents differ, so an unchanged list keeps its selection
    // and scroll.
    for (int i = 0; i < ListaFotos->count(); ++i)
        mostradas << ListaFotos->item(i)->text();
    if (mostradas != biblioteca_.ListaFotos) {
        ListaFotos->clear();
        ListaFotos->addItems(biblioteca_.ListaFotos);
    }
    MostraCanal(biblioteca_.CanalClube, LuzClube, MedidorClube, StatusClube);
}

void AbaFotos::Liga()
{
    // Each handler holds copies of what it uses: one may wait for a fight round to end first.
    // The face buttons read Shift from the press that fired them.
    const auto botao = [this](BotaoImagem* b, std::function<void(bool shift)> acao) {
        // Shift is read when the button fires and captured, so an action that protege_ runs later
        // still sees Shift as it was.
        connect(b, &BotaoImagem::pressionado, this, [this, acao] {
            const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
            protege_([acao, shift] { acao(shift); });
        });
    };
    const auto imagem = [this](ImagemFotos* w, std::function<void(QPoint ponto, bool shift)> acao) {
        connect(w, &ImagemFotos::pressionada, this, [this, acao](QPoint ponto, Qt::KeyboardModifiers teclas) {
            // Here Shift comes from the press event's own modifiers.
            protege_([acao, ponto, shift = bool(teclas & Qt::ShiftModifier)] { acao(ponto, shift); });
        });
    };
    const auto clique = [this](QToolButton* b, void (AbaFotos::*acao)()) {
        connect(b, &QToolButton::clicked, this, [this, acao] { protege_([this, acao] { (this->*acao)(); }); });
    };
    // face(a, b) makes an action that applies a without Shift and b with Shift.
    const auto face = [this](OperacaoFace semShift, OperacaoFace comShift) {
        return [this, semShift, comShift](bool shift) {
            OperaFace([&](const QImage& f) { return TransformaFace(f, shift ? comShift : semShift, Tinta.rgb()); });
        };
    };

    imagem(Galeria, [this](QPoint p, bool) { EscolheCelulaAlbum(p.x()); });
    imagem(FolhaFotos, [this](QPoint p, bool) { PegaRetrato(p); });
    clique(GravaAlbum, &AbaFotos::GravaFotos);
    botao(BotaoDesfazAlbum, [this](bool) { DesfazAlbum(); });
    botao(BotaoFolha, [this](bool) { AbreFolha(); });

    imagem(MatDadAt, [this](QPoint p, bool) { EscolheFace(Fita::Ataque, p.x()); });
    imagem(MatDadDf, [this](QPoint p, bool) { EscolheFace(Fita::Defesa, p.x()); });
    imagem(ZoomFace, [this](QPoint p, bool shift) { PintaFace(p, shift); });
    imagem(PaletaZoom, [this](QPoint p, bool) { PegaTinta(p); });
    botao(BotaoGrade, [this](bool) { AlternaGrade(); });
    botao(BotaoLimpaFace, face(OperacaoFace::Limpa, OperacaoFace::Limpa));
    // "oops" puts back the face saved when it was chosen, whatever was done since.
    botao(BotaoDesfazFace, [this](bool) { OperaFace([this](const QImage&) { return FaceDesfazer; }); });
    botao(BotaoNegativo, [this](bool) {
        // true: cell 3 is inverted from its own pixels instead of receiving a copy of face 0's
        // result.
        OperaFace([this](const QImage& f) { return TransformaFace(f, OperacaoFace::Negativo, Tinta.rgb()); }, true);
    });
    botao(BotaoDesloca, face(OperacaoFace::Esquerda, OperacaoFace::Direita));
    botao(BotaoDeslocaVertical, face(OperacaoFace::Baixo, OperacaoFace::Cima));
    botao(BotaoEspelha, face(OperacaoFace::EspelhoHorizontal, OperacaoFace::EspelhoVertical));
    botao(BotaoPonteiro, [this](bool) { AlternaPonteiro(); });
    botao(BotaoClube, [this](bool) {
        AbasDado->setCurrentWidget(Default);
        biblioteca_.BaixaListaClube();
    });
    connect(ListaFotos, &QListWidget::currentRowChanged, this, [this](int linha) { biblioteca_.ListaFotosSel = linha; });
    connect(ListaFotos, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The row is taken at the double-click, and both the selection and the download run under
        // protege_.
        protege_([this, linha = ListaFotos->row(item)] {
            biblioteca_.ListaFotosSel = linha;
            biblioteca_.BaixaFolhaSelecionada();
        });
    });
    botao(BotaoDadoPadrao, [this](bool) { DadoPadrao(); });
    botao(BotaoCarregaDado, [this](bool) { CarregaDado(); });
    clique(GravaDado, &AbaFotos::GravaFaceDoDado);
}

void AbaFotos::Atualiza()
{
    Galeria->Mostra(jogo_.galeria());
    FolhaFotos->Mostra(jogo_.folha());
    // The album marker sits 32 pixels right of the chosen cell's left edge.
    MarcaAlbum->move(CelulaAlbum + 32, 95);
    MatDadAt->Mostra(jogo_.matDadAt());
    MatDadDf->Mostra(jogo_.matDadDf());
    MarcaFace->setPixmap(QPixmap::fromImage(FitaSel == Fita::Ataque ? StCima() : StBaixo()));
    // The face marker follows the chosen face along the strip; its arrow points up for the attack
    // strip and down for the defence strip.
    MarcaFace->move(FaceX() + 588, 77);
    ZoomFace->Mostra(zoom_);
    QPalette pal = AmostraTinta->palette();
    pal.setColor(QPalette::Window, Tinta);
    AmostraTinta->setPalette(pal);
    MostraClub();
}

// ---- Album ------------------------------------------------------------------------------

void AbaFotos::EscolheCelulaAlbum(int x)
{
    AbasDado->setCurrentWidget(Default);
    // Snaps x to the left edge of its cell; for example, with cells 37 wide, x = 80 gives 74.
    CelulaAlbum = LarguraRetrato * (x / LarguraRetrato);
}

void AbaFotos::PegaRetrato(QPoint ponto)
{
    AbasDado->setCurrentWidget(Default);
    // The album has changed, so saving is enabled.
    GravaAlbum->setEnabled(true);
    QImage album = jogo_.galeria();
    CopiaRetrato(album, CelulaAlbum, jogo_.folha(), ponto);
    jogo_.MudaGaleria(album);
}

void AbaFotos::GravaFotos()
{
    AbasDado->setCurrentWidget(Default);
    // Written as pers.bmp in the game's folder; a failure throws before the button is disabled.
    GravaBmp24(jogo_.galeria(), jogo_.dirJogo() + QStringLiteral("pers.bmp"));
    GravaAlbum->setEnabled(false);
}

void AbaFotos::DesfazAlbum()
{
    AbasDado->setCurrentWidget(Default);
    // Undo resets the album to the default pictures, not to its previous state.
    jogo_.MudaGaleria(AlbumPadrao());
}

void AbaFotos::AbreFolha()
{
    AbasDado->setCurrentWidget(Default);
    const QString nome = EscolheFigura(QStringLiteral("Arquivo de fotos"));
    if (nome.isEmpty())
        return;
    // The sheet is replaced by the file's picture, or by the current sheet when no test matched;
    // both it and the album are converted to 24 bits.
    jogo_.MudaFolha(Em24Bits(CarregaFolha(nome, jogo_.folha())));
    jogo_.MudaGaleria(Em24Bits(jogo_.galeria()));
}

// ---- Dice-face editor -------------------------------------------------------------------

const QImage& AbaFotos::FitaSelecionada() const
{
    return FitaSel == Fita::Ataque ? jogo_.matDadAt() : jogo_.matDadDf();
}

void AbaFotos::PoeFitaSelecionada(const QImage& fita)
{
    if (FitaSel == Fita::Ataque)
        jogo_.MudaMatDadAt(fita);
    else
        jogo_.MudaMatDadDf(fita);
}

void AbaFotos::RedesenhaZoom()
{
    zoom_ = Ampliacao(FitaSelecionada(), FaceX(), TamCelula, fundoZoom_);
}

void AbaFotos::EscolheFace(Fita fita, int x)
{
    AbasDado->setCurrentWidget(Zoom);
    // Faces are 48 pixels wide: x = 150 gives face 3, the repeat of face 0, so face 0 is selected.
    const int face = x / LarguraFace;
    FaceSel = face == 3 ? 0 : face;
    FitaSel = fita;
    // Kept for "oops".
    FaceDesfazer = Face(FitaSelecionada(), FaceX());
    RedesenhaZoom();
}

void AbaFotos::PintaFace(QPoint ponto, bool shift)
{
    // Each zoom square is 6 pixels wide and high, so (100, 40) is face pixel (16, 6).
    const int c = ponto.x() / LadoZoom, r = ponto.y() / LadoZoom;
    QImage fita = FitaSelecionada();
    if (shift) {
        // With Shift, the pixel's colour becomes the ink and nothing is painted.
        Tinta = Face(fita, FaceX()).pixelColor(c, r);
        return;
    }
    GravaDado->setEnabled(true);
    // A strip smaller than 192 x 35 (a book may bring one) takes only the pixels it has.
    const auto pinta = [&](int x) {
        if (fita.valid(x, r))
            fita.setPixelColor(x, r, Tinta);
    };
    pinta(FaceX() + c);
    // Face 0 is painted in its copy at cell 3 as well, so the roll stays seamless.
    if (FaceSel == 0)
        pinta(XCelulaRepetida + c);
    PoeFitaSelecionada(fita);
    // Only the one square is redrawn, not the whole zoom.
    PintaQuadro(zoom_, c, r, TamCelula, Tinta);
}

void AbaFotos::PegaTinta(QPoint ponto)
{
    Tinta = PaletaZoom->Imagem().pixelColor(ponto);
}

void AbaFotos::AlternaGrade()
{
    // Switches between 5, where the gap shows the background as a grid, and 6, with no gap.
    TamCelula = TamCelula == LadoZoom - 1 ? LadoZoom : LadoZoom - 1;
    RedesenhaZoom();
}

void AbaFotos::AlternaPonteiro()
{
    ZoomFace->setCursor(ZoomFace->cursor().shape() == Qt::ArrowCursor ? Qt::CrossCursor : Qt::ArrowCursor);
}

void AbaFotos::OperaFace(const std::function<QImage(const QImage&)>& operacao, bool celulaPropria)
{
    GravaDado->setEnabled(true);
    QImage fita = FitaSelecionada();
    // The operation gets a copy of the current face; its result is drawn back over the strip.
    const QImage nova = operacao(Face(fita, FaceX()));
    PoeFace(fita, FaceX(), nova);
    if (FaceSel == 0)
        PoeFace(fita, XCelulaRepetida, celulaPropria ? operacao(Face(fita, XCelulaRepetida)) : nova);
    PoeFitaSelecionada(fita);
    RedesenhaZoom();
}

void AbaFotos::DadoPadrao()
{
    AbasDado->setCurrentWidget(Zoom);
    // The default strip replaces the whole selected strip.
    PoeFitaSelecionada(FaixaDadoPadrao());
    RedesenhaZoom();
}

void AbaFotos::CarregaDado()
{
    AbasDado->setCurrentWidget(Zoom);
    // An empty name matches no test, so only the zoom is redrawn.
    const QString nome = EscolheFigura(QStringLiteral("Arquivo de dados"));
    // Both tests may match; the picture is decided first so a failure leaves strip and sheet alone.
    QImage figura, folha = jogo_.folha();
    // A bitmap changes only the picture; a JPEG also becomes the new sheet. A name matching both
    // tests is read as JPEG.
    if (nome.contains(QLatin1String(".bmp")) || nome.contains(QLatin1String(".dib")))
        figura = CarregaBmp(nome);
    if (nome.contains(QLatin1String(".jpg")))
        figura = folha = Em24Bits(DecodificaJpeg(nome));
    // A null picture, from no match, leaves both strip and sheet untouched.
    if (!figura.isNull()) {
        jogo_.MudaFolha(folha);
        QImage fita = FitaSelecionada();
        // The picture is stretched over all four cells of the strip.
        EsticaNaFita(fita, figura);
        PoeFitaSelecionada(fita);
    }
    RedesenhaZoom();
}

void AbaFotos::GravaFaceDoDado()
{
    AbasDado->setCurrentWidget(Zoom);
    // Written in the game's folder under the name typed in the box, plus ".bmp".
    GravaBmp24(FitaSelecionada(), jogo_.dirJogo() + NomeDado->text() + QStringLiteral(".bmp"));
    GravaDado->setEnabled(false);
}
