// Reading one tag from the current line and dispatching it by the tag table.
#include "tags/Tags.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include <functional>

namespace {

using Efeito = std::function<void(Jogo&)>;

struct EntradaTag {
    const char* nome;
    Efeito efeito;
    bool guardada; // failures inside are swallowed silently
};

} // namespace

// The table's effects reach the game's private tag handlers.
struct TabelaTags {
    static const EntradaTag* Entrada(QStringView nome);
};

const EntradaTag* TabelaTags::Entrada(QStringView nome)
{
    // Exactly one entry matches a name; "sze" and "ink" let their conversion failure out.
    static const EntradaTag tabela[] = {
        {"aln", [](Jogo& j) { j.TagAln(); }, false},
        {"cls", [](Jogo& j) { j.TagCls(); }, false},
        {"ndf", [](Jogo& j) { j.TagFonte(); }, false},
        {"sze", [](Jogo& j) { j.TagFonte(); }, false},
        {"ink", [](Jogo& j) { j.TagFonte(); }, false},
        {"itl", [](Jogo& j) { j.TagEstilo(); }, false},
        {"bld", [](Jogo& j) { j.TagEstilo(); }, false},
        {"mgl", [](Jogo& j) { j.TagMgl(); }, true},
        {"mgt", [](Jogo& j) { j.TagMgt(); }, true},
        {"etl", [](Jogo& j) { j.TagEtl(); }, true},
        {"bkg", [](Jogo& j) { j.TagBkg(); }, true},
        {"fnd", [](Jogo& j) { j.TagFnd(); }, true},
        {"abr", [](Jogo& j) { j.TagAbr(); }, true},
        {"pan", [](Jogo& j) { j.TagPan(); }, true},
        {"nrv", [](Jogo& j) { j.TagNrv(); }, true},
        {"frc", [](Jogo& j) { j.TagMedidor(0); }, true},
        {"pdr", [](Jogo& j) { j.TagMedidor(1); }, true},
        {"srt", [](Jogo& j) { j.TagMedidor(2); }, true},
        {"prs", [](Jogo& j) { j.TagPrs(); }, true},
        {"pts", [](Jogo& j) { j.TagPts(); }, true},
        {"std", [](Jogo& j) { j.TagStd(); }, false},
        {"vdd", [](Jogo& j) { j.TagVdd(); }, false},
        {"fdd", [](Jogo& j) { j.TagFaixaDado(j.MatDadDf); }, true},
        {"fda", [](Jogo& j) { j.TagFaixaDado(j.MatDadAt); }, true},
        {"df0", [](Jogo& j) { j.TagDf(); }, false},
        {"df1", [](Jogo& j) { j.TagDf(); }, false},
        {"df2", [](Jogo& j) { j.TagDf(); }, false},
        {"df3", [](Jogo& j) { j.TagDf(); }, false},
        {"df4", [](Jogo& j) { j.TagDf(); }, false},
        {"df5", [](Jogo& j) { j.TagDf(); }, false},
        {"df6", [](Jogo& j) { j.TagDf(); }, false},
        {"df7", [](Jogo& j) { j.TagDf(); }, false},
        {"df8", [](Jogo& j) { j.TagDf(); }, false},
        {"dfa", [](Jogo& j) { j.RotuloAtaque.texto = j.ValorTag; }, false},
        {"dfd", [](Jogo& j) { j.RotuloDefesa.texto = j.ValorTag; }, false},
        {"dff", [](Jogo& j) { j.RotuloForcaOgro.texto = j.ValorTag; }, false},
        {"dfn", [](Jogo& j) { j.RotuloNomeOgro.texto = j.ValorTag; }, false},
        {"dfs", [](Jogo& j) { j.TagDfs(); }, false},
        {"som", [](Jogo& j) { j.TagSom(); }, false},
        {"web", [](Jogo& j) { j.TagWeb(); }, false},
        {"slp", [](Jogo& j) { j.TagSlp(); }, true},
    };
    for (const EntradaTag& e : tabela)
        if (nome == QLatin1String(e.nome))
            return &e;
    return nullptr;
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

bool TagConhecida(QStringView nome)
{
    return TabelaTags::Entrada(nome) != nullptr;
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

    const EntradaTag* e = TabelaTags::Entrada(NomeTag);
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
