// The picture page 'Fotos': the album of eight portraits filled from a photo sheet, and the
// dice-face editor with its six-times zoom. Both edit the game's own pictures.
#include "fotos/janelas/PaginaFotos.h"
#include "tags/Figuras.h"
#include "biblioteca/Biblioteca.h"
#include "arte/ArteFotos.h"
#include "fotos/Fotos.h"
#include "motor/Jogo.h"
#include "arte/Padroes.h"
#include "controles/Controles.h"
#include "arte/Pele.h"
#include <QFileDialog>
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
    // The caption is 120 pixels wide and sits 30 pixels right of the button, or ends 5 pixels left
    // of it. For example, Bt10 at x 735 gets a right-aligned caption spanning x 610 to 730.
    auto* b = new BotaoImagem(pai, pos, BtUp(), BtDw());
    const QRect lugar(rotuloAEsquerda ? pos.x() - 125 : pos.x() + 30, pos.y() - 1, 120, 14);
    NovoRotulo(pai, rotulo, lugar, QStringLiteral("Arial"), 11, true, Marinho,
               (rotuloAEsquerda ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    return b;
}

// Every small button sits at x 296 on the Zoom page. Its optional caption goes at x 315. Bd4 to
// Bd7 are made without one because the legend pictures Image10 and Image11 stand beside them.
BotaoImagem* BotaoMinusculo(QWidget* pai, int y, const QString& rotulo = {})
{
    auto* b = new BotaoImagem(pai, QPoint(296, y), Bdup(), Bddw());
    if (!rotulo.isEmpty())
        NovoRotulo(pai, rotulo, QRect(315, y - 1, 60, 13), QStringLiteral("Arial"), 11, false, Marinho);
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
    // The widget takes the picture's size, so a press point is also a pixel position in the
    // picture. A null picture gives a widget of zero size, which cannot be pressed.
    resize(imagem.size());
    update();
}

void ImagemFotos::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, imagem_);
}

void ImagemFotos::mousePressEvent(QMouseEvent* e)
{
    // Every mouse button is reported, along with the modifiers held at the press. Img8 uses these
    // modifiers to tell painting from picking.
    emit pressionada(e->position().toPoint(), e->modifiers());
}

// The order of steps matters. zoom_ must exist before the page shows it. MontaClub reads Abook1's
// colour, so MontaDados must run before it. Liga connects widgets that the Monta steps create.
// Atualiza runs last, once everything it shows exists.
PaginaFotos::PaginaFotos(QWidget* pai, Jogo& jogo, Biblioteca& biblioteca, const QColor& corPagina, Protecao protege)
    : QWidget(pai), jogo_(jogo), biblioteca_(biblioteca), protege_(std::move(protege)), fundoZoom_(corPagina)
{
    // The default dialog opens in the game's folder with the picture filter. It returns an empty
    // string on cancel, and the callers treat that as doing nothing.
    Opic = [this](const QString& titulo) {
        return QFileDialog::getOpenFileName(window(), titulo, jogo_.DirJogo, FiltroQt(FiltroFiguras), nullptr,
                                            QFileDialog::HideNameFilterDetails);
    };
    // The zoom holds one face enlarged LadoZoom times on each side. It is filled with the page
    // colour so that it shows an empty area before any face is chosen.
    zoom_ = QImage(LarguraFace * LadoZoom, AlturaFace * LadoZoom, QImage::Format_RGB32);
    zoom_.fill(fundoZoom_);
    MontaAlbum();
    MontaDados(corPagina);
    MontaClub();
    Liga();
    Atualiza();
}

