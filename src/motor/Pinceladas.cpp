// Strokes kept to be painted later, and the game's screen that keeps them.
#include "motor/Pinceladas.h"
#include "arte/Cores.h"
#include "motor/Jogo.h"
#include <QGlyphRun>
#include <QPainter>

// Each case sets the pen, font or brush it needs itself, because TelaPintada paints a whole list
// through one painter and a stroke must not inherit what the previous one left.
void PintaPincelada(QPainter& p, const Pincelada& t)
{
    switch (t.tipo) {
    case Pincelada::Tipo::Glifos: {
        QGlyphRun corrida;
        corrida.setRawFont(t.fonteCrua);
        corrida.setGlyphIndexes(t.glifos);
        corrida.setPositions(t.posicoes);
        p.setPen(ParaQColor(t.cor));
        // The glyph positions carry the whole placement, so the run is drawn from the origin.
        p.drawGlyphRun(QPointF(), corrida);
        return;
    }
    case Pincelada::Tipo::Caractere:
        p.setFont(t.fonteQt);
        p.setPen(ParaQColor(t.cor));
        p.drawText(t.base, QString(t.caractere));
        return;
    case Pincelada::Tipo::Retangulo:
        p.fillRect(t.area, ParaQColor(t.cor));
        p.setPen(ParaQColor(t.contorno));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline drawn on a rectangle covers one pixel more each way; shrinking it
        // keeps the outline inside the filled area, so an area at 0,0 of 10 by 10 gets its outline
        // on pixels 0 to 9.
        p.drawRect(t.area.adjusted(0, 0, -1, -1));
        return;
    case Pincelada::Tipo::Preenchimento: p.fillRect(t.area, ParaQColor(t.cor)); return;
    }
}

namespace {

// Copies the value's bytes as they lie in memory, so a description compares only with one made by
// the same build on the same machine.
template <typename T>
void Acrescenta(QByteArray& saida, const T& valor)
{
    saida.append(reinterpret_cast<const char*>(&valor), sizeof valor);
}

} // namespace

// Every field is written for every kind of stroke, in a fixed order, and the font name and glyph
// list carry their length first, so two different strokes cannot run together into the same bytes.
void DescrevePincelada(QByteArray& saida, const Pincelada& t)
{
    Acrescenta(saida, t.tipo);
    Acrescenta(saida, t.cor);
    Acrescenta(saida, t.contorno);
    for (const int n : {t.area.x(), t.area.y(), t.area.width(), t.area.height(), t.base.x(), t.base.y()})
        Acrescenta(saida, n);
    Acrescenta(saida, t.caractere.unicode());
    // The fonts drawn with follow from the game's font and the fonts installed, which every
    // process of one machine shares.
    Acrescenta(saida, qsizetype(t.fonte.nome.size()));
    saida.append(reinterpret_cast<const char*>(t.fonte.nome.constData()), t.fonte.nome.size() * qsizetype(sizeof(QChar)));
    Acrescenta(saida, t.fonte.pontos);
    Acrescenta(saida, t.fonte.negrito);
    Acrescenta(saida, t.fonte.italico);
    Acrescenta(saida, t.glifos.size());
    saida.append(reinterpret_cast<const char*>(t.glifos.constData()), t.glifos.size() * qsizetype(sizeof(quint32)));
    for (const QPointF& ponto : t.posicoes) {
        Acrescenta(saida, ponto.x());
        Acrescenta(saida, ponto.y());
    }
}

// Kept strokes are painted in the order they were kept, later ones over earlier, and then dropped,
// so asking for the picture again does not paint them twice.
const QImage& Jogo::TelaPintada()
{
    if (!tracos_.isEmpty()) {
        QPainter p(&telao_.imagem);
        for (const Pincelada& t : std::as_const(tracos_))
            PintaPincelada(p, t);
        tracos_.clear();
    }
    return telao_.imagem;
}

void Jogo::PoeTela(const QImage& imagem, QList<Pincelada> tracos)
{
    telao_.imagem = imagem;
    tracos_ = std::move(tracos);
}

FigurasDoJogo Jogo::figuras() const
{
    return {buf_.imagem, aber_.imagem, painel_, foto_, dadoAt_, dadoDf_, matDadAt_, matDadDf_, galeria_, folha_};
}

void Jogo::VesteFiguras(const FigurasDoJogo& f)
{
    buf_.imagem = f.buf;
    aber_.imagem = f.aber;
    painel_ = f.painel;
    foto_ = f.foto;
    dadoAt_ = f.dadoAt;
    dadoDf_ = f.dadoDf;
    matDadAt_ = f.matDadAt;
    matDadDf_ = f.matDadDf;
    galeria_ = f.galeria;
    folha_ = f.folha;
}

// With adiaTela_ set the stroke only joins the list TelaPintada paints later; otherwise it is
// painted now.
void Jogo::TracaNaTela(Pincelada t)
{
    if (adiaTela_) {
        tracos_.append(std::move(t));
        return;
    }
    QPainter p(&telao_.imagem);
    PintaPincelada(p, t);
}
