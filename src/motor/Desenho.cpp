// Text layout and drawing: one line of a page, character by character, on the screen picture.
#include "motor/Jogo.h"
#include "motor/Numeros.h"
#include "motor/Tags.h"
#include <QPainter>
#include <optional>

const QFontMetrics& Jogo::Metricas()
{
    // Metrics depend on the font but not its colour; rebuild only when the font changed.
    const Fonte& f = fonteTela_;
    const Fonte& m = fonteMedida_;
    if (!metricas_ || f.nome != m.nome || f.pontos != m.pontos || f.negrito != m.negrito || f.italico != m.italico) {
        fonteQt_ = f.ParaQFont();
        metricas_.emplace(fonteQt_);
        fonteCrua_ = QRawFont::fromFont(fonteQt_);
        fonteMedida_ = f;
        avancos_.fill(-1);
    }
    return *metricas_;
}

int Jogo::Avanco(QChar c)
{
    const QFontMetrics& m = Metricas();
    // A book's characters are single bytes: their advances are remembered per font.
    if (c.unicode() >= avancos_.size())
        return m.horizontalAdvance(c);
    int& avanco = avancos_[c.unicode()];
    if (avanco < 0)
        avanco = m.horizontalAdvance(c);
    return avanco;
}

int Jogo::MedeLinha()
{
    const Fonte lembrada = fonteTela_;
    const QString& linha = estado_.LinhaAtual;
    const int n = int(linha.size());
    int total = 0;
    espacos_ = 0;
    try {
        while (estado_.PosLinha <= n) {
            QChar c = linha[estado_.PosLinha - 1];
            if (c == u' ')
                ++espacos_;
            if (c == u'<') {
                const QStringView nome = QStringView(linha).mid(estado_.PosLinha, 3);
                if (nome == u"bld" || nome == u"itl" || nome == u"sze" || nome == u"ndf") {
                    ExecutaTag();
                } else {
                    const qsizetype fecha = linha.indexOf(u'>', estado_.PosLinha - 1);
                    estado_.PosLinha = fecha < 0 ? n + 1 : int(fecha) + 2;
                }
            }
            if (estado_.PosLinha <= n)
                total += Avanco(linha[estado_.PosLinha - 1]);
            ++estado_.PosLinha;
        }
    } catch (...) {
        fonteTela_ = lembrada;
        throw;
    }
    fonteTela_ = lembrada;
    estado_.PosLinha = 1;
    return total;
}

void Jogo::DesenhaLinha()
{
    EstadoJogo& e = estado_;
    e.CanetaX = e.MargemEsq;
    e.PosLinha = 1;
    // The pen is worked out in 64 bits and kept in the int range: a book may set any margin or
    // line spacing, and text that far off the picture is not visible either way.
    const int64_t espacoUtil = LarguraTela - 2 * int64_t(e.MargemEsq);
    int folga = 0;
    switch (e.Alinha) {
    case Alinhamento::Centro: e.CanetaX = Satura(e.CanetaX + (espacoUtil - MedeLinha()) / 2); break;
    case Alinhamento::Direita: e.CanetaX = Satura(e.CanetaX + espacoUtil - MedeLinha()); break;
    case Alinhamento::Justificado: {
        const int largura = MedeLinha();
        folga = espacos_ > 0 ? Satura((espacoUtil - largura) / espacos_) : 0;
        break;
    }
    default: break;
    }

    const QString& linha = e.LinhaAtual;
    // Characters are placed one by one at their own pen positions, but drawn together as one
    // glyph run per stretch of unchanged font and colour: the same pixels, without shaping
    // each character. A tag met mid-line may replace the picture, so the painter is closed
    // around every tag.
    std::optional<QPainter> pintor;
    QList<quint32> glifos;
    QList<QPointF> posicoes;
    // A stroke kept, or painted at once on the line's painter.
    auto traca = [&](Pincelada t) {
        if (adiaTela_) {
            tracos_.append(std::move(t));
            return;
        }
        if (!pintor)
            pintor.emplace(&telao_.imagem);
        PintaPincelada(*pintor, t);
    };
    auto desenhaPendentes = [&] {
        if (glifos.isEmpty())
            return;
        Pincelada t;
        t.cor = fonteTela_.cor;
        t.fonte = fonteTela_;
        t.fonteCrua = fonteCrua_;
        t.glifos = std::exchange(glifos, {});
        t.posicoes = std::exchange(posicoes, {});
        traca(std::move(t));
    };
    // The tags are those the book checker reads in a drawn line; the character after each
    // is always text, even another "<".
    const QList<TagLida> tags = TagsDoTexto(linha);
    auto proximaTag = tags.cbegin();
    while (e.PosLinha <= linha.size()) {
        QChar c = linha[e.PosLinha - 1];
        if (proximaTag != tags.cend() && proximaTag->abre == e.PosLinha) {
            ++proximaTag;
            desenhaPendentes();
            pintor.reset();
            ExecutaTag();
            c = e.PosLinha <= linha.size() ? linha[e.PosLinha - 1] : QChar(u' ');
        }
        const QFontMetrics& m = Metricas();
        if (c != u' ' && !ensaio_) { // transparent mode: a blank paints nothing; a rehearsal only measures
            const QPoint base(e.CanetaX, Satura(int64_t(e.CanetaY) + m.ascent()));
            quint32 glifo = 0;
            int quantos = 1;
            if (fonteCrua_.glyphIndexesForChars(&c, 1, &glifo, &quantos) && glifo != 0) {
                glifos << glifo;
                posicoes << base;
            } else {
                // Not in the font itself: the text call finds a fallback font for it.
                desenhaPendentes();
                Pincelada t;
                t.tipo = Pincelada::Tipo::Caractere;
                t.cor = fonteTela_.cor;
                t.fonte = fonteTela_;
                t.fonteQt = fonteQt_;
                t.base = base;
                t.caractere = c;
                traca(std::move(t));
            }
        }
        if (e.Alinha == Alinhamento::Justificado && c == u' ')
            e.CanetaX = Satura(int64_t(e.CanetaX) + folga);
        e.CanetaX = Satura(int64_t(e.CanetaX) + Avanco(c));
        ++e.PosLinha;
    }
    desenhaPendentes();
    e.CanetaY = Satura(int64_t(e.CanetaY) + fonteTela_.AlturaPixels() + e.Entrelinha);
}