void PaginaFotos::MontaAlbum()
{
    Label12 = NovoRotulo(this, QStringLiteral("   1        2       3       4        5       6       7       8"),
                         QRect(19, 30, 300, 14), QStringLiteral("MS Sans Serif"), 11, true, Castanho);
    // The numbers are spaced with blanks; widen them a little so each stands over its cell.
    QFont numeros = Label12->font();
    numeros.setWordSpacing(2);
    Label12->setFont(numeros);
    Galeria = new ImagemFotos(this, QPoint(20, 45));
    // This marker points at the selected album cell. Atualiza moves it to CelulaAlbum + 32, so it
    // follows the cell's left edge.
    Img6 = NovaFigura(this, QPoint(32, 95), StCima());
    // The save buttons start disabled. Edits enable them and saving disables them again.
    GrFotos = BotaoGravar(this, QPoint(325, 45), QStringLiteral("Gravar o arquivo de fotos"));
    Bt4 = BotaoRotulado(this, QPoint(325, 81), QStringLiteral("Ooops!"));
    Bt5 = BotaoRotulado(this, QPoint(335, 131), QStringLiteral("Arquivo de fotos"));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setGeometry(20, 130, 306, 291);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setStyleSheet(QStringLiteral(
        "QScrollArea { border: 1px solid rgb(27, 42, 74); background: rgb(124, 138, 160); }"
        "QScrollBar:vertical { width: 8px; background: rgb(255, 214, 150); margin: 0; }"
        "QScrollBar::handle:vertical { background: rgb(255, 140, 0); min-height: 20px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    // The sheet view is made without a parent because setWidget gives it to the scroll area.
    // Mostra sizes it to the sheet, so only the vertical bar is ever needed.
    Image8 = new ImagemFotos(nullptr, QPoint(0, 0));
    ScrollBox1->setWidget(Image8);
}

void PaginaFotos::MontaDados(const QColor& corPagina)
{
    // The text here is the base name of the file GdadoClick writes, as DirJogo + text + ".bmp".
    Edit1 = new QLineEdit(QStringLiteral("dado"), this);
    Edit1->setGeometry(570, 13, 121, 18);
    Gdado = BotaoGravar(this, QPoint(700, 11), QStringLiteral("Gravar o arquivo de face do dado"));
    const auto rotuloFita = [this](const QString& texto, int y) {
        NovoRotulo(this, texto, QRect(440, y, 124, 14), QStringLiteral("Arial"), 11, true, Marinho,
                   Qt::AlignRight | Qt::AlignTop);
    };
    rotuloFita(QStringLiteral("Dado de ataque:"), 48);
    MatDadAt = new ImagemFotos(this, QPoint(570, 38));
    rotuloFita(QStringLiteral("Dado de defesa:"), 98);
    MatDadDf = new ImagemFotos(this, QPoint(570, 88));
    Img7 = NovaFigura(this, QPoint(588, 77), StBaixo());
    Bt10 = BotaoRotulado(this, QPoint(735, 141), QStringLiteral("Default"), true);
    Bt11 = BotaoRotulado(this, QPoint(735, 156), QStringLiteral("Load dado"), true);

    // Page Default holds the club list and page Zoom holds the editor. Album and list actions
    // switch to Default, and strip actions switch to Zoom.
    Abook1 = new QStackedWidget(this);
    Abook1->setGeometry(370, 190, 391, 221);
    Abook1->setAutoFillBackground(true);
    QPalette pal = Abook1->palette();
    pal.setColor(QPalette::Window, corPagina);
    Abook1->setPalette(pal);
    Default = new QWidget;
    Zoom = new QWidget;
    Abook1->addWidget(Default);
    Abook1->addWidget(Zoom);

    Img8 = new ImagemFotos(Zoom, QPoint(0, 0));
    Img8->setCursor(Qt::ArrowCursor);
    // Image9 shows the colour palette. A press anywhere on it takes that pixel's colour as the
    // ink.
    Image9 = new ImagemFotos(Zoom, QPoint(295, 0), PaletaEspectro());
    Image9->setCursor(Qt::CrossCursor);
    // Fink is the ink sample. Atualiza paints its background with Tinta.
    Fink = new QLabel(Zoom);
    Fink->setGeometry(298, 43, 43, 12);
    Fink->setFrameStyle(QFrame::Box | QFrame::Plain);
    Fink->setAutoFillBackground(true);
    Bd1 = BotaoMinusculo(Zoom, 65, QStringLiteral("grid"));
    Bd2 = BotaoMinusculo(Zoom, 80, QStringLiteral("cls"));
    Bd3 = BotaoMinusculo(Zoom, 95, QStringLiteral("oops"));
    Bd8 = BotaoMinusculo(Zoom, 110, QStringLiteral("neg"));
    Bd4 = BotaoMinusculo(Zoom, 135);
    Bd5 = BotaoMinusculo(Zoom, 150);
    Bd6 = BotaoMinusculo(Zoom, 165);
    Bd7 = BotaoMinusculo(Zoom, 186);
    Image10 = NovaFigura(Zoom, QPoint(315, 136), LegendaDeslocamentos());
    Image11 = NovaFigura(Zoom, QPoint(315, 187), LegendaPonteiro());
}

void PaginaFotos::MontaClub()
{
    Bt6 = new BotaoImagem(this, QPoint(335, 146), BtUp(), BtDw());
    Lb63 = NovoRotulo(this, QStringLiteral("club NORV"), QRect(365, 144, 80, 14), QStringLiteral("Arial"), 11, true,
                      Marinho);
    QFont sublinhada = Lb63->font();
    sublinhada.setUnderline(true);
    Lb63->setFont(sublinhada);
    Shp3 = new Lampada(this, QPoint(422, 150), LuzParada);
    G3 = BarraMedidor::Progresso(this, QPoint(440, 150), 40);
    Stk3 = NovoRotulo(this, QStringLiteral("Status..."), QRect(365, 160, 300, 15), QStringLiteral("Arial"), 12, true,
                      Castanho);

    ListaFotos = new QListWidget(Default);
    ListaFotos->setGeometry(0, 0, 291, 221);
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setPointSize(9);
    ListaFotos->setFont(fixa);
    QPalette pal = ListaFotos->palette();
    // The list's background matches the notebook's, which MontaDados has already set.
    pal.setColor(QPalette::Base, Abook1->palette().color(QPalette::Window));
    pal.setColor(QPalette::Text, Qt::black);
    ListaFotos->setPalette(pal);
    // Each change on the library's third channel refreshes the lamp, the meter and the status
    // line.
    connect(&biblioteca_.Canal3, &CanalHttp::mudou, this, [this] { MostraCanal(biblioteca_.Canal3, Shp3, G3, Stk3); });
}

void PaginaFotos::MostraClub()
{
    QStringList mostradas;
    for (int i = 0; i < ListaFotos->count(); ++i)
        mostradas << ListaFotos->item(i)->text();
    // The list is rebuilt only when its texts differ from the library's. Otherwise the user's
    // current row would be lost on every refresh.
    if (mostradas != biblioteca_.ListaFotos) {
        ListaFotos->clear();
        ListaFotos->addItems(biblioteca_.ListaFotos);
    }
    MostraCanal(biblioteca_.Canal3, Shp3, G3, Stk3);
}

void PaginaFotos::Liga()
{
    // The face buttons read Shift from the press that fired them.
    const auto botao = [this](BotaoImagem* b, std::function<void(bool shift)> acao) {
        connect(b, &BotaoImagem::pressionado, this, [this, acao] {
            // Modifiers are read when the press is handled. Bd2 to Bd6 use Shift to pick the
            // second operation.
            const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
            // Every handler runs inside protege_, so a reported failure ends only that handler.
            protege_([&] { acao(shift); });
        });
    };
    const auto imagem = [this](ImagemFotos* w, std::function<void(QPoint ponto, bool shift)> acao) {
        connect(w, &ImagemFotos::pressionada, this, [this, acao](QPoint ponto, Qt::KeyboardModifiers teclas) {
            protege_([&] { acao(ponto, teclas & Qt::ShiftModifier); });
        });
    };
    const auto clique = [this](QToolButton* b, void (PaginaFotos::*acao)()) {
        connect(b, &QToolButton::clicked, this, [this, acao] { protege_([&] { (this->*acao)(); }); });
    };
    // The ink is handed to each transform, because an operation such as cls may need it. Shift
    // chooses comShift over semShift at press time.
    const auto face = [this](OperacaoFace semShift, OperacaoFace comShift) {
        return [this, semShift, comShift](bool shift) {
            OperaFace([&](const QImage& f) { return TransformaFace(f, shift ? comShift : semShift, Tinta.rgb()); });
        };
    };

    imagem(Galeria, [this](QPoint p, bool) { GaleriaMouseDown(p.x()); });
    imagem(Image8, [this](QPoint p, bool) { Image8MouseDown(p); });
    clique(GrFotos, &PaginaFotos::GrFotosClick);
    botao(Bt4, [this](bool) { Bt4MouseDown(); });
    botao(Bt5, [this](bool) { Bt5MouseDown(); });

    imagem(MatDadAt, [this](QPoint p, bool) { FitaMouseDown(Fita::Ataque, p.x()); });
    imagem(MatDadDf, [this](QPoint p, bool) { FitaMouseDown(Fita::Defesa, p.x()); });
    imagem(Img8, [this](QPoint p, bool shift) { Img8MouseDown(p, shift); });
    imagem(Image9, [this](QPoint p, bool) { Image9MouseDown(p); });
    botao(Bd1, [this](bool) { Bd1MouseDown(); });
    botao(Bd2, face(OperacaoFace::Limpa, OperacaoFace::Limpa));
    // Oops writes back the snapshot taken when the face was selected. It therefore undoes every
    // edit since then, and when face 0 is selected it also resets cell 3.
    botao(Bd3, [this](bool) { OperaFace([this](const QImage&) { return FaceDesfazer; }); });
    // The negative is worked out separately for cell 3 from its own pixels, instead of copying
    // face 0's result.
    botao(Bd8, [this](bool) {
        OperaFace([this](const QImage& f) { return TransformaFace(f, OperacaoFace::Negativo, Tinta.rgb()); }, true);
    });
    // Each of these buttons does one operation without Shift and the other with it:
    // Esquerda/Direita, Baixo/Cima, EspelhoHorizontal/EspelhoVertical.
    botao(Bd4, face(OperacaoFace::Esquerda, OperacaoFace::Direita));
    botao(Bd5, face(OperacaoFace::Baixo, OperacaoFace::Cima));
    botao(Bd6, face(OperacaoFace::EspelhoHorizontal, OperacaoFace::EspelhoVertical));
    botao(Bd7, [this](bool) { Bd7MouseDown(); });
    botao(Bt6, [this](bool) {
        Abook1->setCurrentWidget(Default);
        biblioteca_.Bt6MouseDown();
    });
    connect(ListaFotos, &QListWidget::currentRowChanged, this, [this](int linha) { biblioteca_.ListaFotosSel = linha; });
    // A double-click sets the library's selection to the clicked row first, so ListaFotosDblClick
    // acts on that item.
    connect(ListaFotos, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        protege_([&] {
            biblioteca_.ListaFotosSel = ListaFotos->row(item);
            biblioteca_.ListaFotosDblClick();
        });
    });
    botao(Bt10, [this](bool) { Bt10MouseDown(); });
    botao(Bt11, [this](bool) { Bt11MouseDown(); });
    clique(Gdado, &PaginaFotos::GdadoClick);
}

// The handlers below change only the game's pictures and the page's selection. Their results
// appear when Atualiza copies the pictures into the widgets.
void PaginaFotos::Atualiza()
{
    Galeria->Mostra(jogo_.Galeria);
    Image8->Mostra(jogo_.Folha);
    Img6->move(CelulaAlbum + 32, 95);
    MatDadAt->Mostra(jogo_.MatDadAt);
    MatDadDf->Mostra(jogo_.MatDadDf);
    // One marker serves both strips. It switches picture by strip, and its x follows the face: the
    // strips start at x 570 and the marker sits 18 pixels further in.
    Img7->setPixmap(QPixmap::fromImage(FitaSel == Fita::Ataque ? StCima() : StBaixo()));
    Img7->move(FaceX() + 588, 77);
    Img8->Mostra(zoom_);
    QPalette pal = Fink->palette();
    pal.setColor(QPalette::Window, Tinta);
    Fink->setPalette(pal);
    MostraClub();
}

// ---- Album ------------------------------------------------------------------------------

void PaginaFotos::GaleriaMouseDown(int x)
{
    Abook1->setCurrentWidget(Default);
    // The x position is rounded down to a cell's left edge. A press anywhere from 2·LarguraRetrato
    // to 3·LarguraRetrato − 1 gives 2·LarguraRetrato, which is the third cell.
    CelulaAlbum = LarguraRetrato * (x / LarguraRetrato);
}

void PaginaFotos::Image8MouseDown(QPoint ponto)
{
    Abook1->setCurrentWidget(Default);
    GrFotos->setEnabled(true);
    // The portrait at the pressed point of the sheet is copied into the selected album cell, so a
    // cell must be chosen on the album before picking from the sheet.
    CopiaRetrato(jogo_.Galeria, CelulaAlbum, jogo_.Folha, ponto);
}

void PaginaFotos::GrFotosClick()
{
    Abook1->setCurrentWidget(Default);
    // The file name is appended directly to DirJogo, so DirJogo must already end with a separator.
    GravaBmp24(jogo_.Galeria, jogo_.DirJogo + QStringLiteral("pers.bmp"));
    GrFotos->setEnabled(false);
}

void PaginaFotos::Bt4MouseDown()
{
    Abook1->setCurrentWidget(Default);
    jogo_.Galeria = AlbumPadrao();
}

void PaginaFotos::Bt5MouseDown()
{
    Abook1->setCurrentWidget(Default);
    // On cancel the name is empty, and both the sheet and the album stay as they were.
    const QString nome = Opic(QStringLiteral("Arquivo de fotos"));
    if (nome.isEmpty())
        return;
    // Both the new sheet and the album are converted to 24 bits. The album is written later with
    // GravaBmp24.
    jogo_.Folha = Em24Bits(CarregaFolha(nome, jogo_.Folha));
    jogo_.Galeria = Em24Bits(jogo_.Galeria);
}

// ---- Dice-face editor -------------------------------------------------------------------

QImage& PaginaFotos::FitaSelecionada()
{
    // This returns a reference to the game's own strip, so every edit below changes the game's
    // picture directly.
    return FitaSel == Fita::Ataque ? jogo_.MatDadAt : jogo_.MatDadDf;
}

void PaginaFotos::RedesenhaZoom()
{
    zoom_ = Ampliacao(FitaSelecionada(), FaceX(), TamCelula, fundoZoom_);
}

void PaginaFotos::FitaMouseDown(Fita fita, int x)
{
    Abook1->setCurrentWidget(Zoom);
    // The face index comes from x / LarguraFace. Cell 3 repeats face 0, so a press in it selects
    // face 0, and later edits then reach both cells.
    const int face = x / LarguraFace;
    FaceSel = face == 3 ? 0 : face;
    FitaSel = fita;
    // The snapshot for oops is taken here, once per selection.
    FaceDesfazer = Face(FitaSelecionada(), FaceX());
    RedesenhaZoom();
}

void PaginaFotos::Img8MouseDown(QPoint ponto, bool shift)
{
    // Zoom squares are always LadoZoom wide for hit testing, even while the grid shrinks the drawn
    // squares.
    const int c = ponto.x() / LadoZoom, r = ponto.y() / LadoZoom;
    QImage& fita = FitaSelecionada();
    if (shift) {
        // With Shift, the press takes the face pixel's colour as the ink and paints nothing.
        Tinta = Face(fita, FaceX()).pixelColor(c, r);
        return;
    }
    Gdado->setEnabled(true);
    // A strip smaller than 192 x 35 (a book may bring one) takes only the pixels it has.
    const auto pinta = [&](int x) {
        if (fita.valid(x, r))
            fita.setPixelColor(x, r, Tinta);
    };
    pinta(FaceX() + c);
    // Face 0 is also painted into its repeat cell at XCelulaRepetida.
    if (FaceSel == 0)
        pinta(XCelulaRepetida + c);
    // Only the one zoom square is repainted, instead of rebuilding the whole zoom.
    PintaQuadro(zoom_, c, r, TamCelula, Tinta);
}

void PaginaFotos::Image9MouseDown(QPoint ponto)
{
    Tinta = Image9->Imagem().pixelColor(ponto);
}

void PaginaFotos::Bd1MouseDown()
{
    // The grid toggles the drawn square between LadoZoom and LadoZoom − 1. The smaller size leaves
    // a line of the background between pixels.
    TamCelula = TamCelula == LadoZoom - 1 ? LadoZoom : LadoZoom - 1;
    RedesenhaZoom();
}

void PaginaFotos::Bd7MouseDown()
{
    // This toggles the zoom's cursor between an arrow and a cross.
    Img8->setCursor(Img8->cursor().shape() == Qt::ArrowCursor ? Qt::CrossCursor : Qt::ArrowCursor);
}

void PaginaFotos::OperaFace(const std::function<QImage(const QImage&)>& operacao, bool celulaPropria)
{
    Gdado->setEnabled(true);
    QImage& fita = FitaSelecionada();
    // The operation gets a copy of the face and returns its replacement, which PoeFace writes back
    // at FaceX.
    const QImage nova = operacao(Face(fita, FaceX()));
    PoeFace(fita, FaceX(), nova);
    if (FaceSel == 0)
        PoeFace(fita, XCelulaRepetida, celulaPropria ? operacao(Face(fita, XCelulaRepetida)) : nova);
    RedesenhaZoom();
}

void PaginaFotos::Bt10MouseDown()
{
    Abook1->setCurrentWidget(Zoom);
    // The whole selected strip is replaced by the default one, not just the selected face.
    FitaSelecionada() = FaixaDadoPadrao();
    RedesenhaZoom();
}

void PaginaFotos::Bt11MouseDown()
{
    Abook1->setCurrentWidget(Zoom);
    const QString nome = Opic(QStringLiteral("Arquivo de dados"));
    // Both tests may match; the picture is decided first so a failure leaves strip and sheet alone.
    QImage figura, folha = jogo_.Folha;
    // The name is tested for these texts anywhere, not only at its end. A cancelled dialog matches
    // none, so only the zoom is redrawn.
    if (nome.contains(QLatin1String(".bmp")) || nome.contains(QLatin1String(".dib")))
        figura = CarregaBmp(nome);
    if (nome.contains(QLatin1String(".jpg")))
        figura = folha = Em24Bits(DecodificaJpeg(nome));
    if (!figura.isNull()) {
        jogo_.Folha = folha;
        EsticaNaFita(FitaSelecionada(), figura);
    }
    RedesenhaZoom();
}

void PaginaFotos::GdadoClick()
{
    Abook1->setCurrentWidget(Zoom);
    // Only the selected strip is saved, under the name in Edit1.
    GravaBmp24(FitaSelecionada(), jogo_.DirJogo + Edit1->text() + QStringLiteral(".bmp"));
    Gdado->setEnabled(false);
}
