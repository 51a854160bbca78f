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

// Lets the rest of this file reach the table without naming the struct.
const std::vector<DescricaoTag>& Tabela()
{
    return TabelaTags::Tabela();
}

} // namespace

// Exactly one entry matches a name. "sze" and "ink" let their conversion failure out.
const std::vector<DescricaoTag>& TabelaTags::Tabela()
{
    // Built once, on the first call; DescricaoDe hands out pointers into it, which stay valid
    // because the vector never changes afterwards.
    static const std::vector<DescricaoTag> tabela = {
        {"aln", TipoTag::Texto, false, [](Jogo& j, const TagLida& t) { j.TagAln(t); }},
        {"cls", TipoTag::Tela, false, [](Jogo& j, const TagLida& t) { j.TagCls(t); }},
        {"ndf", TipoTag::Texto, false, [](Jogo& j, const TagLida& t) { j.TagFonte(t); }},
        {"sze", TipoTag::Texto, false, [](Jogo& j, const TagLida& t) { j.TagFonte(t); }},
        {"ink", TipoTag::Texto, false, [](Jogo& j, const TagLida& t) { j.TagFonte(t); }},
        {"itl", TipoTag::Texto, false, [](Jogo& j, const TagLida& t) { j.TagEstilo(t); }},
        {"bld", TipoTag::Texto, false, [](Jogo& j, const TagLida& t) { j.TagEstilo(t); }},
        {"mgl", TipoTag::Texto, true, [](Jogo& j, const TagLida& t) { j.TagMgl(t); }},
        {"mgt", TipoTag::Texto, true, [](Jogo& j, const TagLida& t) { j.TagMgt(t); }},
        {"etl", TipoTag::Texto, true, [](Jogo& j, const TagLida& t) { j.TagEtl(t); }},
        {"bkg", TipoTag::Texto, true, [](Jogo& j, const TagLida& t) { j.TagBkg(t); }},
        {"fnd", TipoTag::Figura, true, [](Jogo& j, const TagLida& t) { j.TagFnd(t); }},
        {"abr", TipoTag::Figura, true, [](Jogo& j, const TagLida& t) { j.TagAbr(t); }},
        {"pan", TipoTag::Figura, true, [](Jogo& j, const TagLida& t) { j.TagPan(t); }},
        {"nrv", TipoTag::Abertura, true, [](Jogo& j, const TagLida& t) { j.TagNrv(t); }},
        {"frc", TipoTag::Personagem, true, [](Jogo& j, const TagLida& t) { j.TagMedidor(0, t); }},
        {"pdr", TipoTag::Personagem, true, [](Jogo& j, const TagLida& t) { j.TagMedidor(1, t); }},
        {"srt", TipoTag::Personagem, true, [](Jogo& j, const TagLida& t) { j.TagMedidor(2, t); }},
        {"prs", TipoTag::Figura, true, [](Jogo& j, const TagLida& t) { j.TagPrs(t); }},
        {"pts", TipoTag::Luta, true, [](Jogo& j, const TagLida& t) { j.TagPts(t); }},
        {"std", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.TagStd(t); }},
        {"vdd", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.TagVdd(t); }},
        {"fdd", TipoTag::Figura, true, [](Jogo& j, const TagLida& t) { j.TagFaixaDado(j.matDadDf_, t); }},
        {"fda", TipoTag::Figura, true, [](Jogo& j, const TagLida& t) { j.TagFaixaDado(j.matDadAt_, t); }},
        {"df0", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.TagDf(t); }},
        {"df1", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.TagDf(t); }},
        {"df2", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.TagDf(t); }},
        {"df3", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.TagDf(t); }},
        {"df4", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.TagDf(t); }},
        {"df5", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.TagDf(t); }},
        {"df6", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.TagDf(t); }},
        {"df7", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.TagDf(t); }},
        {"df8", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.TagDf(t); }},
        {"dfa", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.vista_.Ataque.texto = t.valor; }},
        {"dfd", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.vista_.Defesa.texto = t.valor; }},
        {"dff", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.vista_.ForcaOgro.texto = t.valor; }},
        {"dfn", TipoTag::Luta, false, [](Jogo& j, const TagLida& t) { j.vista_.NomeOgro.texto = t.valor; }},
        {"dfs", TipoTag::Som, false, [](Jogo& j, const TagLida& t) { j.TagDfs(t); }},
        {"som", TipoTag::Som, false, [](Jogo& j, const TagLida& t) { j.TagSom(t); }},
        {"web", TipoTag::Web, false, [](Jogo& j, const TagLida& t) { j.TagWeb(t); }},
        {"slp", TipoTag::Pausa, true, [](Jogo& j, const TagLida& t) { j.TagSlp(t); }},
    };
    return tabela;
}

