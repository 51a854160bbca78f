// The editor's own rules: the tag menu and colours as tag values.
#include "editor/Editor.h"
#include "motor/Numeros.h"

// The 22 entries in the order the menu shows them; each `modelo` is the text put into the tag
// field, and some, such as "<cls=>", have nothing after "=".
const std::array<EntradaMenuTag, 22>& MenuTags()
{
    // A function-local static: built once, on the first call, and handed to every caller by
    // reference for the rest of the run.
    static const std::array<EntradaMenuTag, 22> menu = {{
        {QStringLiteral("Tela de abertura"), QStringLiteral("<abr=arq.jpg ou bmp>")},
        {QStringLiteral("Tela de fundo"), QStringLiteral("<fnd=arq.jpg ou bmp>")},
        {QStringLiteral("Limpar tela"), QStringLiteral("<cls=>")},
        {QStringLiteral("Nome da fonte"), QStringLiteral("<ndf=>")},
        {QStringLiteral("Tamanho"), QStringLiteral("<sze=>")},
        {QStringLiteral("Cor de fundo"), QStringLiteral("<bkg=>")},
        {QStringLiteral("Cor da escrita"), QStringLiteral("<ink=>")},
        {QStringLiteral("Texto à esquerda"), QStringLiteral("<aln=e>")},
        {QStringLiteral("Texto à direita"), QStringLiteral("<aln=d>")},
        {QStringLiteral("Texto centralizado"), QStringLiteral("<aln=c>")},
        {QStringLiteral("Texto justificado"), QStringLiteral("<aln=j>")},
        {QStringLiteral("Inicia itálico"), QStringLiteral("<itl+>")},
        {QStringLiteral("Termina itálico"), QStringLiteral("<itl->")},
        {QStringLiteral("Inicia negrito"), QStringLiteral("<bld+>")},
        {QStringLiteral("Termina negrito"), QStringLiteral("<bld->")},
        {QStringLiteral("Toca um som"), QStringLiteral("<som=>")},
        {QStringLiteral("Aumenta força"), QStringLiteral("<frc+1>")},
        {QStringLiteral("Diminui força"), QStringLiteral("<frc-1>")},
        {QStringLiteral("Aumenta poder"), QStringLiteral("<pdr+1>")},
        {QStringLiteral("Diminui poder"), QStringLiteral("<pdr-1>")},
        {QStringLiteral("Aumenta sorte"), QStringLiteral("<srt+1>")},
        {QStringLiteral("Diminui sorte"), QStringLiteral("<srt-1>")},
    }};
    return menu;
}

QString CorParaTag(const QColor& cor)
{
    // The colour goes first into the engine's own colour type (`DeQColor`), then `CorHex` writes
    // the digits, so the digit order is whatever `CorHex` writes.
    return CorHex(DeQColor(cor));
}
