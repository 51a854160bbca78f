// Small controls shared by every page: image buttons, three-frame buttons, gauges,
// plain labels, and the drag surfaces that move the borderless window.
#include "controles/Controles.h"
#include "arte/Cores.h"
#include "arte/Pele.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QStyleOptionSpinBox>
#include <QValidator>

void BotaoFigura::mousePressEvent(QMouseEvent*)
{
    MostraPreso();
    repaint(); // the pressed look shows before the work the press starts
    emit pressionado();
    // Released meanwhile (the release went to a dialog the handler opened), or still held: then
    // the release may go to a widget the handler created, so every release counts.
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        Levanta();
    else
        qApp->installEventFilter(this);
}

void BotaoFigura::mouseReleaseEvent(QMouseEvent*)
{
    Levanta();
    emit solto();
}

bool BotaoFigura::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease)
        Levanta();
    return QLabel::eventFilter(alvo, evento);
}

void BotaoFigura::Levanta()
{
    qApp->removeEventFilter(this);
    MostraSolto();
}

namespace {

// The focus mark over a caption: the style's focus frame around its words, drawn on top of
// them so the caption's font, colour and room stay as the design has them.
class MarcaDeFoco : public QWidget {
public:
    explicit MarcaDeFoco(QWidget* legenda) : QWidget(legenda) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionFocusRect opcao;
        opcao.initFrom(this);
        opcao.backgroundColor = palette().color(QPalette::Window);
        QPainter p(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opcao, &p, this);
    }
};

// Hands a caption's presses and keys to its button.
class EncaminhaLegenda : public QObject {
public:
    EncaminhaLegenda(QLabel* legenda, QWidget* botao) : QObject(legenda), botao_(botao), marca_(new MarcaDeFoco(legenda))
    {
        marca_->hide();
        legenda->setCursor(Qt::PointingHandCursor);
        legenda->setFocusPolicy(Qt::TabFocus);
        legenda->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
            marca_->setGeometry(static_cast<QWidget*>(alvo)->rect());
            marca_->setVisible(static_cast<QWidget*>(alvo)->hasFocus());
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            // The same press at the button's middle, so it looks and acts as pressed there.
            const auto* m = static_cast<QMouseEvent*>(evento);
            if (m->button() != Qt::LeftButton || !Ativo())
                return false;
            const QPointF meio = QRectF(botao_->rect()).center();
            QMouseEvent igual(evento->type(), meio, botao_->mapToGlobal(meio), m->button(), m->buttons(), m->modifiers());
            QCoreApplication::sendEvent(botao_, &igual);
            return true;
        }
        case QEvent::KeyPress: {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter && tecla != Qt::Key_Space)
                return false;
            for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                if (!Ativo())
                    break;
                const QPointF meio = QRectF(botao_->rect()).center();
                QMouseEvent clique(tipo, meio, botao_->mapToGlobal(meio), Qt::LeftButton,
                                   tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(botao_, &clique);
            }
            return true;
        }
        default: return false;
        }
    }

private:
    // A hidden or disabled button takes no click from its caption either.
    bool Ativo() const { return botao_ && botao_->isVisible() && botao_->isEnabled(); }

    QPointer<QWidget> botao_;
    QWidget* marca_;
};

} // namespace

void LigaLegenda(QLabel* legenda, BotaoFigura* botao)
{
    new EncaminhaLegenda(legenda, botao);
}

void LigaLegenda(QLabel* legenda, QAbstractButton* botao)
{
    new EncaminhaLegenda(legenda, botao);
}

BotaoImagem::BotaoImagem(QWidget* pai, QPoint pos, const QImage& solto, const QImage& preso, const QString& dica)
    : BotaoFigura(pai), solto_(QPixmap::fromImage(solto)), preso_(QPixmap::fromImage(preso))
{
    setPixmap(solto_);
    setGeometry(QRect(pos, solto.size()));
    setToolTip(dica);
    setCursor(Qt::DragMoveCursor);
}

BotaoQuadros::BotaoQuadros(QWidget* pai, QPoint pos, const QImage& quadros, const QString& dica)
    : BotaoFigura(pai), quadros_(quadros.convertToFormat(QImage::Format_ARGB32))
{
    setGeometry(pos.x(), pos.y(), 32, 20);
    setToolTip(dica);
    setPixmap(QPixmap::fromImage(quadros_.copy(0, 0, 32, 20)));
}

