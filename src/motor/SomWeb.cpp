// Sounds, pauses, the in-page browser, and the marker codes of a page's marker line.
#include "motor/Jogo.h"
#include "motor/LeituraLivro.h"
#include "motor/Numeros.h"

void Jogo::TocaSom(const QString& nome)
{
    if (nome.isEmpty())
        return;
    mundo.Repinta(); // what was drawn so far shows before the sound starts
    const int jogador = mundo.Tocando(1) ? 2 : 1;
    mundo.FechaJogador(jogador);
    if (nome == QLatin1String("off"))
        return;
    mundo.TocaArquivo(jogador, nome, DirJogo + nome);
}

void Jogo::TagSom(const TagLida& t)
{
    TocaSom(t.valor);
}

void Jogo::TagWeb(const TagLida& t)
{
    switch (t.oper.unicode()) {
    case u'=': Estado.EndWeb = t.valor; break;
    case u'.': Estado.ExtWeb = t.valor; break;
    case u'+':
        Estado.DeslocWeb = 0;
        painel.AreaWeb = QRect(0, 0, 640, 345);
        break;
    case u'-':
        // The frame falls outside the panel: a frameless look.
        Estado.DeslocWeb = -2;
        painel.AreaWeb = QRect(-2, -2, 660, 351);
        break;
    default: break;
    }
}

void Jogo::TagSlp(const TagLida& t)
{
    // A negative time does not pause; a huge one must not overflow the milliseconds.
    const int64_t ms = int64_t(StrToInt(t.valor)) * 1000;
    if (ms > 0)
        mundo.Pausa(int(std::min<int64_t>(ms, INT32_MAX)));
}

void Jogo::AplicaMarcas()
{
    const QString m = Texto.LeLinha(Estado.LinhaVarre);
    for (const MarcaPagina& marca : LeMarcas(m)) {
        switch (marca.tipo) {
        case MarcaPagina::Tipo::ModoMorte: Estado.ModoMorte = char(marca.sinal.unicode()); break;
        case MarcaPagina::Tipo::Medidor: {
            Medidor& g = MedidorDe(marca.medidor);
            g.DefineValor(g.valor + (marca.sinal == u'+' ? 1 : -1));
            break;
        }
        case MarcaPagina::Tipo::EscondeWeb: painel.TopoWeb = 1000; break;
        case MarcaPagina::Tipo::MostraWeb:
            painel.TopoWeb = 0;
            Avisa(&ObservadorDoJogo::NavegadorDaPaginaAbre);
            mundo.ParaNavegadores();
            painel.AreaWeb.moveTo(Estado.DeslocWeb, Estado.DeslocWeb);
            navegado_ = Estado.EndWeb + m.mid(1, 3) + QLatin1Char('.') + Estado.ExtWeb;
            mundo.NavegaWeb(navegado_);
            break;
        case MarcaPagina::Tipo::Som: TocaSom(marca.som); break;
        }
    }
    AtualizaVariaveis();
}
