// The instruction e-book page 'Ebook': the index outline and the browser `NavegadorEbook`.
#include "biblioteca/janelas/AbaEbook.h"
#include "controles/Controles.h"
#include "controles/Navegador.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

// The browser is not made here, only when the page is first shown. The light starts dark red, the
// idle colour.
AbaEbook::AbaEbook(QWidget* pai, QLineEdit* server, const QString& dirProg, const QColor& corAba)
    : QWidget(pai), server_(server), dirProg_(dirProg)
{
    Cabecalho = NovoCabecalho(this, QStringLiteral("Instruções"), QRect(15, 5, 201, 24));
    Indice = new QTreeWidget(this);
    Indice->setGeometry(15, 35, 201, 331);
    Indice->setHeaderHidden(true);
    Indice->setFrameShape(QFrame::NoFrame);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    f.setBold(true);
    Indice->setFont(f);
    Indice->setStyleSheet(
        QStringLiteral("QTreeWidget { background: %1; color: white; } QTreeWidget::item { height: 15px; }").arg(corAba.name()));

    auto* painel = new QWidget(this);
    painel->setGeometry(0, 370, 229, 30);
    BotaoInterrompe = new QPushButton(painel);
    BotaoInterrompe->setGeometry(5, 9, 19, 15);
    BotaoInterrompe->setToolTip(QStringLiteral("Interrompe"));
    LuzEbook = new QLabel(painel);
    LuzEbook->setGeometry(27, 10, 15, 5);
    LuzEbook->setAutoFillBackground(true);
    MedidorEbook = BarraMedidor::Progresso(painel, QPoint(27, 18));
    Luz(QColor(128, 0, 0));

    connect(Indice, &QTreeWidget::itemClicked, this, [this] { AbreItemDoIndice(); });
    connect(BotaoInterrompe, &QPushButton::clicked, this, &AbaEbook::Interrompe);
}

// `pais` holds the last item of each level above the current one. Cutting it to `nivel` leaves the
// current item's ancestors. For levels 0, 1, 1, 0, the second and third items go under the first,
// and the fourth is top-level. This relies on `LeContorno` never letting a level jump by more than
// one.
void AbaEbook::MostraIndice(const Contorno& contorno)
{
    Indice->clear();
    std::vector<QTreeWidgetItem*> pais;
    for (const ItemContorno& item : contorno.itens) {
        pais.resize(size_t(item.nivel));
        auto* novo = pais.empty() ? new QTreeWidgetItem(Indice) : new QTreeWidgetItem(pais.back());
        // The title shows; the line as the index writes it, page and all, stays behind it.
        novo->setText(0, TituloDoItemEbook(item.texto));
        novo->setData(0, Qt::UserRole, item.texto);
        novo->setToolTip(0, AlvoDoItem(item.texto));
        pais.push_back(novo);
    }
}

void AbaEbook::AbreItemDoIndice()
{
    // Any load under way is stopped first, even when the clicked item is only a title.
    Para();
    const QTreeWidgetItem* item = Indice->currentItem();
    if (!item)
        return;
    const QString texto = item->data(0, Qt::UserRole).toString();
    switch (TipoDoItem(texto)) {
    case TipoItemEbook::Servidor: {
        // The server field gets back the address with its "/" added, so the correction shows to
        // the person.
        QString server = server_->text();
        const QString endereco = EnderecoServidor(server, AlvoDoItem(texto));
        server_->setText(server);
        Navega(endereco);
        break;
    }
    case TipoItemEbook::Local: Navega(EnderecoLocal(dirProg_, AlvoDoItem(texto))); break;
    case TipoItemEbook::Titulo: break;
    }
}

void AbaEbook::Interrompe()
{
    Para();
    // `Para` may not fire the browser's end signal, so the light and meter are reset here too.
    Luz(QColor(128, 0, 0));
    MedidorEbook->MostraProgresso(0);
}

void AbaEbook::Navega(const QString& endereco)
{
    // The address is kept so that a browser made later can load it.
    endereco_ = QUrl::fromUserInput(endereco);
    if (NavegadorEbook)
        NavegadorEbook->Carrega(endereco_);
}

void AbaEbook::Para()
{
    if (NavegadorEbook)
        NavegadorEbook->Para();
}

void AbaEbook::showEvent(QShowEvent*)
{
    // This runs on every show, but `CriaNavegador` makes the browser only once.
    CriaNavegador();
}

void AbaEbook::CriaNavegador()
{
    // The browser is costly to start, so the page makes it when first shown.
    if (NavegadorEbook)
        return;
    NavegadorEbook = new Navegador(this);
    NavegadorEbook->setGeometry(230, -2, 553, 429);
    NavegadorEbook->show();
    connect(NavegadorEbook, &Navegador::comecou, this, [this] {
        Luz(QColor(255, 0, 0));
        MedidorEbook->MostraProgresso(0);
    });
    connect(NavegadorEbook, &Navegador::progresso, this, [this](int valor) { MedidorEbook->MostraProgresso(valor); });
    connect(NavegadorEbook, &Navegador::terminou, this, [this] { Luz(QColor(128, 0, 0)); });
    // An item clicked before the page was first shown is loaded now.
    if (!endereco_.isEmpty())
        NavegadorEbook->Carrega(endereco_);
}

void AbaEbook::Luz(QColor cor)
{
    // The label fills its background, set in the constructor, so the palette's Window colour is
    // what shows as the light.
    QPalette pal = LuzEbook->palette();
    pal.setColor(QPalette::Window, cor);
    LuzEbook->setPalette(pal);
}
