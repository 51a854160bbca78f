// The main page 'Splash': logo, title line, run / new / load / library buttons, the
// catalogue, the info browser and the settings panel.
#include "principal/AbaPrincipal.h"
#include "arte/Pele.h"
#include "biblioteca/Biblioteca.h"
#include "controles/Controles.h"
#include "controles/Navegador.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

const QColor Marinho(0, 0, 128);
const QColor Ardosia(82, 97, 114);

// "Rodar jogo:", "Novo jogo:", "Carregar:": right-aligned against their buttons.
QLabel* RotuloBotao(QWidget* pai, const QString& texto, int direita, int topo)
{
    QLabel* r = NovoRotulo(pai, texto, QRect(direita - 150, topo, 150, 18), QStringLiteral("Arial"), 13, true, Marinho,
                           Qt::AlignRight | Qt::AlignTop);
    QFont f = r->font();
    f.setItalic(true);
    f.setUnderline(true);
    r->setFont(f);
    return r;
}

// A settings box with its caption on the left; the box starts `recuo` pixels after the caption.
QLineEdit* Campo(QWidget* pai, const QString& rotulo, int x, int y, int recuo, int largura)
{
    NovoRotulo(pai, rotulo, QRect(x, y + 2, recuo, 14), QStringLiteral("Arial"), 11, true, Qt::white);
    auto* campo = new QLineEdit(pai);
    campo->setGeometry(x + recuo, y, largura, 16);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    campo->setFont(f);
    return campo;
}

} // namespace

AbaPrincipal::AbaPrincipal(QWidget* pai, const QColor& corAba) : QWidget(pai)
{
    Logo = NovaFigura(this, QPoint(3, 3), LogoPrincipal());
    FiguraTitulo = NovaFigura(this, QPoint(315, 20), TituloPrincipal());
    Versao = NovoRotulo(this, QStringLiteral("4.8g web"), QRect(721, 100, 60, 15), QStringLiteral("Arial"), 12, true,
                        QColor(128, 0, 0));

    // White bold italic on the slate line; a plain label paints its own ground.
    RotuloTitulo = new QLabel(QStringLiteral("JOGO "), this);
    RotuloTitulo->setGeometry(310, 119, 466, 16);
    QFont italica(QStringLiteral("Arial"));
    italica.setPixelSize(13);
    italica.setBold(true);
    italica.setItalic(true);
    RotuloTitulo->setFont(italica);
    RotuloTitulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RotuloTitulo->setContentsMargins(0, 0, 2, 0);
    RotuloTitulo->setAutoFillBackground(true);
    QPalette pal = RotuloTitulo->palette();
    pal.setColor(QPalette::Window, Ardosia);
    pal.setColor(QPalette::WindowText, Qt::white);
    RotuloTitulo->setPalette(pal);

    QLabel* rodar = RotuloBotao(this, QStringLiteral("Rodar jogo:"), 740, 139);
    btRodar = new BotaoImagem(this, QPoint(745, 144), BtUp(), BtDw());
    LigaLegenda(rodar, btRodar);
    btInfo = new BotaoQuadros(this, QPoint(670, 157), BotaoTresQuadros(Icone::Info), QStringLiteral("Informações"));
    btInfo->hide();

    ItensCatalogo = new QTreeWidget(this);
    ItensCatalogo->setGeometry(315, 145, 331, 226);
    ItensCatalogo->setHeaderHidden(true);
    ItensCatalogo->setUniformRowHeights(true); // one line each: a long catalogue is not measured item by item
    // The page's colour through the palette: a style sheet would cost the start its whole set-up.
    QPalette fundo = ItensCatalogo->palette();
    fundo.setColor(QPalette::Base, corAba);
    ItensCatalogo->setPalette(fundo);
    connect(ItensCatalogo, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { MostraFigura(item, true); });
    connect(ItensCatalogo, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { MostraFigura(item, false); });

    QLabel* novo = RotuloBotao(this, QStringLiteral("Novo jogo:"), 740, 246);
    btNovo = new BotaoImagem(this, QPoint(745, 250), BtUp(), BtDw());
    QLabel* carregar = RotuloBotao(this, QStringLiteral("Carregar:"), 740, 271);
    btLoad = new BotaoImagem(this, QPoint(745, 275), BtUp(), BtDw());
    QLabel* biblioteca = RotuloBotao(this, QStringLiteral("Biblioteca:"), 740, 296);
    btNorv = new BotaoImagem(this, QPoint(745, 300), BtUp(), BtDw());
    for (const auto& [legenda, botao] : {std::pair{novo, btNovo}, std::pair{carregar, btLoad}, std::pair{biblioteca, btNorv}})
        LigaLegenda(legenda, botao);

    Faixa = new QLabel(this);
    Faixa->setGeometry(310, 380, 461, 6);
    Faixa->setAutoFillBackground(true);
    Faixa->setPalette(pal);

    Config = new QWidget(this);
    Config->setGeometry(311, 386, 460, 36);
    Config->setAutoFillBackground(true);
    Config->setPalette(pal);
    Server = Campo(Config, QStringLiteral("Servidor:"), 2, 1, 50, 150);
    Proxy = Campo(Config, QStringLiteral("Proxy:"), 210, 1, 36, 110);
    PrPort = Campo(Config, QStringLiteral("Porta:"), 362, 1, 36, 40);
    PrPort->setToolTip(QStringLiteral("A porta do proxy (a do servidor vai no campo Servidor, depois de \":\")"));
    Login = Campo(Config, QStringLiteral("Login:"), 2, 19, 36, 66);
    Senha = Campo(Config, QStringLiteral("Senha:"), 108, 19, 38, 66);
    MascaraSenha(Senha);
    // `LoginKeyPress`: Enter in the login goes on to the password.
    connect(Login, &QLineEdit::returnPressed, Senha, [this] { Senha->setFocus(); });
    StatusLivros = NovoRotulo(Config, QStringLiteral("Status download"), QRect(219, 23, 128, 12), QStringLiteral("Arial"), 10,
                              false, QColor(0, 255, 255));
    BotaoInterrompe = new BotaoCinza(Config, QRect(350, 25, 13, 7));
    BotaoInterrompe->setToolTip(QStringLiteral("Interrompe o download"));
    LuzLivros = new Lampada(Config, QPoint(367, 26), LuzParada);
    MedidorLivros = BarraMedidor::Progresso(Config, QPoint(385, 26), 60);
}

