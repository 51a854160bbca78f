// Small controls shared by every page: image buttons, three-frame buttons, gauges,
// plain labels, and the drag surfaces that move the borderless window.
#pragma once
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QProxyStyle>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <cstdint>

class QAbstractButton;
class QLineEdit;

// A picture that acts as a button: one look while held, another after release. Acts on
// press (`pressionado`); minimise and end listen to `solto`. The handler of a press may open a
// dialog or a browser that receives the release instead: the button rises all the same, once
// the handler is done.
class BotaoFigura : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void pressionado();
    void solto();

protected:
    virtual void MostraPreso() = 0;
    virtual void MostraSolto() = 0;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void Levanta();
};

// A caption that clicks as its button does: a press on its text presses the button (an image
// button acts on the press, a push button on the release, as each does), the pointer shows it can
// be clicked, Tab reaches it (a focus frame drawn around it meanwhile) and Enter or Space acts. Any scale: it is the label's own
// area.
void LigaLegenda(QLabel* legenda, BotaoFigura* botao);
void LigaLegenda(QLabel* legenda, QAbstractButton* botao);

// The small image buttons: the pressed picture while held, the released one after.
class BotaoImagem : public BotaoFigura {
public:
    BotaoImagem(QWidget* pai, QPoint pos, const QImage& solto, const QImage& preso, const QString& dica = {});

protected:
    void MostraPreso() override { setPixmap(preso_); }
    void MostraSolto() override { setPixmap(solto_); }

private:
    QPixmap solto_, preso_;
};

// A 32 x 60 picture of three 32 x 20 frames; only the top frame shows. On press the second
// frame is copied over it, on release the third.
class BotaoQuadros : public BotaoFigura {
public:
    BotaoQuadros(QWidget* pai, QPoint pos, const QImage& quadros, const QString& dica = {});

protected:
    void MostraPreso() override { MostraQuadro(1); }
    void MostraSolto() override { MostraQuadro(2); }

private:
    void MostraQuadro(int quadro);
    QImage quadros_;
};

// A push button with a caption, drawn in the window's style instead of the platform's.
class BotaoPele : public QPushButton {
public:
    BotaoPele(const QString& texto, QWidget* pai, const QRect& lugar);
    // The width that shows the whole of `texto`, `minimo` (the design's width) at the least.
    static int LarguraPara(const QString& texto, int minimo);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A small grey push button in a white frame, pressed or not.
class BotaoCinza : public QPushButton {
public:
    BotaoCinza(QWidget* pai, const QRect& lugar);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A number box drawn in the window's style: an ivory field and two arrow studs.
class CaixaNumero : public QSpinBox {
public:
    CaixaNumero(QWidget* pai, const QRect& lugar);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A horizontal gauge: fore colour up to the value, back colour after (colour values, low byte red).
class BarraMedidor : public QWidget {
public:
    BarraMedidor(QWidget* pai, QPoint pos, int altura);
    // Shows any gauge with the engine's fields, so the controls need not know the engine.
    template <typename Medidor>
    void Mostra(const Medidor& m)
    {
        MostraValores(m.valor, m.maximo, m.largura, m.visivel, m.corFrente, m.corFundo);
    }
    void MostraValores(int valor, int maximo, int largura, bool visivel, uint32_t corFrente, uint32_t corFundo);
    // A progress gauge of the downloads and the e-book, 5 pixels high: an orange bar on a
    // brown ground, from 0 up to `maximo`.
    static BarraMedidor* Progresso(QWidget* pai, QPoint pos, int largura = 50);
    // Repaints only when the filled width changes, so a download's many pieces cost nothing.
    void MostraProgresso(int valor, int maximo = 100);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int Preenchido(int valor, int maximo) const;
    int valor_ = 0, maximo_ = 100;
    uint32_t corFrente_ = 0x00FF00, corFundo_ = 0x804000;
};

// A small coloured bar: the lights of the downloads.
class Lampada : public QWidget {
public:
    Lampada(QWidget* pai, QPoint pos, uint32_t cor);
    // A colour value (low byte red); repaints only when it changes.
    void Acende(uint32_t cor);
    uint32_t Cor() const { return cor_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    uint32_t cor_;
};

// Shows a light colour, a gauge's position out of its maximum and a status text.
void MostraSinais(uint32_t cor, int posicao, int maximo, const QString& texto, Lampada* luz, BarraMedidor* medidor,
                  QLabel* legenda);

// Shows a download channel's light, gauge and status label: any channel with a `Luz`, a
// `Medidor` and a `Legenda` will do, so the controls need not know the library.
template <typename Canal>
void MostraCanal(const Canal& canal, Lampada* luz, BarraMedidor* medidor, QLabel* legenda)
{
    MostraSinais(canal.Luz, canal.Medidor.posicao, canal.Medidor.maximo, canal.Legenda, luz, medidor, legenda);
}

// Password boxes show "*" for each character, whatever the platform's style draws.
class EstiloSenha : public QProxyStyle {
public:
    int styleHint(StyleHint dica, const QStyleOption* opcao = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* retorno = nullptr) const override;
};
// Makes `caixa` a password box drawn with "*".
void MascaraSenha(QLineEdit* caixa);

// Typing cannot make the box's text longer than `maximo` characters; a longer text the program
// puts in (a line of the settings file) stays whole, and can only be shortened.
void LimitaDigitacao(QLineEdit* caixa, int maximo);

// Shows `imagem` on the label unless it already shows those very pixels: a fight repaints
// many times a second and most pictures have not changed.
void MostraImagem(QLabel* rotulo, const QImage& imagem);

// A picture at a fixed place, sized to the picture.
QLabel* NovaFigura(QWidget* pai, QPoint pos, const QImage& imagem);

// A plain label with a fixed place, font and colour; transparent unless given a background.
QLabel* NovoRotulo(QWidget* pai, const QString& texto, QRect lugar, const QString& familia, int pixels, bool negrito, QColor cor,
                   Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop);

// A page's heading: white bold italic serif on navy in a brass frame.
QLabel* NovoCabecalho(QWidget* pai, const QString& texto, QRect lugar);

// Moves a window when the mouse drags any control it watches.
class Arrasto : public QObject {
public:
    explicit Arrasto(QWidget* janela) : QObject(janela), janela_(janela) {}
    void Observa(QWidget* superficie);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QWidget* janela_;
    QObject* superficie_ = nullptr; // the control the drag began on
    QPoint abertura_;
};
