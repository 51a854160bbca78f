// One game of one request.
#include "web/Partida.h"
#include "arquivos/PastaJogo.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/LeituraLivro.h"
#include "motor/Tags.h"
#include "web/EstadoEmBytes.h"
#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <xxhash.h>

namespace {

// Bumped whenever the state's bytes change meaning, so an older state is refused, not misread.
constexpr quint8 VersaoEstado = 4;
// The one before: the engine's fields in their first list. Readers' games in the browser when the
// server was upgraded go on, read with it.
constexpr quint8 VersaoEstadoComEtiquetas = 3;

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
    if (versao != VersaoEstado && versao != VersaoEstadoComEtiquetas)
        return std::nullopt;
    s >> e.local >> e.impressao >> e.antes >> e.agora;
    if (s.status() != QDataStream::Ok || !s.atEnd() || e.agora.isEmpty())
        return std::nullopt;
    if (versao == VersaoEstadoComEtiquetas) {
        const std::optional<QByteArray> antes = BytesDeHoje(e.antes, 1), agora = BytesDeHoje(e.agora, 1);
        if (!antes || !agora)
            return std::nullopt;
        e.antes = *antes;
        e.agora = *agora;
    }
    return e;
}

namespace {

// Each thread keeps the books it played, read and with their opening lines run, so a request
// neither reads nor lays out the book's text again; a changed text is laid out again.
constexpr int LivrosPorFio = 4;
thread_local QHash<QString, LivroAberto> livrosDoFio;

LivroAberto AbertoNoFio(const LivroDoAcervo& livro)
{
    const auto it = livrosDoFio.constFind(livro.pasta + livro.texto);
    if (it != livrosDoFio.constEnd() && it->impressao == livro.impressao && it->geracao == livro.geracao && it->inicio)
        return *it;
    auto documento = std::make_shared<QTextDocument>();
    auto texto = std::make_shared<TextoLivro>(documento.get());
    return {livro.impressao, livro.geracao, std::move(documento), std::move(texto), {}, {}};
}

} // namespace

Partida::Partida(const LivroDoAcervo& livro, MemoriaFiguras* memoria) : aberto_(AbertoNoFio(livro))
{
    // A click needs only the screen's name; its picture is painted when a reader asks for it.
    jogo.JogaComoNaWeb(memoria);
    jogo.MudaLimites({livro.pastaDosLivros, PixelsPorFiguraWeb});
    mundo.Liga(jogo);
    mundo.emBytes = [this] { return EmBytes(jogo, mundo); };
    mundo.temArquivo = [arquivos = livro.arquivos](const QString& nome) { return arquivos.contains(nome); };
    if (aberto_.inicio) {
        // Kept only once ready. Its data are read when a game starts or a page is presented
        // again: a page kept in memory replaces them all.
        jogo.MudaDirJogo(aberto_.dirJogo);
        Veste(*aberto_.inicio);
        pronta_ = true;
        return;
    }
    // The text as the library read it, never the new-book template: a book without its text
    // never gets here (`LivroDoAcervo::falha`), and an empty one is no standard text.
    const QString caminho = livro.pasta + livro.texto;
    PoeLinhas(*documento, DivideLinhas(DeWindows1252(livro.bytes)));
    ColocaLivro(jogo, caminho);
    Protege([this] { jogo.RodaLivro(); });
    pronta_ = jogo.aba() == Aba::Abertura;
    if (!pronta_ || !erro.isEmpty())
        return;
    if (livrosDoFio.size() >= LivrosPorFio)
        livrosDoFio.clear();
    livrosDoFio.insert(caminho, {aberto_.impressao, aberto_.geracao, documento, aberto_.texto, jogo.dirJogo(),
                                 std::make_shared<const PaginaRefeita>(Fotografa())});
}

void Partida::Protege(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const ErroRelatado& e) {
        erro = e.texto();
    }
    if (erro.isEmpty())
        erro = mundo.figuraRecusada;
}

void Partida::LeInicio()
{
    if (aberto_.inicio)
        DeBytes(aberto_.inicio->dados, jogo, mundo);
}

void Partida::Abre(uint64_t semente)
{
    LeInicio();
    mundo.gerador = semente;
    mundo.Comeca();
    Protege([this] { jogo.ComecaJogo(); });
}

bool Partida::Retoma(const EstadoWeb& estado, MemoriaPaginas* paginas)
{
    if (!RefazPagina(estado, paginas))
        return false;
    // Then the data as the reader left it; the portrait follows the character, the panel and
    // the variables stay as they were.
    if (!DeBytes(estado.agora, jogo, mundo))
        return false;
    Protege([this] { jogo.RefazRetrato(); });
    erro.clear();
    mundo.figuraRecusada.clear();
    mundo.Comeca();
    return true;
}