void AbaPrincipal::Mostra(const Biblioteca& b)
{
    MostraCatalogo(b.ItensCatalogo);
    btInfo->setVisible(b.btInfoVisivel);
    topoInfo_ = b.TopoInfo;
    if (NavegadorInfo)
        NavegadorInfo->move(312, topoInfo_);
    MostraCanal(b.CanalLivros, LuzLivros, MedidorLivros, StatusLivros);
}

void AbaPrincipal::MostraCatalogo(const std::vector<ItemContorno>& itens)
{
    if (itens == itensCatalogo_)
        return;
    itensCatalogo_ = itens;
    ItensCatalogo->clear();
    // Built apart and put in at once: each item added to a shown tree would cost the view a
    // round of signals and layout, which a long catalogue turned into minutes and gigabytes.
    QList<QTreeWidgetItem*> topo;
    std::vector<QTreeWidgetItem*> todos, pais;
    todos.reserve(itens.size());
    for (size_t i = 0; i < itens.size(); ++i) {
        pais.resize(size_t(itens[i].nivel));
        // A book shows its title; where it lies in the library is its tooltip.
        const std::optional<LocalLivro> local = LocalDoItem(itens[i].texto);
        auto* item = new QTreeWidgetItem(QStringList{local ? itens[i].texto.section(u':', 0, 0) : itens[i].texto});
        if (local)
            item->setToolTip(0, itens[i].texto.section(u':', 1));
        item->setData(0, Qt::UserRole, int(i));
        if (pais.empty())
            topo << item;
        else
            pais.back()->addChild(item);
        pais.push_back(item);
        todos.push_back(item);
    }
    for (QTreeWidgetItem* item : todos)
        MostraFigura(item, true); // every branch is shown open
    ItensCatalogo->addTopLevelItems(topo);
    const QSignalBlocker bloqueio(ItensCatalogo); // the figures are set: no signal per item opened
    ItensCatalogo->expandAll();
}

// A leaf, an open branch and a closed branch each have their picture.
// The three pictures are made once and shared by every item: one per item took a catalogue of
// 80,000 lines to gigabytes. They are made with the first catalogue, since looking them up in
// the icon theme cost the start a few milliseconds.
void AbaPrincipal::MostraFigura(QTreeWidgetItem* item, bool aberto)
{
    if (figuraFolha_.isNull()) {
        figuraFolha_ = style()->standardIcon(QStyle::SP_FileIcon);
        figuraAberta_ = style()->standardIcon(QStyle::SP_DirOpenIcon);
        figuraFechada_ = style()->standardIcon(QStyle::SP_DirClosedIcon);
    }
    item->setIcon(0, item->childCount() == 0 ? figuraFolha_ : aberto ? figuraAberta_ : figuraFechada_);
}

int AbaPrincipal::IndiceDoItem(const QTreeWidgetItem* item) const
{
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void AbaPrincipal::NavegaInfo(const QString& endereco)
{
    // The browser is costly to start, so it is made for the first info page.
    if (!NavegadorInfo) {
        NavegadorInfo = new Navegador(this);
        NavegadorInfo->setGeometry(312, topoInfo_, 344, 246);
        NavegadorInfo->show();
    }
    NavegadorInfo->Carrega(QUrl::fromUserInput(endereco));
}

void AbaPrincipal::ParaInfo()
{
    if (NavegadorInfo)
        NavegadorInfo->Para();
}
