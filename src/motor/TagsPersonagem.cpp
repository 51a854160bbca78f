// Character, dice and combat tags.
#include "motor/Jogo.h"
#include "motor/Numeros.h"
#include <QPainter>
#include <algorithm>

namespace {

// The character numbers the records are kept under.
bool EhPers(int n)
{
    return n >= 1 && n <= 8;
}

} // namespace

// Whatever the operator, even an unknown one, the gauge's value and maximum are then copied into
// the current character's record and the variables; a number that does not read raises before
// that. "+" and "-" add in 64 bits, so 2147483647 plus 1 stays 2147483647.
void Jogo::TagMedidor(int i, const TagLida& t)
{
    Medidor& m = MedidorDe(i);
    Rotulo& legenda = i == 0 ? vista_.LegendaForca : i == 1 ? vista_.LegendaPoder : vista_.LegendaSorte;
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
        // Example: "0000FF/00FF00" gives red in front and green behind; the character at index 6
        // is never read.
        m.corFundo = LeCor(t.valor.mid(7, 6));
        break;
    // "~" turns help on and "!" off, for PoderAjuda and SorteAjuda only; on gauge 0 both do
    // nothing.
    case u'~':
    case u'!':
        if (i == 1)
            estado_.PoderAjuda = t.oper == u'~';
        else if (i == 2)
            estado_.SorteAjuda = t.oper == u'~';
        break;
    default: break;
    }
    FichaPers& ficha = estado_.Pers[estado_.PersAtual];
    ficha.Campo(2 * i) = m.valor;
    ficha.Campo(2 * i + 1) = m.maximo;
    // Indexed by i in the order of the table: frc 0, pdr 1, srt 2.
    static constexpr int Variaveis::*maximos[] = {&Variaveis::ForcaMax, &Variaveis::PoderMax, &Variaveis::SorteMax};
    static constexpr int Variaveis::*atuais[] = {&Variaveis::ForcaAtual, &Variaveis::PoderAtual, &Variaveis::SorteAtual};
    vars_.*maximos[i] = m.maximo;
    vars_.*atuais[i] = m.valor;
}

void Jogo::TagPrs(const TagLida& t)
{
    // There are eight records: a number outside 1 to 8 keeps the current character,
    // with "%" as with "*".
    switch (t.oper.unicode()) {
    // "%" narrows before it checks, so 257 becomes 1 and picks character 1, while "*" checks the
    // full number and turns 257 down.
    case u'%': {
        const uint8_t c = uint8_t(StrToInt(t.valor)); // taken as a byte
        if (EhPers(c))
            estado_.PersAtual = c;
        break;
    }
    case u'#': estado_.NomesPers[estado_.PersAtual] = t.valor; break;
    case u'+': vista_.MudaHabilitado = true; break;
    case u'-': vista_.MudaHabilitado = false; break;
    case u'*': {
        GuardaPers(); // stored even when the number turns out bad
        const int n = StrToInt(t.valor);
        if (EhPers(n))
            estado_.PersAtual = uint8_t(n);
        break;
    }
    // The portrait fills cell PersAtual of the album, 37 pixels a cell: character 3 starts at x
    // 74, where MostraPers copies its 37 by 46 picture from. With ensaio_ set nothing is drawn,
    // but the picture is still loaded and the observers told.
    case u'=': {
        const QImage retrato = CarregaPorRegra(t.valor);
        if (!ensaio_)
            QPainter(&galeria_).drawImage(QPoint(37 * (estado_.PersAtual - 1), 0), retrato);
        Avisa(&ObservadorDoJogo::FiguraPosta, t);
        break;
    }
    default: break;
    }
    MostraPers();
}

void Jogo::TagPts(const TagLida& t)
{
    estado_.Dano = StrToInt(t.valor);
}

void Jogo::TagStd(const TagLida& t)
{
    EstadoJogo& e = estado_;
    vista_.Defesa.visivel = vista_.DadoDfVisivel = true;
    // The defence side shows even when the operator is neither "1" nor "2".
    if (t.oper != u'1' && t.oper != u'2')
        return;
    e.ModoLuta = t.oper == u'1' ? UmDado : DoisDados;
    e.VezOgro = 0;
    e.DadoRola = 0;
    vista_.Ataque.visivel = vista_.DadoAtVisivel = e.ModoLuta == DoisDados;
    vista_.Defesa.cor = CorLegendaEspera;
    if (e.ModoLuta == UmDado)
        vista_.Defesa.texto = QStringLiteral(">>>");
    else
        vista_.Ataque.cor = CorLegendaVez;
}

void Jogo::TagVdd(const TagLida& t)
{
    if (t.oper != u'+' && t.oper != u'-')
        return;
    const bool mostra = t.oper == u'+';
    vista_.Defesa.visivel = vista_.DadoDfVisivel = mostra;
    if (estado_.ModoLuta == DoisDados)
        vista_.Ataque.visivel = vista_.DadoAtVisivel = mostra;
}

void Jogo::TagFaixaDado(QImage& faixa, const TagLida& t)
{
    const QImage figura = CarregaPorRegra(t.valor);
    if (!ensaio_)
        QPainter(&faixa).drawImage(QPoint(0, 0), figura);
    Avisa(&ObservadorDoJogo::FiguraPosta, t);
    MostraDados();
}

void Jogo::TagDf(const TagLida& t)
{
    // "df0" sets every entry from 1 on, leaving entry 0 as it was.
    const int n = t.nome[2].unicode() - u'0'; // the table sends only "df0" to "df8"
    if (n == 0)
        std::fill(estado_.PalavrasLuta.begin() + 1, estado_.PalavrasLuta.end(), t.valor);
    else
        estado_.PalavrasLuta[n] = t.valor;
}

void Jogo::TagDfs(const TagLida& t)
{
    const int n = t.oper.unicode() - u'0';
    // Operators "0" to "3" land in entries 1 to 4; any other is ignored, as NomeiaSom also treats
    // it.
    if (n >= 0 && n <= 3)
        estado_.SonsLuta[n + 1] = t.valor;
}
