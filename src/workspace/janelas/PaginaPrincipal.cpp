// The main page 'Splash': logo, title line, run / new / load / library buttons, the
// catalogue, the info browser and the settings panel.
#include "workspace/janelas/PaginaPrincipal.h"
#include "runtime/EstadoJogo.h"
#include "ui/Controles.h"
#include "ui/Pele.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QColor Marinho(0, 0, 128);
const QColor Ardosia(82, 97, 114);

// "Rodar jogo:", "Novo jogo:", "Carregar:": right-aligned against their buttons.
QLabel* RotuloBotao(QWidget* pai, const QString& texto, int direita, int topo)
{
    // The box ends at `direita` and reaches 150 pixels left of it: for 740 it spans 590 to 740,
    // leaving a 5-pixel gap before the button placed at 745.
    QLabel* r = NovoRotulo(pai, texto, QRect(direita - 150, topo, 150, 18), QStringLiteral("Arial"), 13, true, Marinho,
                           Qt::AlignRight | Qt::AlignTop);
    QFont f = r->font();
    f.setItalic(true);
    f.setUnderline(true);
    r->setFont(f);
    return r;
}

QLineEdit* Campo(QWidget* pai, const QString& rotulo, int x, int y, int largura)
{
    // The caption sits 2 pixels below the 16-pixel box's top so its 14-pixel line falls inside it,
    // and the box starts 48 pixels right of the caption's start.
    NovoRotulo(pai, rotulo, QRect(x, y + 2, 60, 14), QStringLiteral("Arial"), 11, true, Qt::white);
    auto* campo = new QLineEdit(pai);
    // Each next caption starts 2 pixels past the box before it: Servidor's box spans 50 to 190,
    // Proxy's caption starts at 192, and its box spans 240 to 330, ahead of Porta at 332.
    campo->setGeometry(x + 48, y, largura, 16);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    campo->setFont(f);
    return campo;
}

} // namespace

PaginaPrincipal::PaginaPrincipal(QWidget* pai, const QColor& corPagina) : QWidget(pai)
{
    Logo = NovaFigura(this, QPoint(3, 3), LogoPrincipal());
    Image4 = NovaFigura(this, QPoint(315, 20), TituloPrincipal());
    Label1 = NovoRotulo(this, QStringLiteral("4.8g web"), QRect(721, 100, 60, 15), QStringLiteral("Arial"), 12, true,
                        QColor(128, 0, 0));

    LabTit = NovoRotulo(this, QStringLiteral("JOGO "), QRect(310, 119, 466, 16), QStringLiteral("Arial"), 13, true,
                        Qt::white, Qt::AlignRight | Qt::AlignVCenter);
    QFont italica = LabTit->font();
    italica.setItalic(true);
    LabTit->setFont(italica);
    // The title line is made opaque so the style sheet's background fills it behind the
    // right-aligned, padded text.
    LabTit->setAttribute(Qt::WA_TranslucentBackground, false);
    LabTit->setStyleSheet(QStringLiteral("background: %1; color: white; padding-right: 2px;").arg(Ardosia.name()));
    // This palette carries the title's background colour and is shared below by the strip `Label3`
    // and the panel `Config`.
    QPalette pal = LabTit->palette();
    pal.setColor(QPalette::Window, Ardosia);

    RotuloBotao(this, QStringLiteral("Rodar jogo:"), 740, 139);
    btRodar = new BotaoImagem(this, QPoint(745, 144), BtUp(), BtDw());
    btInfo = new BotaoQuadros(this, QPoint(670, 157), BotaoTresQuadros(Icone::Info), QStringLiteral("Informações"));
    btInfo->hide();

    Indice2 = new QTreeWidget(this);
    Indice2->setGeometry(315, 145, 331, 226);
    Indice2->setHeaderHidden(true);
    // The catalogue takes its background from the page colour the caller passes in.
    Indice2->setStyleSheet(QStringLiteral("QTreeWidget { background: %1; }").arg(corPagina.name()));

    RotuloBotao(this, QStringLiteral("Novo jogo:"), 740, 246);
    btNovo = new BotaoImagem(this, QPoint(745, 250), BtUp(), BtDw());
    RotuloBotao(this, QStringLiteral("Carregar:"), 740, 271);
    btLoad = new BotaoImagem(this, QPoint(745, 275), BtUp(), BtDw());
    RotuloBotao(this, QStringLiteral("Biblioteca:"), 740, 296);
    btNorv = new BotaoImagem(this, QPoint(745, 300), BtUp(), BtDw());

    Label3 = new QLabel(this);
    // The 6-pixel strip ends at y 386, where `Config` begins, so strip and panel form one block
    // below the catalogue.
    Label3->setGeometry(310, 380, 461, 6);
    Label3->setAutoFillBackground(true);
    Label3->setPalette(pal);

    Config = new QWidget(this);
    Config->setGeometry(311, 386, 460, 36);
    Config->setAutoFillBackground(true);
    Config->setPalette(pal);
    // Server, Proxy and PrPort share the top row at y 1. Login and Senha share the second row at y
    // 19, and Senha's box ends at 260, just before the download status caption at 262.
    Server = Campo(Config, QStringLiteral("Servidor:"), 2, 1, 140);
    Proxy = Campo(Config, QStringLiteral("Proxy:"), 192, 1, 90);
    PrPort = Campo(Config, QStringLiteral("Porta:"), 332, 1, 40);
    Login = Campo(Config, QStringLiteral("Login:"), 2, 19, 80);
    Senha = Campo(Config, QStringLiteral("Senha:"), 132, 19, 80);
    Senha->setEchoMode(QLineEdit::Password);
    Stk2 = NovoRotulo(Config, QStringLiteral("Status download"), QRect(262, 21, 110, 14), QStringLiteral("Arial"), 10,
                      false, Qt::white);
    Shp2 = new QLabel(Config);
    Shp2->setGeometry(380, 22, 15, 5);
    Shp2->setAutoFillBackground(true);
    QPalette lampada = Shp2->palette();
    lampada.setColor(QPalette::Window, QColor(128, 0, 0));
    Shp2->setPalette(lampada);
    // The meter shares x 380 with the lamp and sits 2 pixels below the lamp's 5-pixel bar, which
    // ends at y 27. The abort button is to their right at 436.
    G2 = BarraMedidor::Progresso(Config, QPoint(380, 29));
    SpeedButton2 = new QPushButton(Config);
    SpeedButton2->setGeometry(436, 20, 19, 15);
    SpeedButton2->setToolTip(QStringLiteral("Aborta o download"));
}
