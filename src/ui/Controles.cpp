// Small controls shared by every page: image buttons, three-frame buttons, gauges,
// plain labels, and the drag surfaces that move the borderless window.
#include "ui/Controles.h"
#include "runtime/Numeros.h"
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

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

BarraMedidor::BarraMedidor(QWidget* pai, QPoint pos, int altura) : QWidget(pai)
{
    move(pos);
    resize(0, altura);
}

void BarraMedidor::Mostra(const Medidor& m)
{
    m_ = m;
    resize(std::max(0, m.largura), height());
    setVisible(m.visivel);
    update();
}

BarraMedidor* BarraMedidor::Progresso(QWidget* pai, QPoint pos)
{
    auto* barra = new BarraMedidor(pai, pos, 5);
    barra->MostraProgresso(0);
    return barra;
}

void BarraMedidor::MostraProgresso(int valor, int maximo)
{
    Medidor m;
    m.largura = 50;
    m.maximo = std::max(0, maximo); // a negative maximum shows an empty gauge
    m.DefineValor(valor);
    Mostra(m);
}

void BarraMedidor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ParaQColor(m_.corFundo));
    if (m_.maximo > 0)
        p.fillRect(0, 0, int(int64_t(width()) * m_.valor / m_.maximo), height(), ParaQColor(m_.corFrente));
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

QLabel* NovoRotulo(QWidget* pai, const QString& texto, QRect lugar, const QString& familia, int pixels,
                   bool negrito, QColor cor, Qt::Alignment alinhamento)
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

void Arrasto::Observa(QWidget* superficie)
{
    superficie->installEventFilter(this);
}

bool Arrasto::eventFilter(QObject* alvo, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        superficie_ = alvo;
        inicio_ = static_cast<QMouseEvent*>(evento)->position().toPoint();
        return false;
    case QEvent::MouseMove:
        if (superficie_ == alvo) {
            const QPoint agora = static_cast<QMouseEvent*>(evento)->position().toPoint();
            janela_->move(janela_->pos() + (agora - inicio_));
        }
        return false;
    case QEvent::MouseButtonRelease:
        superficie_ = nullptr;
        return false;
    default:
        return false;
    }
}
