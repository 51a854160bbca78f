// Find and replace across a whole book.
#include "editor/Busca.h"
#include "motor/LeituraLivro.h"
#include "motor/Tags.h"
#include <algorithm>

namespace {

// A span of a line, [de, ate) in columns from 0.
struct Trecho {
    int de, ate;
};

Trecho TrechoDaTag(const TagLida& t, int tamanho)
{
    // Subtracting 1 turns the tag's positions into columns from 0, and the end is capped at the
    // line's length.
    return {t.abre - 1, std::min(t.proxima - 1, tamanho)};
}

QList<Trecho> TrechosDasTags(const QList<TagLida>& tags, int tamanho)
{
    QList<Trecho> trechos;
    for (const TagLida& t : tags)
        trechos << TrechoDaTag(t, tamanho);
    return trechos;
}

// What lies between the tags of a drawn line.
QList<Trecho> ForaDasTags(const QString& linha)
{
    QList<Trecho> trechos;
    int de = 0;
    const int n = int(linha.size());
    for (const TagLida& t : TagsDoTexto(linha)) {
        const Trecho tag = TrechoDaTag(t, n);
        // A gap is only added when it has characters. With a 10-character line and one tag
        // spanning [3,6), this yields [0,3) and [6,10).
        if (tag.de > de)
            trechos << Trecho{de, tag.de};
        de = tag.ate;
    }
    if (de < n)
        trechos << Trecho{de, n};
    return trechos;
}

// The prose of a line in the role it has.
QList<Trecho> TrechosDeTexto(const QString& linha, PapelLinha papel)
{
    if (papel == PapelLinha::Texto)
        return ForaDasTags(linha);
    if (papel == PapelLinha::Escolha) {
        const int doisPontos = int(linha.indexOf(u':'));
        // The label runs from column 1 to the first ":", leaving column 0 out; with no ":" past
        // column 1 there is nothing to search.
        if (doisPontos > 1)
            return {Trecho{1, doisPontos}}; // the label, as `LegendaEscolha` reads it
    }
    return {};
}

// The tags of a line in the role it has.
QList<Trecho> TrechosDeTags(const QString& linha, PapelLinha papel)
{
    switch (papel) {
    case PapelLinha::Abertura:
    case PapelLinha::Cabecalho:
    case PapelLinha::Tags: return TrechosDasTags(TagsDaLinha(linha), int(linha.size()));
    case PapelLinha::Texto: return TrechosDasTags(TagsDoTexto(linha), int(linha.size()));
    // Lines in any other role have no tag spans, so a tag search skips them.
    default: return {};
    }
}

bool Dentro(const QList<Trecho>& trechos, int de, int ate)
{
    // A hit must fit inside a single span; one that crosses from one span into the next is
    // dropped.
    return std::any_of(trechos.begin(), trechos.end(), [&](const Trecho& t) { return de >= t.de && ate <= t.ate; });
}

QRegularExpression Expressao(const QString& procurado, const OpcoesBusca& o)
{
    QString padrao = o.regex ? procurado : QRegularExpression::escape(procurado);
    if (o.palavraInteira)
        padrao = QStringLiteral("(?<![\\w])(?:%1)(?![\\w])").arg(padrao);
    QRegularExpression::PatternOptions opcoes = QRegularExpression::UseUnicodePropertiesOption;
    if (!o.maiusculas)
        opcoes |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(padrao, opcoes);
}

} // namespace

Busca::Busca(const QString& procurado, const OpcoesBusca& opcoes)
    : expressao_(Expressao(procurado, opcoes)), onde_(opcoes.onde), regex_(opcoes.regex)
{
    // An empty text is reported first, then an invalid expression, with its offset counted from 1.
    // Only a valid expression is optimized.
    if (procurado.isEmpty())
        erro_ = QStringLiteral("não há o que procurar: o texto procurado está vazio");
    else if (!expressao_.isValid())
        erro_ = QStringLiteral("a expressão regular \"%1\" não é válida: o erro está no caractere %2")
                    .arg(procurado)
                    .arg(expressao_.patternErrorOffset() + 1);
    else
        expressao_.optimize();
}

QList<PapelLinha> Busca::Papeis(const QStringList& linhas) const
{
    // Empty for `Tudo`; callers then pass `Texto`, which `AchaNaLinha` ignores under `Tudo`.
    return onde_ == OndeBuscar::Tudo ? QList<PapelLinha>() : PapeisDasLinhas(linhas);
}

