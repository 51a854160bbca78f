// The editor page 'Edicao': the book text, tag menu, colour palettes, find, and the
// buttons that save, test and preview the book.
#include "editor/janelas/PaginaEditor.h"
#include "editor/Editor.h"
#include "ui/Controles.h"
#include "ui/Pele.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

PaginaEditor::PaginaEditor(QWidget* pai, const QImage& btUp, const QImage& btDw, const QColor& corPagina)
    : QWidget(pai)
{
    // Monospaced and unwrapped, each line of the book is one row of the pane, so a block of the
    // document is also a line on screen.
    Texto = new QPlainTextEdit(this);
    Texto->setGeometry(140, 25, 640, 400);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSize(10);
    Texto->setFont(courier);
    Texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    Texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Label7 = NovoRotulo(this, QStringLiteral("Diretório do jogo"), QRect(275, 8, 500, 14), QStringLiteral("Arial"), 11,
                        true, QColor(0, 0, 128));
    Image5 = new QLabel(this);
    Image5->setGeometry(5, 5, 49, 39);
    // `PegaCor` later reads colours straight from these pixmaps.
    Image5->setPixmap(QPixmap::fromImage(PaletaEspectro()));
    Image6 = new QLabel(this);
    Image6->setGeometry(55, 5, 49, 39);
    Image6->setPixmap(QPixmap::fromImage(PaletaAmostras()));
    // The filter sends presses on either palette to `eventFilter`, which hands them to `PegaCor`.
    for (QLabel* paleta : {Image5, Image6}) {
        paleta->setCursor(Qt::CrossCursor);
        paleta->installEventFilter(this);
    }
    Shape1 = new QLabel(this);
    Shape1->setGeometry(107, 25, 20, 20);
    Shape1->setFrameShape(QFrame::Box);
    // Without auto-fill the label would not paint the Window colour that `PegaCor` puts in its
    // palette, and the swatch would show nothing.
    Shape1->setAutoFillBackground(true);

    Edit2 = new QLineEdit(this);
    Edit2->setGeometry(5, 47, 130, 21);
    btPesq = new BotaoQuadros(this, QPoint(65, 72), BotaoTresQuadros(Icone::Pesquisar), QStringLiteral("Procurar"));
    btIns = new BotaoQuadros(this, QPoint(100, 72), BotaoTresQuadros(Icone::Inserir), QStringLiteral("Inserir"));
    btSave = new BotaoQuadros(this, QPoint(65, 400), BotaoTresQuadros(Icone::Gravar), QStringLiteral("Gravar"));
    btVer = new BotaoQuadros(this, QPoint(100, 400), BotaoTresQuadros(Icone::Ver), QStringLiteral("Ver a página"));

    SpeedButton3 = new QPushButton(this);
    SpeedButton3->setGeometry(5, 75, 16, 6);
    SpeedButton3->setToolTip(QStringLiteral("Variáveis e valores"));

    Lb1 = new QListWidget(this);
    Lb1->setGeometry(10, 105, 121, 291);
    Lb1->setFrameShape(QFrame::NoFrame);
    QFont menu(QStringLiteral("MS Sans Serif"));
    menu.setPointSize(8);
    menu.setBold(true);
    Lb1->setFont(menu);
    QPalette pal = Lb1->palette();
    pal.setColor(QPalette::Base, corPagina);
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    Lb1->setPalette(pal);
    // The rows are added in `MenuTags()` order, so a row number is also an index into
    // `MenuTags()`, which `EscolheModelo` relies on.
    for (const EntradaMenuTag& e : MenuTags())
        Lb1->addItem(e.entrada);

    TesJog = new BotaoImagem(this, QPoint(145, 9), btUp, btDw, QStringLiteral("Testar o jogo"));
    NovoRotulo(this, QStringLiteral("Testar o jogo"), QRect(174, 8, 95, 14), QStringLiteral("Arial"), 11, true,
               QColor(0, 0, 128));

    // A non-modal tool window, so the text can still be edited while it stays open.
    Achar = new QDialog(this, Qt::Tool);
    Achar->setWindowTitle(QStringLiteral("Procurar"));
    Achar->setModal(false);
    auto* linha = new QHBoxLayout(Achar);
    linha->addWidget(new QLabel(QStringLiteral("Procurar:"), Achar));
    AcharTexto = new QLineEdit(Achar);
    linha->addWidget(AcharTexto);
    auto* proximo = new QPushButton(QStringLiteral("Localizar próxima"), Achar);
    // As the default button, Enter in `AcharTexto` presses "Localizar próxima".
    proximo->setDefault(true);
    linha->addWidget(proximo);

    connect(proximo, &QPushButton::clicked, this, &PaginaEditor::AchaProximo);
    // A clicked item becomes its row, the index `EscolheModelo` expects.
    connect(Lb1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { EscolheModelo(Lb1->row(item)); });
    connect(btIns, &BotaoQuadros::pressionado, this, &PaginaEditor::Insere);
    connect(btPesq, &BotaoQuadros::pressionado, this, &PaginaEditor::MostraAchar);
    // These buttons only re-emit as the page's signals; for "Ver a página" both the press and the
    // release go out.
    connect(btSave, &BotaoQuadros::pressionado, this, &PaginaEditor::salvar);
    connect(btVer, &BotaoQuadros::pressionado, this, &PaginaEditor::verPressionado);
    connect(btVer, &BotaoQuadros::solto, this, &PaginaEditor::verSolto);
    connect(TesJog, &BotaoImagem::pressionado, this, &PaginaEditor::testar);
    connect(SpeedButton3, &QPushButton::clicked, this, &PaginaEditor::alternaVariaveis);
}