// A linear search with an exact, case-sensitive match; a name cut short by the line's end, fewer
// than three characters, matches no entry.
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

// "prs" is filed as a picture tag, but only its "=" operator loads a portrait; its other operators
// work on numbers and names.
bool LeFigura(const TagLida& t)
{
    const DescricaoTag* d = DescricaoDe(t.nome);
    return d && d->tipo == TipoTag::Figura && (t.nome != QLatin1String("prs") || t.oper == u'=');
}

// An empty value never names a file, whatever the operator.
bool NomeiaSom(const TagLida& t)
{
    const DescricaoTag* d = DescricaoDe(t.nome);
    if (!d || d->tipo != TipoTag::Som || t.valor.isEmpty())
        return false;
    // "som" stops the sound with "off"; "dfs" keeps a fight's sound for the operators 0 to 3.
    return t.nome == QLatin1String("som") ? t.valor != QLatin1String("off") : t.oper >= u'0' && t.oper <= u'3';
}

// Example: in "ab<som=x.wav>c" from pos 1, the "<" is at index 2, so abre is 3, the name "som",
// the operator "=", the value "x.wav", the tag closed, and proxima 14, the "c".
std::optional<TagLida> LeTag(const QString& linha, int pos)
{
    const int n = int(linha.size());
    if (pos >= n)
        return std::nullopt;
    // Positions below are 1-based in the line, as the books count them.
    const int abre = int(linha.indexOf(u'<', pos - 1)) + 1;
    // indexOf gives -1 when no "<" follows, which the +1 turns into 0.
    if (abre == 0)
        return std::nullopt;
    TagLida t;
    t.abre = abre;
    t.nome = linha.mid(abre, 3);
    // The operator sits at index abre + 3, so the line needs at least abre + 4 characters; a
    // shorter one leaves it null.
    t.oper = abre + 4 <= n ? linha[abre + 3] : QChar();
    // The value stops at ">" or one short of the line's end: an open tag loses its last character.
    int k = abre + 5;
    // Example of an open tag: "<som=ab" gives the value "a", fechada false and proxima 8, past the
    // line's end.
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
    // Each tag's proxima starts the next search, so text between tags is passed over; the loop
    // ends when LeTag finds no further "<".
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
        // Example: in "<ink=x><bld=+>" the first tag's proxima is 8, the second "<"; the step
        // moves past it to 9, so that "<" is drawn and "bld" is never read as a tag.
        if (linha[pos - 1] != u'<')
            continue;
        if (const std::optional<TagLida> t = LeTag(linha, pos)) {
            tags << *t;
            pos = t->proxima;
        }
    }
    return tags;
}

// PosLinha moves only when a tag is read, which is how RodaTags tells that the line has no more.
std::optional<TagLida> Jogo::ProximaTag()
{
    std::optional<TagLida> t = LeTag(estado_.LinhaAtual, estado_.PosLinha);
    if (t)
        estado_.PosLinha = t->proxima;
    return t;
}

// An unknown name does nothing. An unguarded tag lets its failure out to the caller; a guarded one
// keeps whatever it changed before failing. Only ErroRelatado is caught here.
void Jogo::Executa(const TagLida& t)
{
    const DescricaoTag* e = DescricaoDe(t.nome);
    if (!e)
        return;
    if (!e->guardada) {
        e->efeito(*this, t);
        return;
    }
    try {
        e->efeito(*this, t);
    } catch (const ErroRelatado&) {
        // A guarded tag abandons the rest of its work silently.
    }
}

void Jogo::ExecutaTag()
{
    if (const std::optional<TagLida> t = ProximaTag())
        Executa(*t);
}

void Jogo::RodaTags(const QString& linha)
{
    estado_.LinhaAtual = linha;
    estado_.PosLinha = 1;
    // proxima is always at least six past the tag's "<", so each read moves forward and the loop
    // ends.
    while (estado_.PosLinha < estado_.LinhaAtual.size()) {
        const int antes = estado_.PosLinha;
        ExecutaTag();
        if (estado_.PosLinha == antes)
            break; // no further "<" in the rest of the line
    }
}

// The colours and the character are set before the line runs because its tags read them: a
// portrait from "prs=" lands in the album cell of PersAtual. Nothing set here is put back
// afterwards.
void Jogo::RefazFigura(const QString& linha, uint32_t pincel, uint32_t caneta, int personagem)
{
    buf_.corPincel = pincel;
    buf_.corCaneta = caneta;
    estado_.PersAtual = uint8_t(personagem);
    RodaTags(linha);
}
