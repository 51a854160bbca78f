// The instruction e-book page 'Ebook': the index outline and the browser `Web2`.
#include "biblioteca/janelas/PaginaEbook.h"
#include "controles/Controles.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include "controles/Navegador.h"

// The browser Web2 is not made here: it stays null until the first showEvent, so Navega and Para
// must check it before use.
PaginaEbook::PaginaEbook(QWidget* pai, QLineEdit* server, const QString& dirProg, const QColor& corPagina)
    : QWidget(pai), server_(server), dirProg_(dirProg)
{
    Image12 = NovoCabecalho(this, QStringLiteral("Instruções"), QRect(15, 5, 201, 24));
    Indice = new QTreeWidget(this);
    Indice->setGeometry(15, 35, 201, 331);
    Indice->setHeaderHidden(true);
    Indice->setFrameShape(QFrame::NoFrame);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    f.setBold(true);
    Indice->setFont(f);
    // The tree is filled with the page colour passed in, and its text is white and bold.
    Indice->setStyleSheet(QStringLiteral("QTreeWidget { background: %1; color: white; } QTreeWidget::item { height: 15px; }")
                              .arg(corPagina.name()));

    auto* painel = new QWidget(this);
    painel->setGeometry(0, 370, 229, 30);
    SpeedButton1 = new QPushButton(painel);
    SpeedButton1->setGeometry(5, 9, 19, 15);
    SpeedButton1->setToolTip(QStringLiteral("Interrompe"));
    Shp1 = new QLabel(painel);
    Shp1->setGeometry(27, 10, 15, 5);
    Shp1->setAutoFillBackground(true);
    G1 = BarraMedidor::Progresso(painel, QPoint(27, 18));
    // The lamp starts dark red, as do SpeedButton1Click and Web2's terminou; bright red, set on
    // comecou, marks a load in progress.
    Luz(QColor(128, 0, 0));

    connect(Indice, &QTreeWidget::itemClicked, this, [this] { IndiceClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, &PaginaEbook::SpeedButton1Click);
}

// pais keeps the chain of open ancestors, and each item's nivel cuts it to that depth. With levels
// 0, 1, 1, 0 the items A, B, C and D become A (holding B and C) and then D, both at the top.
void PaginaEbook::MostraIndice(const Contorno& contorno)
{
    Indice->clear();
    std::vector<QTreeWidgetItem*> pais;
    for (const ItemContorno& item : contorno.itens) {
        pais.resize(size_t(item.nivel));
        auto* novo = pais.empty() ? new QTreeWidgetItem(Indice) : new QTreeWidgetItem(pais.back());
        novo->setText(0, item.texto);
        pais.push_back(novo);
    }
}

void PaginaEbook::IndiceClick()
{
    // Any load in progress stops first, even when the clicked item turns out to be a title that
    // opens nothing.
    Para();
    const QTreeWidgetItem* item = Indice->currentItem();
    if (!item)
        return;
    const QString texto = item->text(0);
    switch (TipoDoItem(texto)) {
    case TipoItemEbook::Servidor: {
        QString server = server_->text();
        const QString endereco = EnderecoServidor(server, AlvoDoItem(texto));
        // The box is rewritten with server after EnderecoServidor has had it, so it shows the
        // value server holds after the call.
        server_->setText(server);
        Navega(endereco);
        break;
    }
    case TipoItemEbook::Local: Navega(EnderecoLocal(dirProg_, AlvoDoItem(texto))); break;
    case TipoItemEbook::Titulo: break;
    }
}

void PaginaEbook::SpeedButton1Click()
{
    Para();
    Luz(QColor(128, 0, 0));
    G1->MostraProgresso(0);
}

void PaginaEbook::Navega(const QString& endereco)
{
    // The address is kept even while Web2 does not exist yet, so that CriaWeb2 can load it when
    // the page is first shown.
    endereco_ = QUrl::fromUserInput(endereco);
    if (Web2)
        Web2->Carrega(endereco_);
}

void PaginaEbook::Para()
{
    if (Web2)
        Web2->Para();
}

void PaginaEbook::showEvent(QShowEvent*)
{
    // This runs on every show, but CriaWeb2 returns at once after the first.
    CriaWeb2();
}

void PaginaEbook::CriaWeb2()
{
    // The browser is costly to start, so the page makes it when first shown.
    if (Web2)
        return;
    Web2 = new Navegador(this);
    Web2->setGeometry(230, -2, 553, 429);
    Web2->show();
    connect(Web2, &Navegador::comecou, this, [this] {
        Luz(QColor(255, 0, 0));
        G1->MostraProgresso(0);
    });
    connect(Web2, &Navegador::progresso, this, [this](int valor) { G1->MostraProgresso(valor); });
    connect(Web2, &Navegador::terminou, this, [this] { Luz(QColor(128, 0, 0)); });
    // An address chosen from the index before the page was first shown is loaded now.
    if (!endereco_.isEmpty())
        Web2->Carrega(endereco_);
}

void PaginaEbook::Luz(QColor cor)
{
    // The fill only shows because the constructor set autoFillBackground on Shp1.
    QPalette pal = Shp1->palette();
    pal.setColor(QPalette::Window, cor);
    Shp1->setPalette(pal);
}