namespace {

// The rebuilt page's name: the book's copy and the data its presentation began from. States
// are sealed, so no one can make two meet on purpose, and 128 bits do not meet by chance.
QByteArray ChaveDaPagina(const EstadoWeb& e, const QByteArray& geracao)
{
    XXH3_state_t* h = XXH3_createState();
    XXH3_128bits_reset(h);
    const QByteArray local = e.local.toUtf8();
    const QByteArray zero(1, '\0');
    for (const QByteArray& parte : {local, zero, geracao, zero, e.impressao, e.antes})
        XXH3_128bits_update(h, parte.constData(), size_t(parte.size()));
    const XXH128_hash_t resumo = XXH3_128bits_digest(h);
    XXH3_freeState(h);
    return QByteArray(reinterpret_cast<const char*>(&resumo), sizeof resumo);
}

} // namespace

bool Partida::RefazPagina(const EstadoWeb& estado, MemoriaPaginas* paginas)
{
    const QByteArray chave = paginas && !estado.antes.isEmpty() ? ChaveDaPagina(estado, aberto_.geracao) : QByteArray();
    if (!chave.isEmpty())
        if (std::shared_ptr<const PaginaRefeita> pagina = paginas->Acha(chave)) {
            // Its data need not be read: the state's own replace every field of them.
            Veste(*pagina);
            return true;
        }
    // The header lines give the pictures the book set before its first page (the album and
    // dice strips of the folder came with the book); their data is replaced below.
    LeInicio();
    Protege([this] {
        jogo.RodaCabecalhos();
        jogo.MostraDados();
        jogo.MostraPers();
    });
    if (estado.antes.isEmpty())
        return true;
    // The page on screen presented again from the data it was presented with: the same
    // background, drawing and draws, so the same pixels.
    if (!DeBytes(estado.antes, jogo, mundo))
        return false;
    RepoeFiguras();
    // The tags ran with their own colours and character; the data goes back as it was.
    DeBytes(estado.antes, jogo, mundo);
    Protege([this] { jogo.MostraPagina(); });
    if (!chave.isEmpty())
        paginas->Guarda(chave, std::make_shared<const PaginaRefeita>(Fotografa()));
    return true;
}

PaginaRefeita Partida::Fotografa()
{
    const Jogo& j = jogo;
    QList<std::pair<QImage, QByteArray>> nomeadas;
    for (const QImage* f : {&j.telao().imagem, &j.buf().imagem, &j.foto(), &j.matDadAt(), &j.matDadDf()})
        nomeadas.append({*f, PixelsDe(*f)});
    return {EmBytes(j, mundo), j.telao().imagem, j.figuras(), j.TracosDaTela(), nomeadas};
}

QByteArray Partida::PixelsDe(const QImage& figura)
{
    // The same pixels: a held picture is changed only through a copy of its own.
    for (const auto& [nomeada, nome] : std::as_const(nomeadas_))
        if (nomeada.constBits() == figura.constBits() && nomeada.cacheKey() == figura.cacheKey())
            return nome;
    const QByteArray nome = ChaveDosPixels(figura);
    nomeadas_.append({figura, nome});
    return nome;
}

QByteArray Partida::ChaveDaTela()
{
    const QByteArray pixels = PixelsDe(jogo.telao().imagem);
    const QList<Pincelada>& tracos = jogo.TracosDaTela();
    if (tracos.isEmpty())
        return pixels;
    QByteArray descricao = pixels;
    for (const Pincelada& t : tracos)
        DescrevePincelada(descricao, t);
    const XXH128_hash_t h = XXH3_128bits(descricao.constData(), size_t(descricao.size()));
    return "t" + QByteArray::number(qulonglong(h.high64), 36) + '-' + QByteArray::number(qulonglong(h.low64), 36);
}

void Partida::Veste(const PaginaRefeita& p)
{
    Jogo& j = jogo;
    j.PoeTela(p.telao, p.tracos);
    nomeadas_.append(p.nomeadas.constData(), p.nomeadas.size());
    j.VesteFiguras(p.figuras);
}

void Partida::RepoeFiguras()
{
    // Earlier pages' bodies set pictures the page on screen may show without setting them
    // again (its background, the portrait, the dice strips): their tags run again, in order.
    const QList<TagDeFigura> tags = std::exchange(mundo.figuras, {});
    for (const TagDeFigura& t : tags) {
        Protege([&] { jogo.RefazFigura(*t.Linha(), t.pincel, t.caneta, t.pers); });
    }
}

EstadoWeb Partida::Estado(const EstadoWeb& anterior) const
{
    EstadoWeb e = anterior;
    if (mundo.apresentou)
        e.antes = mundo.antesDaPagina;
    e.agora = EmBytes(jogo, mundo);
    return e;
}

QStringList TextoDaPagina(const Jogo& jogo)
{
    QStringList linhas;
    if (jogo.paginaMostrada() < 0)
        return linhas;
    const TextoLivro& t = jogo.texto();
    const TextoLivro::Busca busca = t.AchaPagina(jogo.paginaMostrada(), jogo.estado().LinhaPaginas);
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
