// Text and screen tags: fonts, alignment, margins, colours, clearing and pictures.
#include "motor/Alinhamento.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/Numeros.h"
#include <QPainter>

Fonte* Jogo::FonteDoOperador()
{
    if (OperTag == u'=')
        return &FonteTela;
    if (OperTag >= u'1' && OperTag <= u'4')
        return &painel.Escolhas[OperTag.unicode() - u'0'].fonte;
    return nullptr;
}

// "ndf", "sze", "ink": the operator picks the page text or a choice label.
void Jogo::TagFonte()
{
    Fonte* f = FonteDoOperador();
    if (!f)
        return;
    if (NomeTag == QLatin1String("ndf"))
        f->nome = ValorTag;
    else if (NomeTag == QLatin1String("sze"))
        f->pontos = StrToInt(ValorTag);
    else
        f->cor = LeCor(ValorTag);
}

// "itl", "bld": "+" / "-" for the page text; a digit turns the style on for a choice label.
void Jogo::TagEstilo()
{
    const bool italico = NomeTag == QLatin1String("itl");
    auto aplica = [italico](Fonte& f, bool ligado) { (italico ? f.italico : f.negrito) = ligado; };
    if (OperTag == u'+' || OperTag == u'-')
        aplica(FonteTela, OperTag == u'+');
    else if (OperTag >= u'1' && OperTag <= u'4')
        aplica(painel.Escolhas[OperTag.unicode() - u'0'].fonte, true);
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

void Jogo::TagAln()
{
    if (const std::optional<Alinhamento> a = AlinhamentoDe(ValorTag))
        Estado.Alinha = *a;
}

void Jogo::TagMgl()
{
    Estado.MargemEsq = StrToInt(ValorTag);
}

void Jogo::TagMgt()
{
    Estado.MargemSup = StrToInt(ValorTag);
}

void Jogo::TagEtl()
{
    Estado.Entrelinha = LeInteiro(ValorTag).value_or(0);
}

void Jogo::TagBkg()
{
    const uint32_t cor = LeCor(ValorTag);
    Caderno.cor = cor;
    Telao.corPincel = Telao.corCaneta = cor;
    Buf.corPincel = Buf.corCaneta = cor;
}

// A rectangle with the picture's one-pixel outline and its fill, as the canvas draws it.
void Jogo::PreencheRetangulo(Quadro& q, const QRect& r)
{
    if (ensaio)
        return;
    Pincelada t;
    t.tipo = Pincelada::Tipo::Retangulo;
    t.cor = q.corPincel;
    t.contorno = q.corCaneta;
    t.area = r;
    if (&q == &Telao) {
        TracaNaTela(std::move(t));
        return;
    }
    QPainter p(&q.imagem);
    PintaPincelada(p, t);
}

void Jogo::TagCls()
{
    QRect r;
    if (OperTag == u'=')
        r = QRect(0, 0, LarguraTela, AlturaTela);
    else if (OperTag == u'_')
        r = QRect(0, TopoEscolhas, LarguraTela, AlturaTela - TopoEscolhas);
    else if (OperTag == u'-')
        r = QRect(0, 0, LarguraTela, TopoEscolhas);
    else
        return;
    PreencheRetangulo(Telao, r);
    PreencheRetangulo(Buf, r);
    mundo.FiguraPosta();
}

void Jogo::TagFnd()
{
    const bool bitmap = ValorTag.right(3) == QLatin1String("bmp");
    QImage figura;
    try {
        figura = CarregaPorRegra(ValorTag);
    } catch (const ErroRelatado&) {
        // The screen shows the page colour; the page background stays as it was.
        Telao.corPincel = Caderno.cor;
        if (!ensaio) {
            Pincelada t;
            t.tipo = Pincelada::Tipo::Preenchimento;
            t.cor = Telao.corPincel;
            t.area = QRect(0, 0, 640, 480);
            TracaNaTela(std::move(t));
        }
        return;
    }
    if (!ensaio)
        figura = figura.convertToFormat(QImage::Format_RGB32);
    PoeTela(figura);
    Buf.imagem = figura;
    if (bitmap) {
        // A new bitmap brings fresh canvases: default font and colours.
        FonteTela = Fonte{QStringLiteral("MS Sans Serif"), 8, 0x000000};
        Telao.corPincel = Buf.corPincel = 0xFFFFFF;
        Telao.corCaneta = Buf.corCaneta = 0x000000;
    }
    mundo.FiguraPosta();
}

void Jogo::TagAbr()
{
    const QImage figura = CarregaPorExtensao(ValorTag);
    Aber.imagem = figura;
    // Integer division truncates toward zero, as the layout expects.
    Aber.pos = QPoint((780 - figura.width()) / 2, (425 - figura.height()) / 2);
    mundo.FiguraPosta();
}

void Jogo::TagPan()
{
    Painel = CarregaPorExtensao(ValorTag);
    mundo.FiguraPosta();
}

void Jogo::TagNrv()
{
    // Every character counts as a digit, in 32-bit arithmetic that wraps.
    auto numero = [](QStringView s) {
        uint32_t v = 0;
        for (QChar c : s)
            v = v * 10 + uint32_t(c.unicode() - 48);
        return int32_t(v);
    };
    const qsizetype virgula = ValorTag.indexOf(u',');
    const int x = numero(QStringView(ValorTag).left(virgula < 0 ? ValorTag.size() : virgula));
    const int y = virgula < 0 ? 0 : numero(QStringView(ValorTag).mid(virgula + 1));
    if (x >= 0 && x <= 694 && y >= 0 && y <= 388)
        painel.Distintivo = QPoint(x, y);
    else
        painel.Distintivo = QPoint(2, 386);
}
