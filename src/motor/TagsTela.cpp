// Text and screen tags: fonts, alignment, margins, colours, clearing and pictures.
#include "motor/Alinhamento.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/Numeros.h"
#include <QPainter>

Fonte* Jogo::FonteDoOperador(QChar oper)
{
    if (oper == u'=')
        return &fonteTela_;
    if (oper >= u'1' && oper <= u'4')
        return &vista_.Escolhas[oper.unicode() - u'0'].fonte;
    return nullptr;
}

// "ndf", "sze", "ink": the operator picks the page text or a choice label.
void Jogo::TagFonte(const TagLida& t)
{
    Fonte* f = FonteDoOperador(t.oper);
    if (!f)
        return;
    if (t.nome == QLatin1String("ndf"))
        f->nome = t.valor;
    else if (t.nome == QLatin1String("sze"))
        f->pontos = StrToInt(t.valor);
    else
        f->cor = LeCor(t.valor);
}

// "itl", "bld": "+" / "-" for the page text; a digit turns the style on for a choice label.
void Jogo::TagEstilo(const TagLida& t)
{
    const bool italico = t.nome == QLatin1String("itl");
    auto aplica = [italico](Fonte& f, bool ligado) { (italico ? f.italico : f.negrito) = ligado; };
    if (t.oper == u'+' || t.oper == u'-')
        aplica(fonteTela_, t.oper == u'+');
    else if (t.oper >= u'1' && t.oper <= u'4')
        aplica(vista_.Escolhas[t.oper.unicode() - u'0'].fonte, true);
}

std::optional<Alinhamento> AlinhamentoDe(QStringView valor)
{
    static const struct {
        const char* longo;
        const char* curto;
        Alinhamento alinhamento;
    } valores[] = {{"esquerda", "e", Alinhamento::Esquerda},
                   {"central", "c", Alinhamento::Centro},
                   {"direita", "d", Alinhamento::Direita},
                   {"justifica", "j", Alinhamento::Justificado}};
    for (const auto& v : valores)
        if (valor == QLatin1String(v.longo) || valor == QLatin1String(v.curto))
            return v.alinhamento;
    return std::nullopt;
}

void Jogo::TagAln(const TagLida& t)
{
    if (const std::optional<Alinhamento> a = AlinhamentoDe(t.valor))
        estado_.Alinha = *a;
}

void Jogo::TagMgl(const TagLida& t)
{
    estado_.MargemEsq = StrToInt(t.valor);
}

void Jogo::TagMgt(const TagLida& t)
{
    estado_.MargemSup = StrToInt(t.valor);
}

void Jogo::TagEtl(const TagLida& t)
{
    estado_.Entrelinha = LeInteiro(t.valor).value_or(0);
}

void Jogo::TagBkg(const TagLida& t)
{
    const uint32_t cor = LeCor(t.valor);
    caderno_.cor = cor;
    telao_.corPincel = telao_.corCaneta = cor;
    buf_.corPincel = buf_.corCaneta = cor;
}

// A rectangle with the picture's one-pixel outline and its fill, as the canvas draws it.
void Jogo::PreencheRetangulo(Quadro& q, const QRect& r)
{
    if (ensaio_)
        return;
    Pincelada t;
    t.tipo = Pincelada::Tipo::Retangulo;
    t.cor = q.corPincel;
    t.contorno = q.corCaneta;
    t.area = r;
    if (&q == &telao_) {
        TracaNaTela(std::move(t));
        return;
    }
    QPainter p(&q.imagem);
    PintaPincelada(p, t);
}

void Jogo::TagCls(const TagLida& t)
{
    QRect r;
    if (t.oper == u'=')
        r = QRect(0, 0, LarguraTela, AlturaTela);
    else if (t.oper == u'_')
        r = QRect(0, TopoEscolhas, LarguraTela, AlturaTela - TopoEscolhas);
    else if (t.oper == u'-')
        r = QRect(0, 0, LarguraTela, TopoEscolhas);
    else
        return;
    PreencheRetangulo(telao_, r);
    PreencheRetangulo(buf_, r);
    Avisa(&ObservadorDoJogo::FiguraPosta, t);
}

void Jogo::TagFnd(const TagLida& t)
{
    const bool bitmap = t.valor.right(3) == QLatin1String("bmp");
    QImage figura;
    try {
        figura = CarregaPorRegra(t.valor);
    } catch (const ErroRelatado&) {
        // The screen shows the page colour; the page background stays as it was.
        telao_.corPincel = caderno_.cor;
        if (!ensaio_) {
            Pincelada t;
            t.tipo = Pincelada::Tipo::Preenchimento;
            t.cor = telao_.corPincel;
            t.area = QRect(0, 0, 640, 480);
            TracaNaTela(std::move(t));
        }
        return;
    }
    if (!ensaio_)
        figura = figura.convertToFormat(QImage::Format_RGB32);
    PoeTela(figura);
    buf_.imagem = figura;
    if (bitmap) {
        // A new bitmap brings fresh canvases: default font and colours.
        fonteTela_ = Fonte{QStringLiteral("MS Sans Serif"), 8, 0x000000};
        telao_.corPincel = buf_.corPincel = 0xFFFFFF;
        telao_.corCaneta = buf_.corCaneta = 0x000000;
    }
    Avisa(&ObservadorDoJogo::FiguraPosta, t);
}

void Jogo::TagAbr(const TagLida& t)
{
    const QImage figura = CarregaPorExtensao(t.valor);
    aber_.imagem = figura;
    // Integer division truncates toward zero, as the layout expects.
    aber_.pos = QPoint((780 - figura.width()) / 2, (425 - figura.height()) / 2);
    Avisa(&ObservadorDoJogo::FiguraPosta, t);
}

void Jogo::TagPan(const TagLida& t)
{
    painel_ = CarregaPorExtensao(t.valor);
    Avisa(&ObservadorDoJogo::FiguraPosta, t);
}

void Jogo::TagNrv(const TagLida& t)
{
    // Every character counts as a digit, in 32-bit arithmetic that wraps.
    auto numero = [](QStringView s) {
        uint32_t v = 0;
        for (QChar c : s)
            v = v * 10 + uint32_t(c.unicode() - 48);
        return int32_t(v);
    };
    const qsizetype virgula = t.valor.indexOf(u',');
    const int x = numero(QStringView(t.valor).left(virgula < 0 ? t.valor.size() : virgula));
    const int y = virgula < 0 ? 0 : numero(QStringView(t.valor).mid(virgula + 1));
    if (x >= 0 && x <= 694 && y >= 0 && y <= 388)
        vista_.Distintivo = QPoint(x, y);
    else
        vista_.Distintivo = QPoint(2, 386);
}