// Returns false in every case, so the palettes still receive their own events.
bool PaginaEditor::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress && (alvo == Image5 || alvo == Image6))
        PegaCor(static_cast<QLabel*>(alvo), static_cast<QMouseEvent*>(evento)->position().toPoint());
    return false;
}

void PaginaEditor::PegaCor(QLabel* paleta, QPoint ponto)
{
    // The click point is in the label's coordinates and is used as a pixel of its image; a click
    // on the label but outside the image is ignored.
    const QImage img = paleta->pixmap().toImage();
    if (!img.rect().contains(ponto))
        return;
    const QColor cor = img.pixelColor(ponto);
    Edit2->setText(CorParaTag(cor));
    QPalette pal = Shape1->palette();
    pal.setColor(QPalette::Window, cor);
    Shape1->setPalette(pal);
}

void PaginaEditor::EscolheModelo(int entrada)
{
    // Row -1, when no item is given, and rows past the menu's end leave the field unchanged.
    if (entrada >= 0 && entrada < int(MenuTags().size()))
        Edit2->setText(MenuTags()[size_t(entrada)].modelo);
}

void PaginaEditor::Insere()
{
    // Inserted straight at the caret: same text as a paste, and the clipboard is left alone.
    Texto->textCursor().insertText(Edit2->text());
    // The focus goes back to the text so typing continues at the caret.
    Texto->setFocus();
}

void PaginaEditor::MostraAchar()
{
    // It is moved to the same place each time; `raise` brings it forward when it is already open.
    Achar->move(240, 7);
    Achar->show();
    Achar->raise();
}

void PaginaEditor::AchaProximo()
{
    QTextCursor cursor = Texto->textCursor();
    // The member shares its name with the free function, hence the `::`, which receives the whole
    // text, the selection's start and length and the text sought; a negative result leaves the
    // selection as it was.
    const qsizetype achado = ::AchaProximo(Texto->toPlainText(), cursor.selectionStart(),
                                           cursor.selectionEnd() - cursor.selectionStart(), AcharTexto->text());
    if (achado < 0)
        return;
    cursor.setPosition(int(achado));
    // The selection covers the found text, e.g. a hit at 120 for "fim" selects 120 to 123.
    cursor.setPosition(int(achado + AcharTexto->text().size()), QTextCursor::KeepAnchor);
    Texto->setTextCursor(cursor);
    Texto->setFocus();
}

int PaginaEditor::LinhaDoCursor() const
{
    // With lines unwrapped, this block number is also the row on screen.
    return Texto->textCursor().blockNumber();
}
