// One game of one request.
#include "web/Partida.h"
#include "arquivos/PastaJogo.h"
#include "markup/Tags.h"
#include "runtime/Erro.h"
#include "runtime/LeituraLivro.h"
#include "web/Retrato.h"
#include <QDataStream>
#include <QIODevice>

namespace {

// Bumped whenever the state's bytes change meaning, so an older state is refused, not misread.
constexpr quint8 VersaoEstado = 1;

} // namespace

QByteArray EscreveEstado(const EstadoWeb& e)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << VersaoEstado << e.local << e.impressao << e.antes << e.agora;
    return bytes;
}

std::optional<EstadoWeb> LeEstado(const QByteArray& bytes)
{
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_4);
    quint8 versao = 0;
    EstadoWeb e;
    s >> versao;
    if (versao != VersaoEstado)
        return std::nullopt;
    s >> e.local >> e.impressao >> e.antes >> e.agora;
    if (s.status() != QDataStream::Ok || !s.atEnd() || e.agora.isEmpty())
        return std::nullopt;
    return e;
}

Partida::Partida(const LivroDoAcervo& livro, MemoriaFiguras* memoria)
{
    jogo.memoria = memoria;
    CarregaPasta(jogo, documento, livro.pasta + livro.texto, livro.pasta);
    mundo.Liga(&jogo);
    mundo.retrata = [this] { return Retrata(jogo, mundo); };
    Protege([this] { jogo.btRodarMouseDown(); });
    pronta_ = jogo.Abook.pagina == Aba::Inicio;
}

void Partida::Protege(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const ErroRelatado& e) {
        erro = e.texto();
    }
}

void Partida::Abre(uint64_t semente)
{
    mundo.gerador = semente;
    mundo.Comeca();
    Protege([this] { jogo.AberClick(); });
}

bool Partida::Retoma(const EstadoWeb& estado)
{
    // The header lines give the pictures the book set before its first page (the album and
    // dice strips of the folder came with the book); their data is replaced below.
    Protege([this] {
        jogo.RodaCabecalhos();
        jogo.MostraDados();
        jogo.MostraPers();
    });
    // The page on screen presented again from the data it was presented with: the same
    // background, drawing and draws, so the same pixels.
    if (!estado.antes.isEmpty()) {
        if (!Restaura(estado.antes, jogo, mundo))
            return false;
        Protege([this] { jogo.MostraPagina(); });
    }
    // Then the data as the reader left it; the portrait follows the character, the gauges
    // stay as they were.
    if (!Restaura(estado.agora, jogo, mundo))
        return false;
    Protege([this] { jogo.MostraPers(); });
    Restaura(estado.agora, jogo, mundo);
    erro.clear();
    mundo.Comeca();
    return true;
}

EstadoWeb Partida::Estado(const EstadoWeb& anterior) const
{
    EstadoWeb e = anterior;
    if (mundo.apresentou)
        e.antes = mundo.antesDaPagina;
    e.agora = Retrata(jogo, mundo);
    return e;
}

QStringList TextoDaPagina(const Jogo& jogo)
{
    QStringList linhas;
    if (jogo.PaginaMostrada < 0)
        return linhas;
    const TextoLivro& t = jogo.Texto;
    const TextoLivro::Busca busca = t.AchaPagina(jogo.PaginaMostrada, jogo.Estado.LinhaPaginas);
    if (!busca.achou)
        return linhas;
    for (int i = busca.linha + 1; i < t.NumLinhas(); ++i) {
        const QString linha = t.LeLinha(i);
        const TipoCorpo tipo = ClassificaCorpo(linha);
        if (tipo == TipoCorpo::FimDePagina || tipo == TipoCorpo::Escolha)
            break;
        if (tipo != TipoCorpo::Texto)
            continue;
        QString semTags;
        int pos = 0;
        for (const TagLida& tag : TagsDoTexto(linha)) {
            semTags += linha.mid(pos, tag.abre - 1 - pos);
            pos = tag.proxima - 1;
        }
        linhas << semTags + linha.mid(pos);
    }
    return linhas;
}
