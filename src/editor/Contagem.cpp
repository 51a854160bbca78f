// The book's figures.
#include "editor/Contagem.h"
#include "bancada/Verificador.h"
#include "editor/Palavras.h"
#include "motor/Erro.h"
#include "motor/EstadoJogo.h"
#include "motor/LeituraLivro.h"
#include "motor/Tags.h"
#include "motor/TextoLivro.h"

namespace {

// What `FimDoLivro` reads of a choice, as the checker gives it: the page, or the code of a
// fight or a dice test; a line that cannot be read counts as a fight, never as a way home.
int DestinoParaFim(const QString& linha)
{
    // An empty line has no first character, so it is neither a fight nor a test and goes on to be
    // read as numbers below.
    const QChar tipo = linha.isEmpty() ? QChar() : linha[0];
    if (tipo == u'%')
        return LutaAnonima;
    if (tipo == u'?')
        return TesteDeDado;
    try {
        return LeNumerosEscolha(linha).destino;
    } catch (const ErroRelatado&) {
        return LutaAnonima;
    }
}

int Figuras(const QList<TagLida>& tags)
{
    // Each tag that `LeFigura` accepts counts once, so a line with two pictures adds two.
    return int(std::count_if(tags.begin(), tags.end(), LeFigura));
}

// Adds one line of a page to its figures; `destinos` gathers its choices for `FimDoLivro`.
void ContaLinha(const QString& linha, const LinhaProsa& l, ContagemPagina& p, QList<int>& destinos)
{
    // Words count for every role that reaches here, choices included; markers and unread lines
    // never arrive.
    p.palavras += int(PalavrasDaLinha(linha, l).size());
    switch (l.papel) {
    case PapelLinha::Tags: p.figuras += Figuras(TagsDaLinha(linha)); break;
    case PapelLinha::Texto: p.figuras += Figuras(TagsDoTexto(linha)); break;
    case PapelLinha::Escolha:
        ++p.escolhas;
        // The bools add 0 or 1, so a "%" choice counts both as a choice and as a fight.
        p.lutas += linha.startsWith(u'%');
        p.testes += linha.startsWith(u'?');
        destinos << DestinoParaFim(linha);
        break;
    default: break;
    }
}

} // namespace

ContagemLivro ContaLivro(const TextoLivro& texto, const ProsaLivro& prosa)
{
    ContagemLivro c;
    ContagemPagina* atual = nullptr;
    QList<int> destinos;
    // Judges the page being left from the choices gathered since its marker, then empties the
    // list; it runs at each marker and once after the loop, or the last page would never be
    // judged.
    auto fecha = [&] {
        if (atual)
            atual->final = PaginaDeMorte(atual->numero) || FimDoLivro(atual->numero, destinos);
        destinos.clear();
    };
    for (int i = 0; i < prosa.linhas.size(); ++i) {
        const LinhaProsa& l = prosa.linhas[i];
        if (l.papel == PapelLinha::Marcador) {
            fecha();
            const bool nova = !c.paginas.count(l.pagina);
            // With markers 5, 7, 5 the second 5 leaves `atual` null: page 5 keeps the figures of
            // its first text, and the lines under the repeat count nowhere.
            atual = nova ? &c.paginas[l.pagina] : nullptr; // a page marked again is never shown
            if (nova)
                *atual = {.numero = l.pagina, .linha = i};
        } else if (atual && l.papel != PapelLinha::NaoLida) {
            // The same index reads the book's text, so `prosa.linhas` must hold one entry per line
            // of `texto`.
            ContaLinha(texto.LeLinha(i), l, *atual, destinos);
        }
    }
    fecha();
    // Totals are summed only after every page is closed, since `final` is set by `fecha`.
    for (const auto& [numero, p] : c.paginas) {
        c.palavras += p.palavras;
        c.escolhas += p.escolhas;
        c.lutas += p.lutas;
        c.testes += p.testes;
        c.figuras += p.figuras;
        c.finais += p.final;
    }
    return c;
}

ContagemLivro ContaLivro(const TextoLivro& texto)
{
    return ContaLivro(texto, ProsaDoLivro(texto));
}

QJsonObject ContagemEmJson(const ContagemLivro& c)
{
    QJsonObject paginas;
    for (const auto& [numero, p] : c.paginas)
        paginas[QString::number(numero)] = QJsonObject{{"linha", p.linha + 1}, {"palavras", p.palavras}, {"escolhas", p.escolhas},
                                                       {"lutas", p.lutas},     {"testes", p.testes},     {"figuras", p.figuras},
                                                       {"final", p.final}};
    const QJsonObject total{{"paginas", int(c.paginas.size())},
                            {"palavras", c.palavras},
                            {"escolhas", c.escolhas},
                            {"lutas", c.lutas},
                            {"testes", c.testes},
                            {"figuras", c.figuras},
                            {"finais", c.finais}};
    return {{"total", total}, {"paginas", paginas}};
}
