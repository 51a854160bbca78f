// The picture page 'Fotos': the album of eight portraits filled from a photo sheet, and the
// dice-face editor with its six-times zoom. Both edit the game's own pictures.
#pragma once
#include "fotos/Faces.h"
#include "motor/Erro.h"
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

class AbaFotos : public QWidget {
    Q_OBJECT
public:
    // Runs a handler so that a reported failure ends it and reaches the error report; asked for
    // during a fight round, it runs after the round, so it holds copies of what it uses.
    AbaFotos(QWidget* pai, Jogo& jogo, Biblioteca& biblioteca, const QColor& corAba, Protecao protege);

    // The picture open dialog `EscolheFigura`: shown with the given title, it returns the chosen file,
    // or nothing on cancel. A test may replace it.
    std::function<QString(const QString& titulo)> EscolheFigura;

    // Album, on the left.
    QLabel* NumerosAlbum;
    ImagemFotos* Galeria;
    QLabel* MarcaAlbum;
    QToolButton* GravaAlbum;
    BotaoImagem *BotaoDesfazAlbum, *BotaoFolha;
    QScrollArea* RolagemFolha;
    ImagemFotos* FolhaFotos;
    // The club's photo sheets: the button, its list and its download status.
    BotaoImagem* BotaoClube;
    QLabel* RotuloClube;
    QListWidget* ListaFotos;
    Lampada* LuzClube;
    BarraMedidor* MedidorClube;
    QLabel* StatusClube;
    // The small notebook on the right: 'Default' and 'Zoom'.
    QStackedWidget* AbasDado;
    QWidget* Default;
    QWidget* Zoom;
    // Dice-face editor.
    QLineEdit* NomeDado;
    QToolButton* GravaDado;
    ImagemFotos *MatDadAt, *MatDadDf;
    QLabel* MarcaFace;
    BotaoImagem *BotaoDadoPadrao, *BotaoCarregaDado;
    ImagemFotos* ZoomFace;
    ImagemFotos* PaletaZoom;
    QLabel* AmostraTinta;
    BotaoImagem *BotaoGrade, *BotaoLimpaFace, *BotaoDesfazFace, *BotaoDesloca, *BotaoDeslocaVertical, *BotaoEspelha,
        *BotaoPonteiro, *BotaoNegativo;
    QLabel *FiguraDeslocamentos, *FiguraPonteiro; // legends of BotaoDesloca to BotaoEspelha and of BotaoPonteiro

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
    void MontaDados(const QColor& corAba);
    void MontaClub();
    void Liga();

    void EscolheCelulaAlbum(int x);
    void PegaRetrato(QPoint ponto);
    void GravaFotos();
    void DesfazAlbum();
    void AbreFolha();
    void EscolheFace(Fita fita, int x);
    void PintaFace(QPoint ponto, bool shift);
    void PegaTinta(QPoint ponto);
    void AlternaGrade();
    void AlternaPonteiro();
    // A whole-face operation; cell 3 follows face 0 with the same result, or with its own
    // result when `celulaPropria` (the negative inverts cell 3 in place).
    void OperaFace(const std::function<QImage(const QImage&)>& operacao, bool celulaPropria = false);
    void DadoPadrao();
    void CarregaDado();
    void GravaFaceDoDado();

    const QImage& FitaSelecionada() const;
    // The selected strip changed: the game keeps the strips, this page edits a copy.
    void PoeFitaSelecionada(const QImage& fita);
    int FaceX() const { return LarguraFace * FaceSel; }
    void RedesenhaZoom();

    Jogo& jogo_;
    Biblioteca& biblioteca_;
    Protecao protege_;
    QColor fundoZoom_;
    QImage zoom_;
};
