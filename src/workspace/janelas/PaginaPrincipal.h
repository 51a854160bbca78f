// The main page 'Splash': logo, title line, run / new / load / library buttons, the
// catalogue, the info browser and the settings panel.
#pragma once
#include <QWidget>

class BarraMedidor;
class BotaoImagem;
class BotaoQuadros;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class PaginaPrincipal : public QWidget {
    Q_OBJECT
public:
    PaginaPrincipal(QWidget* pai, const QColor& corPagina);

    QLabel *Logo, *Image4, *Label1, *LabTit, *Label3;
    BotaoImagem *btRodar, *btNovo, *btLoad, *btNorv;
    BotaoQuadros* btInfo;
    QTreeWidget* Indice2;
    QWidget* Config;
    QLineEdit *Server, *Proxy, *PrPort, *Login, *Senha;
    QLabel *Stk2, *Shp2;
    BarraMedidor* G2;
    QPushButton* SpeedButton2;
};
