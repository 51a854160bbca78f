// The prose of a book, read through the presenter's own functions.
#include "editor/Prosa.h"
#include "motor/ArquivoLivro.h"
#include "motor/LeituraLivro.h"
#include "motor/Tags.h"
#include "motor/TextoLivro.h"
#include <QSet>
#include <QTextDocument>
#include <algorithm>

namespace {

// The runs of `texto` between its drawn tags, shifted by `desloca` into the whole line.
QList<TrechoProsa> EntreTags(const QString& texto, int desloca)
{
    // Takes each tag's abre - 1 as its first column and proxima - 1 as the column after it: with n
    // = 10 and one tag at abre 4, proxima 7, the runs are [0, 3) and [6, 10). Empty runs are
    // skipped, so no span is ever empty.
    QList<TrechoProsa> trechos;
    const int n = int(texto.size());
    auto poe = [&](int de, int ate) {
        if (ate > de)
            trechos.append({de + desloca, ate - de});
    };
    int de = 0;
    for (const TagLida& t : TagsDoTexto(texto)) {
        poe(de, t.abre - 1);
        // An open tag's proxima can lie past the text; cut to n, the last run is then empty and
        // skipped.
        de = std::min(t.proxima - 1, n);
    }
    poe(de, n);
    return trechos;
}

// Walks a page body as the presenter does: text and tag lines up to the first choice, then
// up to four choices while `ContinuaEscolhas` holds; the rest is never read.
class LeitorPaginas {
public:
    // Holds only a reference, so texto must outlive the reader; Le fills prosa_ and moves it out.
    explicit LeitorPaginas(const TextoLivro& texto) : texto_(texto) {}

    ProsaLivro Le()
    {
        const int n = texto_.NumLinhas();
        prosa_.linhas.resize(n);
        // Both ends are cut to the line count. Lines between the headers and the first marker stay
        // NaoLida with page -1, because estado_ starts Fora.
        const int aberturas = std::min(FimDasAberturas(texto_), n);
        const int paginas = std::min(FimDosCabecalhos(texto_, aberturas), n);
        for (int i = 0; i < paginas; ++i)
            prosa_.linhas[i].papel = i < aberturas ? PapelLinha::Abertura : PapelLinha::Cabecalho;
        for (int i = paginas; i < n; ++i) {
            // Class values up to 999 are page markers carrying their page number; MarcadorFim ends
            // the reading, leaving that line and all after it NaoLida with page -1.
            const int classe = texto_.ClasseLinha(i);
            if (classe == TextoLivro::MarcadorFim)
                break;
            LinhaProsa& l = prosa_.linhas[i];
            if (classe <= 999) {
                // A page marked again is never found: the search stops at its first marker.
                estado_ = vistas_.contains(classe) ? Estado::Fora : Estado::Corpo;
                vistas_.insert(classe);
                pagina_ = classe;
                l.papel = PapelLinha::Marcador;
                l.pagina = pagina_;
                continue;
            }
            l.pagina = pagina_;
            LeLinhaDaPagina(texto_.LeLinha(i), l);
        }
        return std::move(prosa_);
    }

private:
    enum class Estado { Fora, Corpo, Escolhas };

    void LeLinhaDaPagina(const QString& linha, LinhaProsa& l)
    {
        // Counting the first, at most four choices are taken; the line that ends them is not
        // classified again and stays NaoLida, as does the rest of the page.
        if (estado_ == Estado::Escolhas) {
            if (escolhas_ < 4 && ContinuaEscolhas(linha))
                PoeEscolha(linha, l);
            else
                estado_ = Estado::Fora;
            return;
        }
        if (estado_ == Estado::Fora)
            return;
        switch (ClassificaCorpo(linha)) {
        case TipoCorpo::Comentario: l.papel = PapelLinha::Comentario; break;
        // The line that ends a page keeps NaoLida, and so does everything after it up to the next
        // marker.
        case TipoCorpo::FimDePagina: estado_ = Estado::Fora; break;
        case TipoCorpo::Tags: l.papel = PapelLinha::Tags; break;
        case TipoCorpo::Texto:
            l.papel = PapelLinha::Texto;
            l.trechos = TrechosDoTexto(linha);
            break;
        case TipoCorpo::Escolha:
            estado_ = Estado::Escolhas;
            escolhas_ = 0;
            PoeEscolha(linha, l);
            break;
        }
    }

    void PoeEscolha(const QString& linha, LinhaProsa& l)
    {
        ++escolhas_;
        l.papel = PapelLinha::Escolha;
        l.trechos = TrechosDaEscolha(linha);
    }

    const TextoLivro& texto_;
    ProsaLivro prosa_;
    QSet<int> vistas_;
    int pagina_ = -1;
    Estado estado_ = Estado::Fora;
    int escolhas_ = 0;
};

} // namespace

// Any index outside the book, negative included, gives -1.
int ProsaLivro::PaginaDaLinha(int linha) const
{
    return linha >= 0 && linha < linhas.size() ? linhas[linha].pagina : -1;
}

ProsaLivro ProsaDoLivro(const TextoLivro& texto)
{
    return LeitorPaginas(texto).Le();
}

ProsaLivro ProsaDasLinhas(const QStringList& linhas)
{
    // texto points into this local document, so both are built and used only within this call.
    QTextDocument documento;
    PoeLinhas(documento, linhas);
    const TextoLivro texto(&documento);
    return ProsaDoLivro(texto);
}

QList<PapelLinha> PapeisDasLinhas(const QStringList& linhas)
{
    QList<PapelLinha> papeis;
    for (const LinhaProsa& l : ProsaDasLinhas(linhas).linhas)
        papeis << l.papel;
    return papeis;
}

// Only the first four characters are read: "@042" and "@042 rnd=..." both give 42, while "@42" or
// "@04x" give -1.
int PaginaDoMarcador(const QString& linha)
{
    if (linha.size() < 4 || linha[0] != u'@')
        return -1;
    int numero = 0;
    for (int k = 1; k <= 3; ++k) {
        if (linha[k] < u'0' || linha[k] > u'9')
            return -1;
        numero = numero * 10 + (linha[k].unicode() - u'0');
    }
    return numero;
}

QList<TrechoProsa> TrechosDoTexto(const QString& linha)
{
    return EntreTags(linha, 0);
}

QList<TrechoProsa> TrechosDaEscolha(const QString& linha)
{
    // The label's offsets are shifted by one into the whole line, past the kind character at
    // column 0.
    const QString legenda = LegendaEscolha(linha);
    return EntreTags(legenda, 1);
}
