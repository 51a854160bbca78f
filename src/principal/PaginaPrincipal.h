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

class PaginaPrincipal : public QWidget {
    Q_OBJECT
public:
    PaginaPrincipal(QWidget* pai, const QColor& corPagina);

    // Shows the library's data: the catalogue, the info button and browser, the download status.
    void Mostra(const Biblioteca& b);
    // The catalogue item's place in outline order, or -1.
    int IndiceDoItem(const QTreeWidgetItem* item) const;
    // The info browser, created on its first page.
    void NavegaWeb3(const QString& endereco);
    void ParaWeb3();

    QLabel *Logo, *Image4, *Label1, *LabTit, *Label3;
    BotaoImagem *btRodar, *btNovo, *btLoad, *btNorv;
    BotaoQuadros* btInfo;
    QTreeWidget* Indice2;
    Navegador* Web3 = nullptr;
    QWidget* Config;
    QLineEdit *Server, *Proxy, *PrPort, *Login, *Senha;
    QLabel* Stk2;
    Lampada* Shp2;
    BarraMedidor* G2;
    QPushButton* SpeedButton2;

private:
    void MostraIndice2(const std::vector<ItemContorno>& itens);
    void MostraFigura(QTreeWidgetItem* item, bool aberto);

    std::vector<ItemContorno> indice2_; // what the outline shows
    QIcon figuraFolha_, figuraAberta_, figuraFechada_;
    int topoWeb3_ = 1340;
};
