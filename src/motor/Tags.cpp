// The tag scanner, the tag table, and a tag carried out on the game.
#include "motor/Tags.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include <vector>

// The table's effects reach the game's private tag handlers.
struct TabelaTags {
    static const std::vector<DescricaoTag>& Tabela();
};

namespace {

const std::vector<DescricaoTag>& Tabela()
{
    return TabelaTags::Tabela();
}

} // namespace

// Exactly one entry matches a name. "sze" and "ink" let their conversion failure out.
const std::vector<DescricaoTag>& TabelaTags::Tabela()
{
    static const std::vector<DescricaoTag> tabela = {
        {"aln", TipoTag::Texto, false, [](Jogo& j) { j.TagAln(); }},
        {"cls", TipoTag::Tela, false, [](Jogo& j) { j.TagCls(); }},
        {"ndf", TipoTag::Texto, false, [](Jogo& j) { j.TagFonte(); }},
        {"sze", TipoTag::Texto, false, [](Jogo& j) { j.TagFonte(); }},
        {"ink", TipoTag::Texto, false, [](Jogo& j) { j.TagFonte(); }},
        {"itl", TipoTag::Texto, false, [](Jogo& j) { j.TagEstilo(); }},
        {"bld", TipoTag::Texto, false, [](Jogo& j) { j.TagEstilo(); }},
        {"mgl", TipoTag::Texto, true, [](Jogo& j) { j.TagMgl(); }},
        {"mgt", TipoTag::Texto, true, [](Jogo& j) { j.TagMgt(); }},
        {"etl", TipoTag::Texto, true, [](Jogo& j) { j.TagEtl(); }},
        {"bkg", TipoTag::Texto, true, [](Jogo& j) { j.TagBkg(); }},
        {"fnd", TipoTag::Figura, true, [](Jogo& j) { j.TagFnd(); }},
        {"abr", TipoTag::Figura, true, [](Jogo& j) { j.TagAbr(); }},
        {"pan", TipoTag::Figura, true, [](Jogo& j) { j.TagPan(); }},
        {"nrv", TipoTag::Abertura, true, [](Jogo& j) { j.TagNrv(); }},
        {"frc", TipoTag::Personagem, true, [](Jogo& j) { j.TagMedidor(0); }},
        {"pdr", TipoTag::Personagem, true, [](Jogo& j) { j.TagMedidor(1); }},
        {"srt", TipoTag::Personagem, true, [](Jogo& j) { j.TagMedidor(2); }},
        {"prs", TipoTag::Figura, true, [](Jogo& j) { j.TagPrs(); }},
        {"pts", TipoTag::Luta, true, [](Jogo& j) { j.TagPts(); }},
        {"std", TipoTag::Luta, false, [](Jogo& j) { j.TagStd(); }},
        {"vdd", TipoTag::Luta, false, [](Jogo& j) { j.TagVdd(); }},
        {"fdd", TipoTag::Figura, true, [](Jogo& j) { j.TagFaixaDado(j.MatDadDf); }},
        {"fda", TipoTag::Figura, true, [](Jogo& j) { j.TagFaixaDado(j.MatDadAt); }},
        {"df0", TipoTag::Luta, false, [](Jogo& j) { j.TagDf(); }},
        {"df1", TipoTag::Luta, false, [](Jogo& j) { j.TagDf(); }},
        {"df2", TipoTag::Luta, false, [](Jogo& j) { j.TagDf(); }},
        {"df3", TipoTag::Luta, false, [](Jogo& j) { j.TagDf(); }},
        {"df4", TipoTag::Luta, false, [](Jogo& j) { j.TagDf(); }},
        {"df5", TipoTag::Luta, false, [](Jogo& j) { j.TagDf(); }},
        {"df6", TipoTag::Luta, false, [](Jogo& j) { j.TagDf(); }},
        {"df7", TipoTag::Luta, false, [](Jogo& j) { j.TagDf(); }},
        {"df8", TipoTag::Luta, false, [](Jogo& j) { j.TagDf(); }},
        {"dfa", TipoTag::Luta, false, [](Jogo& j) { j.painel.Ataque.texto = j.ValorTag; }},
        {"dfd", TipoTag::Luta, false, [](Jogo& j) { j.painel.Defesa.texto = j.ValorTag; }},
        {"dff", TipoTag::Luta, false, [](Jogo& j) { j.painel.ForcaOgro.texto = j.ValorTag; }},
        {"dfn", TipoTag::Luta, false, [](Jogo& j) { j.painel.NomeOgro.texto = j.ValorTag; }},
        {"dfs", TipoTag::Som, false, [](Jogo& j) { j.TagDfs(); }},
        {"som", TipoTag::Som, false, [](Jogo& j) { j.TagSom(); }},
        {"web", TipoTag::Web, false, [](Jogo& j) { j.TagWeb(); }},
        {"slp", TipoTag::Pausa, true, [](Jogo& j) { j.TagSlp(); }},
    };
    return tabela;
}

