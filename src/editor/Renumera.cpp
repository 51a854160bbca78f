// A page renumbered, with every reference to it.
#include "editor/Renumera.h"
#include "bancada/Verificador.h"
#include "editor/NumerosDePagina.h"
#include "editor/Prosa.h"
#include "motor/Erro.h"
#include "motor/LeituraLivro.h"
#include "motor/Numeros.h"
#include <algorithm>
#include <map>

namespace {

// The meaning the engine gives a page number of its own, or empty.
QString SentidoDoNumero(int pagina)
{
    // Page 930, for example, names character (930 - 900) / 10 = 3; page 999 gets its own wording.
    if (pagina == 0)
        return QStringLiteral("a página 0 é onde o jogo começa");
    if (PaginaDeMorte(pagina))
        return pagina == 999 ? QStringLiteral("a página 999 é a página de morte, aonde levam as lutas perdidas")
                             : QStringLiteral("a página %1 é a página de morte do personagem %2 (marca \"?+\")")
                                   .arg(pagina)
                                   .arg((pagina - 900) / 10);
    return {};
}

// Checks run in this order, so the range check comes before any lookup and the first failing check
// is the only reason given. Line numbers in the messages count from 1.
QString Recusa(const std::map<int, QList<int>>& marcadores, int de, int para)
{
    for (int p : {de, para})
        if (p < 0 || p > 999)
            return QStringLiteral("%1 está fora de 000 a 999, os números de página").arg(p);
    if (de == para)
        return QStringLiteral("a página %1 já tem esse número").arg(de);
    if (const QString sentido = SentidoDoNumero(de); !sentido.isEmpty())
        return QStringLiteral("a página %1 não pode mudar de número: %2").arg(de).arg(sentido);
    if (const QString sentido = SentidoDoNumero(para); !sentido.isEmpty())
        return QStringLiteral("nenhuma página pode receber o número %1: %2").arg(para).arg(sentido);
    const auto origem = marcadores.find(de);
    if (origem == marcadores.end())
        return QStringLiteral("a página %1 não existe").arg(de);
    // marcadores holds a page's marker lines in line order, so these are its first two.
    if (origem->second.size() > 1)
        return QStringLiteral("a página %1 começa em duas linhas, %2 e %3, e a segunda nunca é mostrada: deixe uma só")
            .arg(de)
            .arg(origem->second[0] + 1)
            .arg(origem->second[1] + 1);
    if (const auto destino = marcadores.find(para); destino != marcadores.end())
        return QStringLiteral("a página %1 já existe, na linha %2").arg(para).arg(destino->second[0] + 1);
    return {};
}

QString TresAlgarismos(int pagina)
{
    // 7 gives "007": a marker always has exactly three digits.
    return QStringLiteral("%1").arg(pagina, 3, 10, QLatin1Char('0'));
}

// The number as the book wrote the old one: its leading spaces, and its width when it had
// leading zeros.
QString NumeroComoEscrito(int numero, QStringView antigo)
{
    // " 042" becoming 17 gives " 017" and "42" gives "17". "0" or " 7" keep no zero width, since a
    // single digit alone counts as no leading zero.
    qsizetype espacos = 0;
    while (espacos < antigo.size() && antigo[espacos] == u' ')
        ++espacos;
    const QStringView algarismos = antigo.mid(espacos);
    const bool zeros = algarismos.size() > 1 && algarismos[0] == u'0' &&
                       std::all_of(algarismos.begin(), algarismos.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return antigo.left(espacos).toString() +
           QStringLiteral("%1").arg(numero, zeros ? int(algarismos.size()) : 0, 10, QLatin1Char('0'));
}

// The lines each page's marker is on.
std::map<int, QList<int>> Marcadores(const QStringList& linhas, const QList<PapelLinha>& papeis)
{
    // Only lines read as markers count, so an unread "@" line neither blocks nor supplies a page
    // number.
    std::map<int, QList<int>> marcadores;
    for (int i = 0; i < linhas.size(); ++i)
        if (papeis[i] == PapelLinha::Marcador)
            marcadores[PaginaDoMarcador(linhas[i])] << i;
    return marcadores;
}

class Planejador {
public:
    // linhas_ is a reference, so the caller's list must outlive the planner. Conclui groups edits
    // that sit next to each other by line, so lines must be visited in ascending order, as
    // PlanejaRenumeracao does.
    Planejador(const QStringList& linhas, int de, int para) : linhas_(linhas), de_(de), para_(para) {}

    void Marcador(int i)
    {
        const QString& linha = linhas_[i];
        if (PaginaDoMarcador(linha) == de_) {
            // The marker's three digits at columns 1 to 3 are replaced, whatever follows them.
            edicoes_.append({i, 1, 3, TresAlgarismos(para_)});
            for (const MarcaPagina& m : LeMarcas(linha))
                if (m.tipo == MarcaPagina::Tipo::MostraWeb)
                    avisos_ << QStringLiteral("linha %1: a página mostra, pela marca \"@+\", a página da internet "
                                              "de número %2; renumerada, mostra a de número %3")
                                   .arg(i + 1)
                                   .arg(linha.mid(1, 3))
                                   .arg(TresAlgarismos(para_));
        }
        // Every marker's random jump is checked, not only the renumbered page's, since any page
        // may jump to it.
        Troca(i, PaginaDoSalto(linha));
    }

    void Escolha(int i) { Troca(i, PaginasDaEscolha(linhas_[i])); }

    Renumeracao Conclui()
    {
        Renumeracao r;
        r.edicoes = edicoes_;
        r.avisos = avisos_;
        for (qsizetype k = 0; k < edicoes_.size();) {
            const int linha = edicoes_[k].linha;
            QList<Edicao> daLinha;
            for (; k < edicoes_.size() && edicoes_[k].linha == linha; ++k)
                daLinha << Edicao{0, edicoes_[k].inicio, edicoes_[k].tamanho, edicoes_[k].novo};
            r.linhas.append({linha, linhas_[linha], AplicaEdicoes({linhas_[linha]}, daLinha).front()});
        }
        return r;
    }

private:
    // The numbers of line i that name the page renumbered.
    void Troca(int i, const QList<NumeroDePagina>& numeros)
    {
        for (const NumeroDePagina& n : numeros)
            if (n.pagina == de_)
                Poe(i, n.inicio, n.inicio + n.tamanho);
    }

    void Poe(int i, int de, int ate)
    {
        edicoes_.append({i, de, ate - de, NumeroComoEscrito(para_, QStringView(linhas_[i]).mid(de, ate - de))});
    }

    const QStringList& linhas_;
    const int de_, para_;
    QList<Edicao> edicoes_;
    QStringList avisos_;
};

} // namespace

Renumeracao PlanejaRenumeracao(const QStringList& linhas, int de, int para)
{
    const QList<PapelLinha> papeis = PapeisDasLinhas(linhas);
    const std::map<int, QList<int>> marcadores = Marcadores(linhas, papeis);
    if (QString recusa = Recusa(marcadores, de, para); !recusa.isEmpty())
        return {recusa, {}, {}, {}};
    Planejador p(linhas, de, para);
    // Only marker and choice lines are visited, so lines with any other role, unread ones
    // included, never change.
    for (int i = 0; i < linhas.size(); ++i) {
        if (papeis[i] == PapelLinha::Marcador)
            p.Marcador(i);
        else if (papeis[i] == PapelLinha::Escolha)
            p.Escolha(i);
    }
    return p.Conclui();
}

int PaginaDaLinha(const QStringList& linhas, int linha)
{
    // The index is cut to the last line, so one below the end reads as the last line's page. With
    // no lines it becomes -1, which gives -1.
    return ProsaDasLinhas(linhas).PaginaDaLinha(std::min(linha, int(linhas.size()) - 1));
}

int NumeroLivre(const QStringList& linhas, int de)
{
    const std::map<int, QList<int>> marcadores = Marcadores(linhas, PapeisDasLinhas(linhas));
    for (int k = 1; k < 1000; ++k) {
        // With de = 5 the tries run 6, 7, ..., 999, 1, ..., 5; with de = 998 they run 999, 1, 2,
        // and so on. The 999 tries cover each number from 1 to 999 once, so 0 is never offered and
        // a negative de starts at 1.
        const int numero = (std::max(de, 0) + k - 1) % 999 + 1; // 1 to 999, from de + 1
        if (!marcadores.contains(numero) && SentidoDoNumero(numero).isEmpty())
            return numero;
    }
    return -1;
}
