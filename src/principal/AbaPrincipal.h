// The main page 'Splash': logo, title line, run / new / load / library buttons, the
// catalogue, the info browser and the settings panel.
#pragma once
#include "biblioteca/IndiceEbook.h"
#include <QIcon>
#include <QWidget>
#include <vector>

class BarraMedidor;
class Biblioteca;
class BotaoImagem;
class BotaoQuadros;
class Lampada;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Navegador;

class AbaPrincipal : public QWidget {
    Q_OBJECT
public:
    AbaPrincipal(QWidget* pai, const QColor& corAba);

    // Shows the library's data: the catalogue, the info button and browser, the download status.
    void Mostra(const Biblioteca& b);
    // The catalogue item's place in outline order, or -1.
    int IndiceDoItem(const QTreeWidgetItem* item) const;
    // The info browser, created on its first page.
    void NavegaInfo(const QString& endereco);
    void ParaInfo();

    QLabel *Logo, *FiguraTitulo, *Versao, *RotuloTitulo, *Faixa;
    BotaoImagem *btRodar, *btNovo, *btLoad, *btNorv;
    BotaoQuadros* btInfo;
    QTreeWidget* ItensCatalogo;
    Navegador* NavegadorInfo = nullptr;
    QWidget* Config;
    QLineEdit *Server, *Proxy, *PrPort, *Login, *Senha;
    QLabel* StatusLivros;
    Lampada* LuzLivros;
    BarraMedidor* MedidorLivros;
    QPushButton* BotaoInterrompe;

private:
    void MostraCatalogo(const std::vector<ItemContorno>& itens);
    void MostraFigura(QTreeWidgetItem* item, bool aberto);

    std::vector<ItemContorno> itensCatalogo_; // what the outline shows
    QIcon figuraFolha_, figuraAberta_, figuraFechada_;
    int topoInfo_ = 1340;
};
