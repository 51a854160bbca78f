// The web reader's seam to the world.
#include "leitorweb/MundoWeb.h"
#include "motor/Jogo.h"
#include <cstring>

namespace {

// splitmix64: eight bytes of state, so the generator's place travels with the game.
uint64_t Proximo(uint64_t& estado)
{
    // The state only moves by a fixed step on each call, so saving and restoring its eight bytes
    // replays the same sequence of numbers.
    uint64_t z = (estado += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

QString CorCss(uint32_t bgr)
{
    // The low and high bytes are swapped: bgr 0x336699 becomes rgb 0x996633, which is written as
    // "#996633".
    const uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    static const char hexa[] = "0123456789abcdef";
    // The buffer has no terminator; fromLatin1 is given the length 7 explicitly.
    char texto[7] = {'#'};
    for (int i = 0; i < 6; ++i)
        texto[1 + i] = hexa[(rgb >> (20 - 4 * i)) & 0xF];
    return QString::fromLatin1(texto, 7);
}

namespace {

// Whether the strip shows the die's picture at x: row by row, with no copy of the strip.
bool MostraEm(const QImage& dado, const QImage& faixa, int x)
{
    // At x, the picture must fit inside the strip's width and must be no taller than the strip.
    if (x < 0 || x + dado.width() > faixa.width() || dado.height() > faixa.height())
        return false;
    // When the formats differ, raw bytes cannot be compared, so a copy of the region is compared
    // as an image.
    if (dado.format() != faixa.format())
        return faixa.copy(x, 0, dado.width(), dado.height()) == dado;
    // A byte-wise compare of each row's slice needs whole bytes per pixel; PosicaoNaFaixa returns
    // early below 8 bits per pixel.
    const int bytesPorPixel = dado.depth() / 8;
    const size_t largura = size_t(dado.width()) * size_t(bytesPorPixel);
    for (int y = 0; y < dado.height(); ++y)
        if (std::memcmp(faixa.constScanLine(y) + size_t(x) * size_t(bytesPorPixel), dado.constScanLine(y), largura) != 0)
            return false;
    return true;
}

// Where the die's picture sits in its strip: first where the last frame's roll would go next,
// then anywhere; the game keeps only the picture.
int PosicaoNaFaixa(const QImage& dado, const QImage& faixa, int anterior)
{
    // A null picture, or one with fewer than 8 bits per pixel, keeps the previous position.
    if (dado.isNull() || dado.depth() < 8)
        return anterior;
    // Only offsets with the same parity as anterior are tried, starting at anterior and wrapping.
    // For a strip 100 wide and a die 20 wide, passos is 41, and anterior 10 tries 10, 12, … 80,
    // then 0, 2, … 8.
    const int passos = std::max(0, (faixa.width() - dado.width()) / 2 + 1);
    for (int i = 0; i < passos; ++i) {
        const int x = (anterior + 2 * i) % (2 * passos);
        if (MostraEm(dado, faixa, x))
            return x;
    }
    // When no offset matches, the last known position is kept.
    return anterior;
}

// The panel's keys in the order of its values, made once.
const std::vector<QString>& ChavesDoPainel()
{
    // This builds 4×4 meter keys, 10×3 label keys and 8 dice keys, 54 in all. They must follow the
    // order of VistaDoPainel's values, since the two are matched by index.
    static const std::vector<QString> chaves = [] {
        std::vector<QString> c;
        for (const char* m : {"forca", "poder", "sorte", "ogro"})
            for (const char* sufixo : {"", "Max", "Largura", "Visivel"})
                c.push_back(QLatin1String(m) + QLatin1String(sufixo));
        for (const char* r : {"LabTit", "LabPag", "LabPer", "LabDf", "LabAt", "LbnOgro", "LbfOgro", "Lb2", "Lb3", "Lb4"})
            for (const char* sufixo : {"", "Visivel", "Cor"})
                c.push_back(QLatin1String(r) + QLatin1String(sufixo));
        for (const char* d : {"ataqueX", "ataqueFace", "ataqueVisivel", "defesaX", "defesaFace", "defesaVisivel", "persAtual", "muda"})
            c.push_back(QLatin1String(d));
        return c;
    }();
    return chaves;
}

QJsonValue ValorJson(const Vista::value_type& valor)
{
    return std::visit(
        [](const auto& v) {
            // Panel colours go out as CSS strings; every other value is converted directly.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, CorDoPainel>)
                return QJsonValue(CorCss(v.bgr));
            else
                return QJsonValue(v);
        },
        valor);
}

// The keys whose values differ from `antes` (all of them when `antes` is empty).
QJsonObject Mudancas(const Vista& antes, const Vista& agora)
{
    const std::vector<QString>& chaves = ChavesDoPainel();
    QJsonObject o;
    // Values are compared by index, so a longer agora also reports the entries that antes lacks.
    for (size_t i = 0; i < agora.size(); ++i)
        if (i >= antes.size() || antes[i] != agora[i])
            o[chaves[i]] = ValorJson(agora[i]);
    return o;
}

} // namespace

Vista VistaDoPainel(const Jogo& j, int xAtaque, int xDefesa)
{
    Vista v;
    // The size is reserved to the key count, which VistaDoPainel fills exactly.
    v.reserve(ChavesDoPainel().size());
    for (const Medidor* m : {&j.Forca, &j.Poder, &j.Sorte, &j.Ogro}) {
        v.emplace_back(m->valor);
        v.emplace_back(m->maximo);
        v.emplace_back(m->largura);
        v.emplace_back(m->visivel);
    }
    for (const Rotulo* r : {&j.RotuloTitulo, &j.RotuloPagina, &j.RotuloPersonagem, &j.RotuloDefesa, &j.RotuloAtaque, &j.RotuloNomeOgro, &j.RotuloForcaOgro, &j.LegendaForca, &j.LegendaPoder, &j.LegendaSorte}) {
        v.emplace_back(r->texto);
        v.emplace_back(r->visivel);
        v.emplace_back(CorDoPainel{r->cor});
    }
    v.emplace_back(xAtaque);
    v.emplace_back(int(j.Estado.FaceAt));
    v.emplace_back(j.DadoAtVisivel);
    v.emplace_back(xDefesa);
    v.emplace_back(int(j.Estado.FaceDf));
    v.emplace_back(j.DadoDfVisivel);
    v.emplace_back(int(j.Estado.PersAtual));
    v.emplace_back(j.MudaHabilitado);
    return v;
}

QJsonObject ParaJson(const Vista& v)
{
    // Comparing with an empty view reports every key.
    return Mudancas({}, v);
}

void MundoWeb::Comeca()
{
    calado = false;
    if (jogo_)
        vista_ = VistaDoPainel(*jogo_, xAtaque, xDefesa);
}

void MundoWeb::Registra(QJsonObject evento)
{
    // Each event carries the pause accumulated since the previous event, then the counter resets:
    // Pausa(500) and Pausa(250) followed by a sound give "espera" 750.
    evento["espera"] = pendente_;
    pendente_ = 0;
    linhaDoTempo.append(evento);
}

void MundoWeb::AcompanhaDados()
{
    if (!jogo_)
        return;
    // Dice positions are refreshed before the view is built, because the view stores them.
    xAtaque = PosicaoNaFaixa(jogo_->DadoAt, jogo_->MatDadAt, xAtaque);
    xDefesa = PosicaoNaFaixa(jogo_->DadoDf, jogo_->MatDadDf, xDefesa);
}

void MundoWeb::TocaArquivo(int jogador, const QString& nome, const QString&)
{
    // The playing name is recorded even while silent, so Tocando stays correct; only the event is
    // withheld.
    tocando[jogador] = nome;
    if (!calado)
        Registra({{"som", nome}, {"jogador", jogador}});
}

void MundoWeb::FechaJogador(int jogador)
{
    // A "fecha" event is logged only when something was playing on that player.
    const bool tocava = !tocando[jogador].isEmpty();
    tocando[jogador].clear();
    if (!calado && tocava)
        Registra({{"fecha", jogador}});
}

bool MundoWeb::Tocando(int jogador)
{
    return !tocando[jogador].isEmpty();
}

void MundoWeb::NavegaWeb(const QString& e)
{
    // Only the address is stored; no event is recorded.
    endereco = e;
}

void MundoWeb::ParaNavegadores()
{
    endereco.clear();
}

void MundoWeb::Repinta()
{
    // While silent, or with no game, vista_ is left as it was.
    if (calado || !jogo_)
        return;
    AcompanhaDados();
    Vista agora = VistaDoPainel(*jogo_, xAtaque, xDefesa);
    // A frame lists only what changed since the one before.
    const QJsonObject mudou = Mudancas(vista_, agora);
    // The baseline moves even when nothing changed, so the next frame compares against this one.
    vista_ = std::move(agora);
    if (!mudou.isEmpty())
        Registra({{"painel", mudou}});
}

void MundoWeb::Pausa(int ms)
{
    if (calado)
        return;
    // A negative pause counts as 0, and the running total is clamped to INT32_MAX instead of
    // overflowing.
    pendente_ = int(std::min<int64_t>(int64_t(pendente_) + std::max(0, ms), INT32_MAX));
}

int MundoWeb::Sorteia(int n)
{
    // Lemire's multiply-shift: uniform enough for n far below 2^32, and without a loop.
    return int((uint64_t(uint32_t(Proximo(gerador))) * uint64_t(n)) >> 32);
}

void MundoWeb::AntesDaPagina()
{
    if (!calado && emBytes)
        candidato_ = emBytes();
}

std::optional<QString> TagDeFigura::Linha() const
{
    static const QStringList nomes{"fnd", "cls", "abr", "pan", "prs", "fda", "fdd"};
    // A tag is rebuilt only for a known name, a character from 1 to 8, and a value and operator
    // with no angle brackets, so the result is a single tag.
    if (!nomes.contains(nome) || valor.contains(u'<') || valor.contains(u'>') || oper == u'<' || oper == u'>' ||
        pers < 1 || pers > 8)
        return std::nullopt;
    // For example, "fnd", '=' and "x.jpg" give "<fnd=x.jpg>".
    return u'<' + nome + oper + valor + u'>';
}

namespace {

// Whether the picture a portrait or dice-strip tag drew covers its whole cell or strip.
bool CobreTudo(const Jogo& j, const TagDeFigura& t)
{
    // A portrait fills a 37×46 cell; "fda" fills the attack strip, and any other name is measured
    // against the defence strip.
    const QSize alvo = t.nome == QLatin1String("prs") ? QSize(37, 46)
                       : t.nome == QLatin1String("fda") ? j.MatDadAt.size()
                                                        : j.MatDadDf.size();
    try {
        const QImage figura = j.CarregaPorRegra(t.valor);
        return figura.width() >= alvo.width() && figura.height() >= alvo.height();
    } catch (const std::exception&) {
        return false;
    }
}

// Whether `nova` draws over everything `velha` drew, so `velha` need not be drawn again.
bool Substitui(const TagDeFigura& nova, const TagDeFigura& velha, bool cobre)
{
    const bool fundoNovo = nova.nome == QLatin1String("fnd") || (nova.nome == QLatin1String("cls") && nova.oper == u'=');
    // A new background, either "fnd" or "cls" with '=', drops every earlier "fnd" and "cls".
    if (fundoNovo)
        return velha.nome == QLatin1String("fnd") || velha.nome == QLatin1String("cls");
    if (nova.nome != velha.nome)
        return false;
    // A "cls" replaces only an earlier "cls" with the same operator.
    if (nova.nome == QLatin1String("cls"))
        return nova.oper == velha.oper;
    if (nova.nome == QLatin1String("prs"))
        return cobre && nova.pers == velha.pers;
    // Same-named "abr" and "pan" tags always replace; any other name replaces only when cobre is
    // set, which needs a covering portrait or dice strip.
    return nova.nome == QLatin1String("abr") || nova.nome == QLatin1String("pan") || cobre;
}

} // namespace

void MundoWeb::FiguraPosta()
{
    if (!jogo_)
        return;
    const Jogo& j = *jogo_;
    const TagDeFigura nova{j.NomeTag, j.OperTag, j.ValorTag, j.Buf.corPincel, j.Buf.corCaneta, j.Estado.PersAtual};
    const bool parcial = nova.nome == QLatin1String("prs") || nova.nome == QLatin1String("fda") ||
                         nova.nome == QLatin1String("fdd");
    // The picture is loaded only for the three tags that can cover part of the screen.
    const bool cobre = parcial && CobreTudo(j, nova);
    // Replaced tags are removed before the new one is appended, so the list keeps posting order
    // with the newest tag last.
    figuras.removeIf([&](const TagDeFigura& velha) { return Substitui(nova, velha, cobre); });
    figuras.append(nova);
    // One tag is appended per call, so dropping the oldest single tag keeps the list within
    // MaximoTagsDeFigura.
    if (figuras.size() > MaximoTagsDeFigura)
        figuras.removeFirst();
}

void MundoWeb::PaginaAchada()
{
    // An empty candidate means nothing was captured before the page, so the previous snapshot
    // stays.
    if (calado || candidato_.isEmpty())
        return;
    antesDaPagina = candidato_;
    apresentou = true;
}

void MundoWeb::FiguraRecusada(const QString& motivo)
{
    // The reason is stored even while silent.
    figuraRecusada = motivo;
}
