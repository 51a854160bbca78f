// How the presenter reads the lines of a book.
#include "motor/LeituraLivro.h"
#include "motor/Erro.h"
#include "motor/Numeros.h"
#include "motor/TextoLivro.h"

int FimDasAberturas(const TextoLivro& texto)
{
    int i = 0;
    // Stops at the first line that does not begin "/@", so a book whose first line is anything
    // else gives 0.
    while (texto.LeLinha(i).startsWith(QLatin1String("/@")))
        ++i;
    return i;
}

int FimDosCabecalhos(const TextoLivro& texto, int inicio)
{
    const int n = texto.NumLinhas();
    int i = inicio;
    for (; i < n; ++i) {
        const QString linha = texto.LeLinha(i);
        if (!linha.isEmpty() && !linha.startsWith(QLatin1String("/*")))
            break;
    }
    return std::max(i, inicio);
}

TipoCorpo ClassificaCorpo(const QString& linha)
{
    const QChar primeiro = linha.isEmpty() ? QChar() : linha[0];
    if (primeiro == u'*')
        return TipoCorpo::Comentario;
    if (primeiro == u'@')
        return TipoCorpo::FimDePagina;
    if (linha.size() > 2 && linha.startsWith(QLatin1String("/*")))
        return TipoCorpo::Tags;
    if (primeiro == u'/' || primeiro == u'%' || primeiro == u'?')
        return TipoCorpo::Escolha;
    return TipoCorpo::Texto; // an empty line only moves the pen down
}

bool ContinuaEscolhas(const QString& linha)
{
    // An empty line or one beginning "@" ends the run of choices.
    return !linha.isEmpty() && !linha.startsWith(u'@');
}

QString LegendaEscolha(const QString& linha)
{
    const qsizetype doisPontos = linha.indexOf(u':');
    // For "/Go north:12" the colon is at 9, so the label is mid(1, 8), "Go north".
    return doisPontos < 0 ? QString() : linha.mid(1, doisPontos - 1);
}

NumerosEscolha LeNumerosEscolha(const QString& linha)
{
    // Without a colon the whole line is read as the numbers.
    const QString numeros = linha.mid(linha.indexOf(u':') + 1, 100);
    NumerosEscolha n;
    const qsizetype virgula = numeros.indexOf(u',');
    if (virgula < 0) {
        n.destino = StrToInt(numeros);
        return n;
    }
    n.destino = StrToInt(numeros.left(virgula));
    const QString resto = numeros.mid(virgula + 1);
    const qsizetype segunda = resto.indexOf(u',');
    if (segunda < 0)
        throw ErroInteiro(QString()); // two numbers are no valid form
    n.num2 = StrToInt(resto.left(segunda));
    // Everything after the second comma is one number, so "1,2,3,4" hands "3,4" to StrToInt and
    // raises its error.
    n.num3 = StrToInt(resto.mid(segunda + 1));
    n.tres = true;
    return n;
}

std::optional<Salto> LeSalto(const QString& marcador)
{
    const qsizetype pos = marcador.indexOf(QLatin1String("rnd"));
    if (pos < 0)
        return std::nullopt;
    Salto s;
    // The operator is the character right after "rnd"; when the line ends there it is a null
    // QChar, which Salta and SaltaSempre never jump on.
    s.op = pos + 3 < marcador.size() ? marcador[pos + 3] : QChar();
    // The third number runs to the end of the line: a further comma counts as a digit too.
    uint32_t numeros[3] = {0, 0, 0};
    int atual = 0;
    // Digits start after the operator: "rnd>6,2,40" gives op ">", n 6, v 2, destino 40.
    for (qsizetype i = pos + 4; i < marcador.size(); ++i) {
        if (marcador[i] == u',' && atual < 2)
            ++atual;
        else
            numeros[atual] = numeros[atual] * 10 + uint32_t(marcador[i].unicode() - u'0');
    }
    s.n = int32_t(numeros[0]);
    s.v = int32_t(numeros[1]);
    s.destino = int32_t(numeros[2]);
    return s;
}

bool Salta(const Salto& s, int r)
{
    switch (s.op.unicode()) {
    case u'=': return r == s.v;
    case u'>': return r > s.v;
    case u'<': return r < s.v;
    case u'#': return r != s.v;
    default: return false;
    }
}

bool SaltaSempre(const Salto& s)
{
    // The draws run from 0 to N - 1, or are 0 alone when N is 0 or less.
    const int maior = std::max(s.n - 1, 0);
    switch (s.op.unicode()) {
    // With n 6 the draws are 0 to 5: "<" with v 6 always jumps (5 < 6), "#" with v 7 always jumps,
    // and "=" only when 0 is the one possible draw and v is 0.
    case u'=': return maior == 0 && s.v == 0;
    case u'>': return s.v < 0;
    case u'<': return maior < s.v;
    case u'#': return s.v < 0 || s.v > maior;
    default: return false;
    }
}

QList<MarcaPagina> LeMarcas(const QString& m)
{
    QList<MarcaPagina> marcas;
    const int n = int(m.size());
    // Positions are 1-based; outside 1..n it gives a null QChar, so a code letter in the last
    // place has no partner and matches nothing.
    auto em = [&](int p) { return p >= 1 && p <= n ? m[p - 1] : QChar(); };
    // p moves one character at a time, so codes may overlap and each pair is tried at every
    // position.
    for (int p = 5; p <= n; ++p) {
        const QChar a = em(p), b = em(p + 1);
        if (a == u'?' && (b == u'=' || b == u'+'))
            marcas.append({MarcaPagina::Tipo::ModoMorte, b, 0, {}});
        else if ((a == u'*' || a == u'&' || a == u'$') && (b == u'+' || b == u'-'))
            marcas.append({MarcaPagina::Tipo::Medidor, b, a == u'*' ? 0 : a == u'&' ? 1 : 2, {}});
        else if (a == u'@' && b == u'-')
            marcas.append({MarcaPagina::Tipo::EscondeWeb, b, 0, {}});
        else if (a == u'@' && b == u'+')
            marcas.append({MarcaPagina::Tipo::MostraWeb, b, 0, {}});
        else if (a == u'#' && em(p - 1) == u' ')
            marcas.append({MarcaPagina::Tipo::Som, a, 0, m.mid(p) + QStringLiteral(".wav")});
    }
    return marcas;
}
