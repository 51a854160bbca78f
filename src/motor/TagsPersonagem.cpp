// Character, dice and combat tags.
#include "motor/Jogo.h"
#include "motor/Numeros.h"
#include <QPainter>
#include <algorithm>

namespace {

bool EhPers(int n)
{
    return n >= 1 && n <= 8;
}

} // namespace

void Jogo::TagMedidor(int i, const TagLida& t)
{
    Medidor& m = MedidorDe(i);
    Rotulo& legenda = i == 0 ? painel.LegendaForca : i == 1 ? painel.LegendaPoder : painel.LegendaSorte;
    switch (t.oper.unicode()) {
    case u'*': m.DefineMaximo(StrToInt(t.valor)); break;
    case u'=': m.DefineValor(StrToInt(t.valor)); break;
    case u'+': m.DefineValor(Satura(int64_t(m.valor) + StrToInt(t.valor))); break;
    case u'-': m.DefineValor(Satura(int64_t(m.valor) - StrToInt(t.valor))); break;
    case u'%': m.largura = StrToInt(t.valor); break;
    case u'#': legenda.texto = t.valor; break;
    case u'$':
        // Two colour values with one separator character of any kind between them.
        m.corFrente = LeCor(t.valor.mid(0, 6));
        m.corFundo = LeCor(t.valor.mid(7, 6));
        break;
    case u'~':
    case u'!':
        if (i == 1)
            Estado.PoderAjuda = t.oper == u'~';
        else if (i == 2)
            Estado.SorteAjuda = t.oper == u'~';
        break;
    default: break;
    }
    FichaPers& ficha = Estado.Pers[Estado.PersAtual];
    ficha.Campo(2 * i) = m.valor;
    ficha.Campo(2 * i + 1) = m.maximo;
    static constexpr int Variaveis::*maximos[] = {&Variaveis::ForcaMax, &Variaveis::PoderMax, &Variaveis::SorteMax};
    static constexpr int Variaveis::*atuais[] = {&Variaveis::ForcaAtual, &Variaveis::PoderAtual, &Variaveis::SorteAtual};
    Vars.*maximos[i] = m.maximo;
    Vars.*atuais[i] = m.valor;
}

void Jogo::TagPrs(const TagLida& t)
{
    // There are eight records: a number outside 1 to 8 keeps the current character,
    // with "%" as with "*".
    switch (t.oper.unicode()) {
    case u'%': {
        const uint8_t c = uint8_t(StrToInt(t.valor)); // taken as a byte
        if (EhPers(c))
            Estado.PersAtual = c;
        break;
    }
    case u'#': Estado.NomesPers[Estado.PersAtual] = t.valor; break;
    case u'+': painel.MudaHabilitado = true; break;
    case u'-': painel.MudaHabilitado = false; break;
    case u'*': {
        GuardaPers(); // stored even when the number turns out bad
        const int n = StrToInt(t.valor);
        if (EhPers(n))
            Estado.PersAtual = uint8_t(n);
        break;
    }
    case u'=': {
        const QImage retrato = CarregaPorRegra(t.valor);
        if (!ensaio)
            QPainter(&Galeria).drawImage(QPoint(37 * (Estado.PersAtual - 1), 0), retrato);
        Avisa(&ObservadorDoJogo::FiguraPosta, t);
        break;
    }
    default: break;
    }
    MostraPers();
}

void Jogo::TagPts(const TagLida& t)
{
    Estado.Dano = StrToInt(t.valor);
}

void Jogo::TagStd(const TagLida& t)
{
    EstadoJogo& e = Estado;
    painel.Defesa.visivel = painel.DadoDfVisivel = true;
    if (t.oper != u'1' && t.oper != u'2')
        return;
    e.ModoLuta = t.oper == u'1' ? UmDado : DoisDados;
    e.VezOgro = 0;
    e.DadoRola = 0;
    painel.Ataque.visivel = painel.DadoAtVisivel = e.ModoLuta == DoisDados;
    painel.Defesa.cor = CorLegendaEspera;
    if (e.ModoLuta == UmDado)
        painel.Defesa.texto = QStringLiteral(">>>");
    else
        painel.Ataque.cor = CorLegendaVez;
}

void Jogo::TagVdd(const TagLida& t)
{
    if (t.oper != u'+' && t.oper != u'-')
        return;
    const bool mostra = t.oper == u'+';
    painel.Defesa.visivel = painel.DadoDfVisivel = mostra;
    if (Estado.ModoLuta == DoisDados)
        painel.Ataque.visivel = painel.DadoAtVisivel = mostra;
}

void Jogo::TagFaixaDado(QImage& faixa, const TagLida& t)
{
    const QImage figura = CarregaPorRegra(t.valor);
    if (!ensaio)
        QPainter(&faixa).drawImage(QPoint(0, 0), figura);
    Avisa(&ObservadorDoJogo::FiguraPosta, t);
    MostraDados();
}

void Jogo::TagDf(const TagLida& t)
{
    const int n = t.nome[2].unicode() - u'0'; // the table sends only "df0" to "df8"
    if (n == 0)
        std::fill(Estado.PalavrasLuta.begin() + 1, Estado.PalavrasLuta.end(), t.valor);
    else
        Estado.PalavrasLuta[n] = t.valor;
}

void Jogo::TagDfs(const TagLida& t)
{
    const int n = t.oper.unicode() - u'0';
    if (n >= 0 && n <= 3)
        Estado.SonsLuta[n + 1] = t.valor;
}