void Busca::AchaNaLinha(const QString& linha, int i, PapelLinha papel, int desde, QList<Achado>& achados, bool soUm) const
{
    QList<Trecho> permitidos;
    if (onde_ != OndeBuscar::Tudo) {
        permitidos = onde_ == OndeBuscar::Texto ? TrechosDeTexto(linha, papel) : TrechosDeTags(linha, papel);
        if (permitidos.isEmpty())
            return;
    }
    QRegularExpressionMatchIterator it = expressao_.globalMatch(linha, desde);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int de = int(m.capturedStart()), tamanho = int(m.capturedLength());
        // Empty matches never count as hits.
        if (tamanho == 0 || (onde_ != OndeBuscar::Tudo && !Dentro(permitidos, de, de + tamanho)))
            continue;
        achados.append({i, de, tamanho, linha, regex_ ? m.capturedTexts() : QStringList()});
        if (soUm)
            return;
    }
}

QList<Achado> Busca::AchaTodos(const QStringList& linhas) const
{
    QList<Achado> achados;
    if (!erro_.isEmpty())
        return achados;
    const QList<PapelLinha> papeis = Papeis(linhas);
    for (int i = 0; i < linhas.size(); ++i)
        AchaNaLinha(linhas[i], i, papeis.isEmpty() ? PapelLinha::Texto : papeis[i], 0, achados, false);
    return achados;
}

std::optional<Achado> Busca::AchaProximo(const QStringList& linhas, int linha, int coluna) const
{
    if (!erro_.isEmpty())
        return std::nullopt;
    const QList<PapelLinha> papeis = Papeis(linhas);
    QList<Achado> achados;
    for (int i = std::max(linha, 0); i < linhas.size() && achados.isEmpty(); ++i)
        AchaNaLinha(linhas[i], i, papeis.isEmpty() ? PapelLinha::Texto : papeis[i], i == linha ? coluna : 0, achados, true);
    return achados.isEmpty() ? std::nullopt : std::optional<Achado>(achados.front());
}

QString Busca::Expande(const Achado& achado, const QString& novo) const
{
    if (!regex_)
        return novo;
    QString texto;
    // With groups "ab12" and "12", "x\1\\y\z" becomes "x12\y\z": "\1" gives the group, "\\" gives
    // "\", and "\z" stays as written. A group `grupos` lacks gives empty text.
    for (int k = 0; k < novo.size(); ++k) {
        const QChar seguinte = k + 1 < novo.size() ? novo[k + 1] : QChar();
        const bool grupo = seguinte >= u'0' && seguinte <= u'9';
        if (novo[k] != u'\\' || (!grupo && seguinte != u'\\')) {
            texto += novo[k];
            continue;
        }
        ++k;
        texto += grupo ? achado.grupos.value(seguinte.unicode() - u'0') : QString(seguinte);
    }
    return texto;
}

std::optional<QString> Busca::ErroDoNovo(const QString& novo) const
{
    // A "\" as the last character is never checked, and it stays literal in `Expande`. Any digit
    // above the group count is an error: "\2" against one group, for example.
    for (int k = 0; regex_ && k + 1 < novo.size(); ++k) {
        if (novo[k] != u'\\')
            continue;
        const QChar seguinte = novo[++k]; // "\\" is passed over whole
        if (seguinte >= u'0' && seguinte <= u'9' && seguinte.unicode() - u'0' > expressao_.captureCount())
            return QStringLiteral("a substituição usa \\%1, mas a expressão tem %2 grupo(s)")
                .arg(seguinte)
                .arg(expressao_.captureCount());
    }
    // The groups' texts come from the book, so only what is written here needs checking.
    return ErroDeTextoNovo(novo);
}

Substituicoes Busca::Substitui(const Achado& achado, const QString& novo) const
{
    if (!erro_.isEmpty())
        return {{}, erro_};
    if (const std::optional<QString> erro = ErroDoNovo(novo))
        return {{}, *erro};
    return {{Edicao{achado.linha, achado.coluna, achado.tamanho, Expande(achado, novo)}}, {}};
}

Substituicoes Busca::SubstituiTodos(const QStringList& linhas, const QString& novo) const
{
    if (!erro_.isEmpty())
        return {{}, erro_};
    if (const std::optional<QString> erro = ErroDoNovo(novo))
        return {{}, *erro};
    Substituicoes s;
    // The edits follow `AchaTodos`: by line, then by column.
    for (const Achado& a : AchaTodos(linhas))
        s.edicoes.append({a.linha, a.coluna, a.tamanho, Expande(a, novo)});
    return s;
}
