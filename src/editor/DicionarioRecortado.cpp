// Cutting a Hunspell dictionary down to a list of words.
#include "editor/DicionarioRecortado.h"
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <vector>

namespace {

// Directives that change neither which stems nor which affix rules a word can need. Any other
// (compounding, aliases, conversions, CIRCUMFIX...) and the dictionary is read whole.
const QSet<QByteArray> DiretivasNeutras{"SET",         "FLAG",       "TRY",         "KEY",           "REP",
                                        "MAP",         "PHONE",      "WORDCHARS",   "BREAK",         "NOSUGGEST",
                                        "WARN",        "FORBIDWARN", "KEEPCASE",    "FORBIDDENWORD", "MAXNGRAMSUGS",
                                        "ONLYMAXDIFF", "MAXDIFF",    "NOSPLITSUGS", "SUGSWITHDOTS",  "MAXCPDSUGS",
                                        "LANG",        "NAME",       "VERSION",     "HOME",          "SUBSTANDARD"};
// More cut points a word is split at than any real word has: past them it is read whole.
constexpr int MaximoCortes = 16;

// One affix rule: the text it adds (`afixo`) and the text it takes off the stem (`tira`), both
// in lower case, as the words are compared.
struct Regra {
    QString tira, afixo;
};

// The rules that add one text: their numbers, and the distinct texts they take off.
struct RegrasDoAfixo {
    QList<int> regras;
    QStringList tiras;
};

// The rules of one kind (prefixes or suffixes) by the text they add.
struct Regras {
    std::vector<Regra> regras; // in the file's order
    QHash<QString, RegrasDoAfixo> porAfixo;
    int maiorAfixo = 0;
    std::vector<bool> usadas;

