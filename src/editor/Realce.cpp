// One line as the editor's colouring shows it.
#include "editor/Realce.h"
#include "motor/LeituraLivro.h"
#include <algorithm>

namespace {

// Any kind character other than '%' or '?' is shown as a plain choice.
TipoLinha TipoDaEscolha(QChar primeiro)
{
    return primeiro == u'%' ? TipoLinha::Luta : primeiro == u'?' ? TipoLinha::Teste : TipoLinha::Escolha;
}

// With a 10-character line and an open tag at abre 8, proxima 20, the stretch starts at column 7
// and is cut to 3. Only a closed tag gets a description, looked up by its name.
QList<TagColorida> Colore(const QList<TagLida>& lidas, const QString& linha)
{
    QList<TagColorida> tags;
    tags.reserve(lidas.size());
    // An open tag's reading runs past the line's end: its stretch stops there.
    for (const TagLida& t : lidas)
        tags.append({t.abre - 1, std::min(t.proxima - t.abre, int(linha.size()) - (t.abre - 1)),
                     t.fechada ? DescricaoDe(t.nome) : nullptr});
    return tags;
}

} // namespace

// Openings are tested before ClassificaCorpo. Only a line it calls FimDePagina is then tested for
// "@FIM" and for a marker, and such a line that is neither is coloured as text.
TipoLinha ClassificaLinha(const QString& linha)
{
    if (linha.startsWith(QLatin1String("/@")))
        return TipoLinha::Abertura;
    switch (ClassificaCorpo(linha)) {
    case TipoCorpo::Comentario: return TipoLinha::Comentario;
    case TipoCorpo::Tags: return TipoLinha::Cabecalho;
    case TipoCorpo::Escolha: return TipoDaEscolha(linha[0]);
    case TipoCorpo::Texto: return TipoLinha::Texto;
    case TipoCorpo::FimDePagina: break;
    }
    if (linha.startsWith(QLatin1String("@FIM")))
        return TipoLinha::Fim;
    return PaginaDoMarcador(linha) >= 0 ? TipoLinha::Marcador : TipoLinha::Texto;
}

LinhaColorida LeLinhaColorida(const QString& linha)
{
    LinhaColorida c;
    c.tipo = ClassificaLinha(linha);
    switch (c.tipo) {
    case TipoLinha::Abertura:
    // Opening and header lines are read wholly as tags, and text lines by their drawn tags.
    case TipoLinha::Cabecalho: c.tags = Colore(TagsDaLinha(linha), linha); break;
    case TipoLinha::Texto: c.tags = Colore(TagsDoTexto(linha), linha); break;
    // On a marker only the random jump's page is coloured, not the marker's own number.
    case TipoLinha::Marcador: c.paginas = PaginaDoSalto(linha); break;
    case TipoLinha::Escolha:
    case TipoLinha::Luta:
    case TipoLinha::Teste: c.paginas = PaginasDaEscolha(linha); break;
    case TipoLinha::Fim:
    case TipoLinha::Comentario: break;
    }
    return c;
}