void BotaoQuadros::MostraQuadro(int quadro)
{
    // The chosen frame is copied over the top one, which stays that way until the next copy.
    QPainter p(&quadros_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), quadros_.copy(0, 20 * quadro, 32, 20));
    p.end();
    setPixmap(QPixmap::fromImage(quadros_.copy(0, 0, 32, 20)));
}

BotaoPele::BotaoPele(const QString& texto, QWidget* pai, const QRect& lugar) : QPushButton(texto, pai)
{
    setGeometry(lugar);
    setCursor(Qt::PointingHandCursor);
    setFont(FonteBotaoTexto()); // what it paints with, so its size hint and its room measure true
}

int BotaoPele::LarguraPara(const QString& texto, int minimo)
{
    // A few pixels each side, off the rounded corners.
    return std::max(minimo, QFontMetrics(FonteBotaoTexto()).horizontalAdvance(texto) + 8);
}

void BotaoPele::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, BotaoTexto(size(), text(), isDown()));
}

BotaoCinza::BotaoCinza(QWidget* pai, const QRect& lugar) : QPushButton(pai)
{
    setGeometry(lugar);
}

void BotaoCinza::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(rect().adjusted(1, 1, -1, -1), QColor(192, 192, 192));
}

CaixaNumero::CaixaNumero(QWidget* pai, const QRect& lugar) : QSpinBox(pai)
{
    setGeometry(lugar);
    setFrame(false);
    // The field's text is drawn by the line edit, on the ivory the box paints below it.
    QPalette pal = lineEdit()->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, QColor(27, 42, 74));
    lineEdit()->setPalette(pal);
    lineEdit()->setFrame(false);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(11);
    fonte.setBold(true);
    lineEdit()->setFont(fonte);
}

void CaixaNumero::paintEvent(QPaintEvent*)
{
    QStyleOptionSpinBox opcao;
    initStyleOption(&opcao);
    const QRect cima = style()->subControlRect(QStyle::CC_SpinBox, &opcao, QStyle::SC_SpinBoxUp, this);
    const QRect baixo = style()->subControlRect(QStyle::CC_SpinBox, &opcao, QStyle::SC_SpinBoxDown, this);
    const bool preso = opcao.state & QStyle::State_Sunken;
    const int premida = !preso                                              ? 0
                        : opcao.activeSubControls == QStyle::SC_SpinBoxUp   ? 1
                        : opcao.activeSubControls == QStyle::SC_SpinBoxDown ? 2
                                                                            : 0;
    QPainter(this).drawImage(0, 0, CampoNumero(size(), cima, baixo, premida));
}

BarraMedidor::BarraMedidor(QWidget* pai, QPoint pos, int altura) : QWidget(pai)
{
    move(pos);
    resize(0, altura);
}

void BarraMedidor::MostraValores(int valor, int maximo, int largura, bool visivel, uint32_t corFrente, uint32_t corFundo)
{
    valor_ = valor;
    maximo_ = maximo;
    corFrente_ = corFrente;
    corFundo_ = corFundo;
    resize(std::max(0, largura), height());
    setVisible(visivel);
    update();
}

BarraMedidor* BarraMedidor::Progresso(QWidget* pai, QPoint pos, int largura)
{
    auto* barra = new BarraMedidor(pai, pos, 5);
    // Orange (red 255, green 144) on brown (red 128, green 64).
    barra->MostraValores(0, 100, largura, true, 0x0090FF, 0x004080);
    return barra;
}

void BarraMedidor::MostraProgresso(int valor, int maximo)
{
    maximo = std::max(0, maximo); // a negative maximum shows an empty gauge
    valor = std::clamp(valor, 0, maximo);
    const bool redesenha = Preenchido(valor, maximo) != Preenchido(valor_, maximo_);
    valor_ = valor;
    maximo_ = maximo;
    if (redesenha)
        update();
}

int BarraMedidor::Preenchido(int valor, int maximo) const
{
    return maximo > 0 ? int(qint64(width()) * valor / maximo) : 0;
}

void BarraMedidor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ParaQColor(corFundo_));
    p.fillRect(0, 0, Preenchido(valor_, maximo_), height(), ParaQColor(corFrente_));
}

Lampada::Lampada(QWidget* pai, QPoint pos, uint32_t cor) : QWidget(pai), cor_(cor)
{
    setGeometry(pos.x(), pos.y(), 15, 5);
}