    void Acrescenta(const Regra& r)
    {
        RegrasDoAfixo& doAfixo = porAfixo[r.afixo];
        doAfixo.regras.append(int(regras.size()));
        if (!doAfixo.tiras.contains(r.tira))
            doAfixo.tiras.append(r.tira);
        maiorAfixo = std::max(maiorAfixo, int(r.afixo.size()));
        regras.push_back(r);
        usadas.push_back(false);
    }
    // Every stem a rule adding `afixo` could have made `forma` from; the rules are marked used.
    void Tira(const QString& forma, const QString& afixo, bool sufixo, QSet<QString>& saida)
    {
        const auto doAfixo = porAfixo.constFind(afixo);
        if (doAfixo == porAfixo.cend())
            return;
        for (int i : doAfixo->regras)
            usadas[i] = true;
        const QString resto = sufixo ? forma.left(forma.size() - afixo.size()) : forma.mid(afixo.size());
        for (const QString& tira : doAfixo->tiras)
            saida.insert(sufixo ? resto + tira : tira + resto);
    }
    QSet<QString> Tira(const QString& forma, bool sufixo)
    {
        QSet<QString> saida;
        for (int n = 0; n <= std::min(maiorAfixo, int(forma.size())); ++n)
            Tira(forma, sufixo ? forma.right(n) : forma.left(n), sufixo, saida);
        return saida;
    }
};

QList<QByteArray> Campos(const QByteArray& linha)
{
    return linha.simplified().split(' ');
}

// A rule's text: "0" stands for none.
QString TextoDaRegra(const QByteArray& campo)
{
    return campo == "0" ? QString() : QString::fromUtf8(campo).toLower();
}

// The flags of a list, as the FLAG directive reads them.
QStringList Bandeiras(const QByteArray& lista, const QByteArray& formato)
{
    QStringList bandeiras;
    const QString texto = QString::fromUtf8(lista);
    if (formato == "num")
        return texto.split(u',', Qt::SkipEmptyParts);
    const int passo = formato == "long" ? 2 : 1;
    if (formato == "UTF-8") {
        for (char32_t c : texto.toUcs4())
            bandeiras << QString::fromUcs4(&c, 1);
        return bandeiras;
    }
    for (qsizetype i = 0; i < lista.size(); i += passo)
        bandeiras << QString::fromLatin1(lista.mid(i, passo));
    return bandeiras;
}

// The affix file read: its lines, the rules of each kind, and where each rule's line is.
struct Afixos {
    QList<QByteArray> linhas;
    Regras prefixos, sufixos;
    // For each line: -1 for a line kept as it is, -2 for a rule group's head, or the rule's number.
    std::vector<int> regraDaLinha;
    QStringList quebras; // BREAK's texts, without their anchors
    bool temQuebras = false;
};

Regras& RegrasDoTipo(Afixos& a, const QByteArray& tipo)
{
    return tipo == "PFX" ? a.prefixos : a.sufixos;
}

// Reads the affix file; none when it uses a directive the cut does not follow.
std::optional<Afixos> LeAfixos(const QByteArray& bytes)
{
    Afixos a;
    a.linhas = bytes.split('\n');
    a.regraDaLinha.assign(a.linhas.size(), -1);
    QByteArray formato, codificacao;
    QSet<QString> grupos, continuacoes;
    for (qsizetype i = 0; i < a.linhas.size(); ++i) {
        QByteArray linha = a.linhas[i];
        if (i == 0 && linha.startsWith("\xEF\xBB\xBF"))
            linha.remove(0, 3);
        const QList<QByteArray> c = Campos(linha);
        const QByteArray& diretiva = c.first();
        if (diretiva.isEmpty() || diretiva.startsWith('#'))
            continue;
        if (diretiva == "SET")
            codificacao = c.value(1);
        else if (diretiva == "FLAG")
            formato = c.value(1);
        else if (diretiva == "BREAK") {
            if (a.temQuebras)
                a.quebras << QString::fromUtf8(c.value(1)).remove(u'^').remove(u'$').toLower();
            a.temQuebras = true;
        } else if (diretiva == "PFX" || diretiva == "SFX") {
            bool ok = false;
            const int quantas = c.value(3).toInt(&ok);
            if (c.size() < 4 || !ok || quantas < 0 || i + quantas >= a.linhas.size())
                return std::nullopt;
            a.regraDaLinha[i] = -2;
            grupos.insert(QString::fromUtf8(c[1]));
            Regras& regras = RegrasDoTipo(a, diretiva);
            for (int j = 1; j <= quantas; ++j) {
                const QList<QByteArray> e = Campos(a.linhas[i + j]);
                if (e.size() < 4 || e[0] != diretiva || e[1] != c[1])
                    return std::nullopt;
                const QList<QByteArray> afixo = e[3].split('/');
                for (const QString& b : Bandeiras(afixo.value(1), formato))
                    continuacoes.insert(b);
                a.regraDaLinha[i + j] = int(regras.regras.size());
                regras.Acrescenta({TextoDaRegra(e[2]), TextoDaRegra(afixo[0])});
            }
            i += quantas;
        } else if (!DiretivasNeutras.contains(diretiva))
            return std::nullopt;
    }
    // A rule that continues into another affix class makes words of two suffixes or more.
    if (codificacao.toUpper() != "UTF-8" || grupos.intersects(continuacoes))
        return std::nullopt;
    if (!a.temQuebras)
        a.quebras << QStringLiteral("-");
    return a;
}

// Hunspell also reads a word without its final dots and with either apostrophe, and each part of
// it between BREAK's texts: every such form, in lower case; none for a word cut in too many places.
std::optional<QStringList> FormasDaPalavra(const QString& palavra, const QStringList& quebras)
{
    QString semPontos = palavra.toLower();
    while (semPontos.endsWith(u'.'))
        semPontos.chop(1);
    QStringList inteiras{palavra.toLower(), semPontos};
    inteiras << QString(semPontos).replace(u'\u2019', u'\'') << QString(semPontos).replace(u'\'', u'\u2019');
    QStringList formas;
    for (const QString& inteira : inteiras) {
        QList<int> inicios{0}, fins{int(inteira.size())};
        for (const QString& q : quebras)
            for (qsizetype p = q.isEmpty() ? -1 : inteira.indexOf(q); p >= 0; p = inteira.indexOf(q, p + 1)) {
                fins << int(p);
                inicios << int(p + q.size());
            }
        if (inicios.size() > MaximoCortes)
            return std::nullopt;
        for (int i : inicios)
            for (int f : fins)
                if (i < f)
                    formas << inteira.mid(i, f - i);
    }
    formas.removeDuplicates();
    return formas;
}

// Every stem that could make one of the forms: the form itself, less a prefix, less a suffix,
// less both in either order. The rules that could apply are marked used. None when a word has
// more parts than are worth following.
std::optional<QSet<QByteArray>> RaizesPossiveis(const QStringList& palavras, Afixos& a)
{
    QSet<QString> raizes;
    for (const QString& palavra : palavras) {
        const std::optional<QStringList> formas = FormasDaPalavra(palavra, a.quebras);
        if (!formas)
            return std::nullopt;
        for (const QString& forma : *formas) {
            raizes.insert(forma);
            const QSet<QString> semPrefixo = a.prefixos.Tira(forma, false), semSufixo = a.sufixos.Tira(forma, true);
            raizes.unite(semPrefixo).unite(semSufixo);
            for (const QString& p : semPrefixo)
                raizes.unite(a.sufixos.Tira(p, true));
            for (const QString& s : semSufixo)
                raizes.unite(a.prefixos.Tira(s, false));
        }
    }
    QSet<QByteArray> utf8;
    for (const QString& r : raizes)
        utf8.insert(r.toUtf8());
    return utf8;
}

// A stem's bytes in lower case, into `saida` (kept from stem to stem, so no line costs a new
// buffer): ASCII and Latin-1's capitals at once, anything else through Qt.
void PoeEmMinusculas(QByteArrayView raiz, QByteArray& saida)
{
    saida.resize(raiz.size());
    for (qsizetype i = 0; i < raiz.size(); ++i) {
        const auto b = uchar(raiz[i]);
        if (b >= 'A' && b <= 'Z')
            saida[i] = char(b + 32);
        else if (b == 0xC3 && i + 1 < raiz.size()) {
            const auto d = uchar(raiz[i + 1]);
            saida[i] = char(b);
            saida[++i] = char(d >= 0x80 && d <= 0x9E && d != 0x97 ? d + 0x20 : d);
        } else if (b >= 0x80) {
            saida = QString::fromUtf8(raiz).toLower().toUtf8();
            return;
        } else
            saida[i] = char(b);
    }
}

// A dictionary line's word: up to its flags ('/', unless escaped) or its morphology (a tab).
// Words may hold spaces, and so may the morphology after one: both readings are offered.
bool LinhaDeRaiz(QByteArrayView linha, const QSet<QByteArray>& raizes, QByteArray& palavra)
{
    qsizetype fim = 0;
    while (fim < linha.size() && linha[fim] != '\t' && !(linha[fim] == '/' && fim > 0 && linha[fim - 1] != '\\'))
        ++fim;
    PoeEmMinusculas(linha.first(fim), palavra);
    if (palavra.contains('\\'))
        palavra.replace("\\/", "/");
    if (raizes.contains(palavra))
        return true;
    const qsizetype espaco = palavra.indexOf(' ');
    return espaco > 0 && raizes.contains(palavra.first(espaco));
}

QByteArray DicRecortado(const QByteArray& dic, const QSet<QByteArray>& raizes)
{
    QByteArray linhas, palavra;
    int quantas = 0;
    qsizetype inicio = dic.indexOf('\n') + 1; // the first line is the count
    while (inicio > 0 && inicio < dic.size()) {
        qsizetype fim = dic.indexOf('\n', inicio);
        if (fim < 0)
            fim = dic.size();
        QByteArrayView linha(dic.constData() + inicio, fim - inicio);
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (!linha.isEmpty() && LinhaDeRaiz(linha, raizes, palavra)) {
            linhas.append(linha.data(), linha.size()).append('\n');
            ++quantas;
        }
        inicio = fim + 1;
    }
    return QByteArray::number(quantas) + '\n' + linhas;
}

QByteArray AffRecortado(const Afixos& a)
{
    QByteArray saida;
    for (qsizetype i = 0; i < a.linhas.size(); ++i) {
        if (a.regraDaLinha[i] == -1) {
            saida += a.linhas[i] + '\n';
            continue;
        }
        if (a.regraDaLinha[i] >= 0)
            continue; // written under its group's head
        const QList<QByteArray> c = Campos(a.linhas[i]);
        const Regras& regras = c[0] == "PFX" ? a.prefixos : a.sufixos;
        QByteArray usadas;
        int quantas = 0;
        for (qsizetype j = i + 1; j < a.linhas.size() && a.regraDaLinha[j] >= 0; ++j)
            if (regras.usadas[a.regraDaLinha[j]]) {
                usadas += a.linhas[j] + '\n';
                ++quantas;
            }
        if (quantas > 0)
            saida += c[0] + ' ' + c[1] + ' ' + c[2] + ' ' + QByteArray::number(quantas) + '\n' + usadas;
    }
    return saida;
}

} // namespace

std::optional<DicionarioRecortado> RecortaDicionario(const QByteArray& aff, const QByteArray& dic, const QStringList& palavras)
{
    std::optional<Afixos> afixos = LeAfixos(aff);
    if (!afixos)
        return std::nullopt;
    const std::optional<QSet<QByteArray>> raizes = RaizesPossiveis(palavras, *afixos);
    if (!raizes)
        return std::nullopt;
    return DicionarioRecortado{AffRecortado(*afixos), DicRecortado(dic, *raizes)};
}
