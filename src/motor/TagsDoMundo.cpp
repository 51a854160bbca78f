// The tags that reach the world (sounds, pauses, the in-page browser), and the marker codes of a
// page's marker line.
#include "motor/Jogo.h"
#include "motor/LeituraLivro.h"
#include "motor/Numeros.h"

void Jogo::TocaSom(const QString& nome)
{
    if (nome.isEmpty())
        return;
    mundo_.Repinta(); // what was drawn so far shows before the sound starts
    const int jogador = mundo_.Tocando(1) ? 2 : 1;
    mundo_.FechaJogador(jogador);
    if (nome == QLatin1String("off"))
        return;
    mundo_.TocaArquivo(jogador, nome, dirJogo_ + nome);
}

void Jogo::TagSom(const TagLida& t)
{
    TocaSom(t.valor);
}

void Jogo::TagWeb(const TagLida& t)
{
    switch (t.oper.unicode()) {
    case u'=': estado_.EndWeb = t.valor; break;
    case u'.': estado_.ExtWeb = t.valor; break;
    case u'+':
        estado_.DeslocWeb = 0;
        vista_.AreaWeb = QRect(0, 0, 640, 345);
        break;
    case u'-':
        // The frame falls outside the panel: a frameless look.
        estado_.DeslocWeb = -2;
        vista_.AreaWeb = QRect(-2, -2, 660, 351);
        break;
    default: break;
    }
}

void Jogo::TagSlp(const TagLida& t)
{
    // A negative time does not pause; a huge one must not overflow the milliseconds.
    const int64_t ms = int64_t(StrToInt(t.valor)) * 1000;
    if (ms > 0)
        mundo_.Pausa(int(std::min<int64_t>(ms, INT32_MAX)));
}

void Jogo::AplicaMarcas()
{
    const QString m = texto_.LeLinha(estado_.LinhaVarre);
    for (const MarcaPagina& marca : LeMarcas(m)) {
        switch (marca.tipo) {
        case MarcaPagina::Tipo::ModoMorte: estado_.ModoMorte = char(marca.sinal.unicode()); break;
        case MarcaPagina::Tipo::Medidor: {
            Medidor& g = MedidorDe(marca.medidor);
            g.DefineValor(g.valor + (marca.sinal == u'+' ? 1 : -1));
            break;
        }
        case MarcaPagina::Tipo::EscondeWeb: vista_.TopoWeb = 1000; break;
        case MarcaPagina::Tipo::MostraWeb:
            vista_.TopoWeb = 0;
            Avisa(&ObservadorDoJogo::NavegadorDaPaginaAbre);
            mundo_.ParaNavegadores();
            vista_.AreaWeb.moveTo(estado_.DeslocWeb, estado_.DeslocWeb);
            navegado_ = estado_.EndWeb + m.mid(1, 3) + QLatin1Char('.') + estado_.ExtWeb;
            mundo_.NavegaWeb(navegado_);
            break;
        case MarcaPagina::Tipo::Som: TocaSom(marca.som); break;
        }
    }
    AtualizaVariaveis();
}