void Lampada::Acende(uint32_t cor)
{
    if (cor == cor_)
        return;
    cor_ = cor;
    update();
}

void Lampada::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ParaQColor(cor_));
}

void MostraSinais(uint32_t cor, int posicao, int maximo, const QString& texto, Lampada* luz, BarraMedidor* medidor,
                  QLabel* legenda)
{
    luz->Acende(cor);
    medidor->MostraProgresso(posicao, maximo);
    if (legenda->text() != texto) {
        legenda->setText(texto);
        legenda->setToolTip(texto); // a reason may run past the label's width
    }
}

int EstiloSenha::styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* widget, QStyleHintReturn* retorno) const
{
    if (dica == SH_LineEdit_PasswordCharacter)
        return u'*';
    return QProxyStyle::styleHint(dica, opcao, widget, retorno);
}

void MascaraSenha(QLineEdit* caixa)
{
    auto* estilo = new EstiloSenha;
    estilo->setParent(caixa); // a widget does not own its style
    caixa->setStyle(estilo);
    caixa->setEchoMode(QLineEdit::Password);
}

namespace {

// Refuses an edit that makes the text longer than the limit and longer than it was. A text the
// program sets is no edit (the box is not "modified" then) and is taken whole.
class LimiteDigitado : public QValidator {
public:
    LimiteDigitado(QLineEdit* caixa, int maximo)
        : QValidator(caixa), caixa_(caixa), maximo_(maximo), anterior_(caixa->text().size())
    {
        connect(caixa, &QLineEdit::textChanged, this, [this](const QString& t) { anterior_ = t.size(); });
    }
    State validate(QString& texto, int&) const override
    {
        const bool cabe = !caixa_->isModified() || texto.size() <= maximo_ || texto.size() <= anterior_;
        return cabe ? Acceptable : Invalid;
    }

private:
    QLineEdit* caixa_;
    int maximo_;
    qsizetype anterior_;
};

} // namespace

void LimitaDigitacao(QLineEdit* caixa, int maximo)
{
    caixa->setValidator(new LimiteDigitado(caixa, maximo));
}

void MostraImagem(QLabel* rotulo, const QImage& imagem)
{
    const QVariant chave = imagem.cacheKey();
    if (rotulo->property("chaveImagem") == chave)
        return;
    rotulo->setProperty("chaveImagem", chave);
    rotulo->setPixmap(QPixmap::fromImage(imagem));
}

QLabel* NovaFigura(QWidget* pai, QPoint pos, const QImage& imagem)
{
    auto* f = new QLabel(pai);
    f->setPixmap(QPixmap::fromImage(imagem));
    f->setGeometry(QRect(pos, imagem.size()));
    return f;
}

QLabel* NovoRotulo(QWidget* pai, const QString& texto, QRect lugar, const QString& familia, int pixels, bool negrito, QColor cor,
                   Qt::Alignment alinhamento)
{
    auto* r = new QLabel(texto, pai);
    r->setGeometry(lugar);
    QFont f(familia);
    f.setPixelSize(pixels);
    f.setBold(negrito);
    r->setFont(f);
    QPalette pal = r->palette();
    pal.setColor(QPalette::WindowText, cor);
    r->setPalette(pal);
    r->setAlignment(alinhamento);
    r->setAttribute(Qt::WA_TranslucentBackground);
    return r;
}

QLabel* NovoCabecalho(QWidget* pai, const QString& texto, QRect lugar)
{
    auto* r = new QLabel(texto, pai);
    r->setGeometry(lugar);
    r->setAlignment(Qt::AlignCenter);
    r->setStyleSheet(QStringLiteral("color: white; font: bold italic 15px 'Liberation Serif';"
                                    "background: rgb(0, 0, 96); border: 1px solid rgb(184, 150, 80);"));
    return r;
}

void Arrasto::Observa(QWidget* superficie)
{
    superficie->installEventFilter(this);
}

bool Arrasto::eventFilter(QObject* alvo, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        superficie_ = alvo;
        abertura_ = static_cast<QMouseEvent*>(evento)->position().toPoint();
        return false;
    case QEvent::MouseMove:
        if (superficie_ == alvo) {
            const QPoint agora = static_cast<QMouseEvent*>(evento)->position().toPoint();
            janela_->move(janela_->pos() + (agora - abertura_));
        }
        return false;
    case QEvent::MouseButtonRelease: superficie_ = nullptr; return false;
    default: return false;
    }
}
