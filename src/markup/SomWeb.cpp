// Sounds, pauses, the in-page browser, and the marker codes of a page's marker line.
#include "runtime/Jogo.h"
#include "runtime/Numeros.h"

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

void Jogo::TagSom()
{
    TocaSom(ValorTag);
}

void Jogo::TagWeb()
{
    switch (OperTag.unicode()) {
    case u'=': Estado.EndWeb = ValorTag; break;
    case u'.': Estado.ExtWeb = ValorTag; break;
    case u'+':
        Estado.DeslocWeb = 0;
        Web1 = QRect(0, 0, 640, 345);
        break;
    case u'-':
        // The frame falls outside the panel: a frameless look.
        Estado.DeslocWeb = -2;
        Web1 = QRect(-2, -2, 660, 351);
        break;
    default: break;
    }
}

void Jogo::TagSlp()
{
    // A negative time does not pause; a huge one must not overflow the milliseconds.
    const int64_t ms = int64_t(StrToInt(ValorTag)) * 1000;
    if (ms > 0)
        mundo.Pausa(int(std::min<int64_t>(ms, INT32_MAX)));
}

void Jogo::AplicaMarcas()
{
    const QString m = Texto.LeLinha(Estado.LinhaVarre);
    const int n = int(m.size());
    auto em = [&](int p) { return p >= 1 && p <= n ? m[p - 1] : QChar(); };
    auto ajusta = [](Medidor& g, int passo) { g.DefineValor(g.valor + passo); };
    for (int p = 5; p <= n; ++p) {
        const QChar a = em(p), b = em(p + 1);
        if (a == u'?' && (b == u'=' || b == u'+'))
            Estado.ModoMorte = char(b.unicode());
        else if ((a == u'*' || a == u'&' || a == u'$') && (b == u'+' || b == u'-'))
            ajusta(a == u'*' ? Forca : a == u'&' ? Poder : Sorte, b == u'+' ? 1 : -1);
        else if (a == u'@' && b == u'-')
            Wb1Top = 1000;
        else if (a == u'@' && b == u'+') {
            Wb1Top = 0;
            mundo.ParaHttpLivro();
            mundo.ParaNavegadores();
            Web1.moveTo(Estado.DeslocWeb, Estado.DeslocWeb);
            mundo.NavegaWeb(Estado.EndWeb + m.mid(1, 3) + QLatin1Char('.') + Estado.ExtWeb);
        } else if (a == u'#' && em(p - 1) == u' ')
            TocaSom(m.mid(p) + QStringLiteral(".wav"));
    }
    AtualizaVariaveis();
}
