// The editor's colouring, from the line classification and the tag table.
#include "editor/janelas/Coloracao.h"
#include "editor/Realce.h"
#include <QColor>
#include <QTextCharFormat>
#include <array>
#include <optional>

namespace {

QTextCharFormat Formato(QColor cor, bool negrito = false, bool italico = false)
{
    QTextCharFormat f;
    f.setForeground(cor);
    if (negrito)
        f.setFontWeight(QFont::Bold);
    // Italics are always set, false included, while bold is set only when asked.
    f.setFontItalic(italico);
    return f;
}

// The whole line's colour by its kind; text keeps the box's own.
std::optional<QTextCharFormat> FormatoDaLinha(TipoLinha tipo)
{
    switch (tipo) {
    case TipoLinha::Abertura: return Formato(QColor(0x60, 0x30, 0x90));
    case TipoLinha::Cabecalho: return Formato(QColor(0x40, 0x40, 0x90));
    case TipoLinha::Marcador: return Formato(QColor(0x00, 0x60, 0x00), true);
    case TipoLinha::Fim: return Formato(QColor(0x90, 0x00, 0x00), true);
    case TipoLinha::Comentario: return Formato(QColor(0x70, 0x70, 0x70), false, true);
    case TipoLinha::Escolha: return Formato(QColor(0x00, 0x40, 0xa0));
    case TipoLinha::Luta: return Formato(QColor(0xa0, 0x30, 0x00));
    case TipoLinha::Teste: return Formato(QColor(0x80, 0x60, 0x00));
    case TipoLinha::Texto: break;
    }
    return std::nullopt;
}

QColor CorDaTag(TipoTag tipo)
{
    switch (tipo) {
    case TipoTag::Texto: return QColor(0x00, 0x70, 0x80);
    case TipoTag::Tela: return QColor(0x50, 0x50, 0x50);
    case TipoTag::Figura: return QColor(0x00, 0x70, 0x30);
    case TipoTag::Abertura: return QColor(0x60, 0x30, 0x90);
    case TipoTag::Personagem: return QColor(0x90, 0x00, 0x60);
    case TipoTag::Luta: return QColor(0xa0, 0x30, 0x00);
    case TipoTag::Som: return QColor(0x00, 0x50, 0xb0);
    case TipoTag::Web: return QColor(0x30, 0x60, 0xa0);
    case TipoTag::Pausa: return QColor(0x80, 0x60, 0x00);
    }
    // Only reached for a value outside the cases above: an invalid QColor, not black.
    return {};
}

QTextCharFormat FormatoDeLink(const QTextCharFormat& base)
{
    // Copying the line's format keeps its weight and italics, so a link on a bold line stays bold;
    // only the colour, underline and tooltip are replaced.
    QTextCharFormat f = base;
    f.setForeground(QColor(0x00, 0x00, 0xd0));
    f.setFontUnderline(true);
    f.setToolTip(QStringLiteral("Ctrl+clique: ir à página (Alt+Esquerda volta)"));
    return f;
}

// Every format made once: a block's colouring only picks them.
struct Formatos {
    // Each array is indexed by the enum's value, its size taken from Texto and Pausa as the
    // highest values, so any kind numbered above them would fall outside.
    std::array<std::optional<QTextCharFormat>, size_t(TipoLinha::Texto) + 1> linhas;
    std::array<QTextCharFormat, size_t(TipoTag::Pausa) + 1> tags;
    QTextCharFormat desconhecida;
    std::array<QTextCharFormat, size_t(TipoLinha::Texto) + 1> links;

    Formatos()
    {
        for (size_t i = 0; i < linhas.size(); ++i) {
            linhas[i] = FormatoDaLinha(TipoLinha(i));
            // A text line has no format of its own, so its link is built on an empty format and
            // carries only the link's colour, underline and tooltip.
            links[i] = FormatoDeLink(linhas[i].value_or(QTextCharFormat()));
        }
        for (size_t i = 0; i < tags.size(); ++i)
            tags[i] = Formato(CorDaTag(TipoTag(i)), true);
        desconhecida = Formato(QColor(0xb0, 0x00, 0x00));
        desconhecida.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        desconhecida.setUnderlineColor(Qt::red);
    }
    const QTextCharFormat& DaTag(const TagColorida& t) const
    {
        // A tag with no entry in the tag table (`descricao` empty) gets the red wavy format
        // instead of a kind's colour.
        return t.descricao ? tags[size_t(t.descricao->tipo)] : desconhecida;
    }
};

} // namespace

// Whole-line colouring goes first, then the tags, then the page numbers: each later `setFormat`
// replaces the earlier one over its own range. A marker line with a page number in it is therefore
// green and bold throughout, except the number, which turns blue and underlined but stays bold
// because its link format was built on the marker's.
void Coloracao::highlightBlock(const QString& linha)
{
    // Built on the first call and shared by every Coloracao from then on, so no block pays for
    // making a format.
    static const Formatos formatos;
    const LinhaColorida c = LeLinhaColorida(linha);
    const size_t tipo = size_t(c.tipo);
    if (formatos.linhas[tipo])
        setFormat(0, int(linha.size()), *formatos.linhas[tipo]);
    for (const TagColorida& t : c.tags)
        setFormat(t.inicio, t.tamanho, formatos.DaTag(t));
    for (const NumeroDePagina& n : c.paginas)
        setFormat(n.inicio, n.tamanho, formatos.links[tipo]);
}
