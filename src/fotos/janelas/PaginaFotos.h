// The picture page 'Fotos': the album of eight portraits filled from a photo sheet, and the
// dice-face editor with its six-times zoom. Both edit the game's own pictures.
#pragma once
#include "fotos/Faces.h"
#include <QImage>
#include <QWidget>
#include <functional>

class BarraMedidor;
class Biblioteca;
class BotaoImagem;
class Jogo;
class Lampada;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// A picture shown at its own size that reports presses of any button in its own coordinates.
class ImagemFotos : public QWidget {
    Q_OBJECT
public:
    ImagemFotos(QWidget* pai, QPoint pos, const QImage& imagem = {});
    void Mostra(const QImage& imagem);
    const QImage& Imagem() const { return imagem_; }

signals:
    void pressionada(QPoint ponto, Qt::KeyboardModifiers teclas);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QImage imagem_;
};

enum class Fita { Ataque, Defesa };

class PaginaFotos : public QWidget {
    Q_OBJECT
public:
    // Runs a handler so that a reported failure ends it and reaches the error report.
    using Protecao = std::function<void(const std::function<void()>&)>;
    PaginaFotos(QWidget* pai, Jogo& jogo, Biblioteca& biblioteca, const QColor& corPagina, Protecao protege);

    // The picture open dialog `Opic`: shown with the given title, it returns the chosen file,
    // or nothing on cancel. A test may replace it.
    std::function<QString(const QString& titulo)> Opic;

    // Album, on the left.
    QLabel* Label12;
    ImagemFotos* Galeria;
    QLabel* Img6;
    QToolButton* GrFotos;
    BotaoImagem *Bt4, *Bt5;
    QScrollArea* ScrollBox1;
    ImagemFotos* Image8;
    // The club's photo sheets: the button, its list and its download status.
    BotaoImagem* Bt6;
    QLabel* Lb63;
    QListWidget* ListaFotos;
    Lampada* Shp3;
    BarraMedidor* G3;
    QLabel* Stk3;
    // The small notebook on the right: 'Default' and 'Zoom'.
    QStackedWidget* Abook1;
    QWidget* Default;
    QWidget* Zoom;
    // Dice-face editor.
    QLineEdit* Edit1;
    QToolButton* Gdado;
    ImagemFotos *MatDadAt, *MatDadDf;
    QLabel* Img7;
    BotaoImagem *Bt10, *Bt11;
    ImagemFotos* Img8;
    ImagemFotos* Image9;
    QLabel* Fink;
    BotaoImagem *Bd1, *Bd2, *Bd3, *Bd4, *Bd5, *Bd6, *Bd7, *Bd8;
    QLabel *Image10, *Image11; // legends of Bd4 to Bd6 and of Bd7

    int CelulaAlbum = 0;
    Fita FitaSel = Fita::Defesa;
    int FaceSel = 0;
    int TamCelula = LadoZoom;
    QColor Tinta = Qt::white;
    QImage FaceDesfazer; // null until a face is selected: "oops" then has nothing to restore

    // Shows the album, the strips, the sheet, the zoom, the markers and the ink.
    void Atualiza();
    // Shows the club's list and its download status.
    void MostraClub();

private:
    void MontaAlbum();
    void MontaDados(const QColor& corPagina);
    void MontaClub();
    void Liga();

    void GaleriaMouseDown(int x);
    void Image8MouseDown(QPoint ponto);
    void GrFotosClick();
    void Bt4MouseDown();
    void Bt5MouseDown();
    void FitaMouseDown(Fita fita, int x);
    void Img8MouseDown(QPoint ponto, bool shift);
    void Image9MouseDown(QPoint ponto);
    void Bd1MouseDown();
    void Bd7MouseDown();
    // A whole-face operation; cell 3 follows face 0 with the same result, or with its own
    // result when `celulaPropria` (the negative inverts cell 3 in place).
    void OperaFace(const std::function<QImage(const QImage&)>& operacao, bool celulaPropria = false);
    void Bt10MouseDown();
    void Bt11MouseDown();
    void GdadoClick();

    QImage& FitaSelecionada();
    int FaceX() const { return LarguraFace * FaceSel; }
    void RedesenhaZoom();

    Jogo& jogo_;
    Biblioteca& biblioteca_;
    Protecao protege_;
    QColor fundoZoom_;
    QImage zoom_;
};