const DescricaoTag* DescricaoDe(QStringView nome)
{
    for (const DescricaoTag& d : Tabela())
        if (nome == QLatin1String(d.nome))
            return &d;
    return nullptr;
}

bool TagConhecida(QStringView nome)
{
    return DescricaoDe(nome) != nullptr;
}

bool LeFigura(const TagLida& t)
{
    const DescricaoTag* d = DescricaoDe(t.nome);
    return d && d->tipo == TipoTag::Figura && (t.nome != QLatin1String("prs") || t.oper == u'=');
}

bool NomeiaSom(const TagLida& t)
{
    const DescricaoTag* d = DescricaoDe(t.nome);
    if (!d || d->tipo != TipoTag::Som || t.valor.isEmpty())
        return false;
    // "som" stops the sound with "off"; "dfs" keeps a fight's sound for the operators 0 to 3.
    return t.nome == QLatin1String("som") ? t.valor != QLatin1String("off") : t.oper >= u'0' && t.oper <= u'3';
}

std::optional<TagLida> LeTag(const QString& linha, int pos)
{
    const int n = int(linha.size());
    if (pos >= n)
        return std::nullopt;
    // Positions below are 1-based in the line, as the books count them.
    const int abre = int(linha.indexOf(u'<', pos - 1)) + 1;
    if (abre == 0)
        return std::nullopt;
    TagLida t;
    t.abre = abre;
    t.nome = linha.mid(abre, 3);
    t.oper = abre + 4 <= n ? linha[abre + 3] : QChar();
    // The value stops at ">" or one short of the line's end: an open tag loses its last character.
    int k = abre + 5;
    while (k < n && linha[k - 1] != u'>') {
        t.valor += linha[k - 1];
        ++k;
    }
    t.fechada = k <= n && linha[k - 1] == u'>';
    t.proxima = k + 1;
    return t;
}

QList<TagLida> TagsDaLinha(const QString& linha)
{
    QList<TagLida> tags;
    for (int pos = 1; pos < linha.size();) {
        const std::optional<TagLida> t = LeTag(linha, pos);
        if (!t)
            break;
        tags << *t;
        pos = t->proxima;
    }
    return tags;
}

QList<TagLida> TagsDoTexto(const QString& linha)
{
    QList<TagLida> tags;
    // The loop's step passes over the character after each tag, which is drawn as text.
    for (int pos = 1; pos <= linha.size(); ++pos) {
        if (linha[pos - 1] != u'<')
            continue;
        if (const std::optional<TagLida> t = LeTag(linha, pos)) {
            tags << *t;
            pos = t->proxima;
        }
    }
    return tags;
}

void Jogo::ExecutaTag()
{
    NomeTag.clear();
    const std::optional<TagLida> t = LeTag(Estado.LinhaAtual, Estado.PosLinha);
    if (!t)
        return;
    NomeTag = t->nome;
    OperTag = t->oper;
    ValorTag = t->valor;
    Estado.PosLinha = t->proxima;

    const DescricaoTag* e = DescricaoDe(NomeTag);
    if (!e)
        return;
    if (!e->guardada) {
        e->efeito(*this);
        return;
    }
    try {
        e->efeito(*this);
    } catch (const ErroRelatado&) {
        // A guarded tag abandons the rest of its work silently.
    }
}

void Jogo::RodaTags(const QString& linha)
{
    Estado.LinhaAtual = linha;
    Estado.PosLinha = 1;
    while (Estado.PosLinha < Estado.LinhaAtual.size()) {
        const int antes = Estado.PosLinha;
        ExecutaTag();
        if (Estado.PosLinha == antes)
            break; // no further "<" in the rest of the line
    }
}
