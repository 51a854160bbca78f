// The web reader's seam to the world.
#include "web/MundoWeb.h"
#include "motor/Jogo.h"
#include "motor/Tags.h"
#include <cstring>

namespace {

// splitmix64: eight bytes of state, so the generator's place travels with the game.
uint64_t Proximo(uint64_t& estado)
{
    uint64_t z = (estado += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

QString CorCss(uint32_t bgr)
{
    const uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    static const char hexa[] = "0123456789abcdef";
    char texto[7] = {'#'};
    for (int i = 0; i < 6; ++i)
        texto[1 + i] = hexa[(rgb >> (20 - 4 * i)) & 0xF];
    return QString::fromLatin1(texto, 7);
}

namespace {

// Whether the strip shows the die's picture at x: row by row, with no copy of the strip.
bool MostraEm(const QImage& dado, const QImage& faixa, int x)
{
    if (x < 0 || x + dado.width() > faixa.width() || dado.height() > faixa.height())
        return false;
    if (dado.format() != faixa.format())
        return faixa.copy(x, 0, dado.width(), dado.height()) == dado;
    const int bytesPorPixel = dado.depth() / 8;
    const size_t largura = size_t(dado.width()) * size_t(bytesPorPixel);
    for (int y = 0; y < dado.height(); ++y)
        if (std::memcmp(faixa.constScanLine(y) + size_t(x) * size_t(bytesPorPixel), dado.constScanLine(y), largura) != 0)
            return false;
    return true;
}

// Where the die's picture sits in its strip: first where the last frame's roll would go next,
// then anywhere. `corte`, when not -1, is a place known to show it (where the game cut it from
// this strip), which need not be compared.
int PosicaoNaFaixa(const QImage& dado, const QImage& faixa, int anterior, int corte)
{
    if (dado.isNull() || dado.depth() < 8)
        return anterior;
    const int passos = std::max(0, (faixa.width() - dado.width()) / 2 + 1);
    for (int i = 0; i < passos; ++i) {
        const int x = (anterior + 2 * i) % (2 * passos);
        if (x == corte || MostraEm(dado, faixa, x))
            return x;
    }
    return anterior;
}

// Puts `chave` in `o` when the value `de` reads differs between the two (always without
// `antes`).
template <typename Objeto, typename T, typename Ler>
void PoeSeMudou(Objeto& o, const QString& chave, const T* antes, const T& agora, Ler de)
{
    const auto& valor = de(agora);
    if (!antes || de(*antes) != valor)
        o.insert(chave, valor);
}

DadosWeb DadosDe(const Jogo& j, int xAtaque, int xDefesa)
{
    return {xAtaque, int(j.estado().FaceAt), xDefesa, int(j.estado().FaceDf), int(j.estado().PersAtual)};
}

} // namespace

PainelWeb PainelDe(const Jogo& j, int xAtaque, int xDefesa)
{
    return {j.vista(), DadosDe(j, xAtaque, xDefesa)};
}

namespace {

// The reader page's keys, made once: a fight's frames each compare every field.
struct ChavesMedidor {
    Medidor Vista::*medidor;
    QString valor, maximo, largura, visivel;
};
struct ChavesRotulo {
    Rotulo Vista::*rotulo;
    QString texto, visivel, cor;
};

const std::array<ChavesMedidor, 4>& Medidores()
{
    static const std::array<ChavesMedidor, 4> medidores = [] {
        const std::pair<const char*, Medidor Vista::*> nomes[] = {
            {"forca", &Vista::Forca}, {"poder", &Vista::Poder}, {"sorte", &Vista::Sorte}, {"ogro", &Vista::Ogro}};
        std::array<ChavesMedidor, 4> m;
        for (size_t i = 0; i < m.size(); ++i) {
            const QString chave = QLatin1String(nomes[i].first);
            m[i] = {nomes[i].second, chave, chave + QLatin1String("Max"), chave + QLatin1String("Largura"),
                    chave + QLatin1String("Visivel")};
        }
        return m;
    }();
    return medidores;
}

const std::array<ChavesRotulo, 10>& Rotulos()
{
    // The reader page names the labels as the desktop's form first did.
    static const std::array<ChavesRotulo, 10> rotulos = [] {
        const std::pair<const char*, Rotulo Vista::*> nomes[] = {{"LabTit", &Vista::Titulo},     {"LabPag", &Vista::Pagina},
                                                                 {"LabPer", &Vista::Personagem}, {"LabDf", &Vista::Defesa},
                                                                 {"LabAt", &Vista::Ataque},      {"LbnOgro", &Vista::NomeOgro},
                                                                 {"LbfOgro", &Vista::ForcaOgro}, {"Lb2", &Vista::LegendaForca},
                                                                 {"Lb3", &Vista::LegendaPoder},  {"Lb4", &Vista::LegendaSorte}};
        std::array<ChavesRotulo, 10> r;
        for (size_t i = 0; i < r.size(); ++i) {
            const QString chave = QLatin1String(nomes[i].first);
            r[i] = {nomes[i].second, chave, chave + QLatin1String("Visivel"), chave + QLatin1String("Cor")};
        }
        return r;
    }();
    return rotulos;
}

// The view's values that differ from `antes` (all without it).
template <typename Objeto>
void PoeMudancasDaVista(Objeto& o, const Vista* antes, const Vista& agora)
{
    const auto poe = [&](const QString& chave, auto de) { PoeSeMudou(o, chave, antes, agora, de); };
    for (const ChavesMedidor& m : Medidores()) {
        const auto medidor = [&m](const Vista& v) -> const Medidor& { return v.*m.medidor; };
        if (antes && medidor(*antes) == medidor(agora))
            continue;
        poe(m.valor, [&](const Vista& v) { return medidor(v).valor; });
        poe(m.maximo, [&](const Vista& v) { return medidor(v).maximo; });
        poe(m.largura, [&](const Vista& v) { return medidor(v).largura; });
        poe(m.visivel, [&](const Vista& v) { return medidor(v).visivel; });
    }
    for (const ChavesRotulo& r : Rotulos()) {
        const auto rotulo = [&r](const Vista& v) -> const Rotulo& { return v.*r.rotulo; };
        if (antes && rotulo(*antes) == rotulo(agora))
            continue;
        poe(r.texto, [&](const Vista& v) -> const QString& { return rotulo(v).texto; });
        poe(r.visivel, [&](const Vista& v) { return rotulo(v).visivel; });
        if (!antes || rotulo(*antes).cor != rotulo(agora).cor)
            o.insert(r.cor, CorCss(rotulo(agora).cor));
    }
    static const QString ataqueVisivel = QStringLiteral("ataqueVisivel"), defesaVisivel = QStringLiteral("defesaVisivel"),
                         muda = QStringLiteral("muda");
    poe(ataqueVisivel, [](const Vista& v) { return v.DadoAtVisivel; });
    poe(defesaVisivel, [](const Vista& v) { return v.DadoDfVisivel; });
    poe(muda, [](const Vista& v) { return v.MudaHabilitado; });
}

// Where the dice show and with which face, and the character, that differ from `antes`.
template <typename Objeto>
void PoeMudancasDosDados(Objeto& o, const DadosWeb* antes, const DadosWeb& agora)
{
    static const QString ataqueX = QStringLiteral("ataqueX"), ataqueFace = QStringLiteral("ataqueFace"),
                         defesaX = QStringLiteral("defesaX"), defesaFace = QStringLiteral("defesaFace"),
                         persAtual = QStringLiteral("persAtual");
    const auto poe = [&](const QString& chave, auto de) { PoeSeMudou(o, chave, antes, agora, de); };
    poe(ataqueX, [](const DadosWeb& p) { return p.xAtaque; });
    poe(ataqueFace, [](const DadosWeb& p) { return p.faceAtaque; });
    poe(defesaX, [](const DadosWeb& p) { return p.xDefesa; });
    poe(defesaFace, [](const DadosWeb& p) { return p.faceDefesa; });
    poe(persAtual, [](const DadosWeb& p) { return p.persAtual; });
}

} // namespace

QByteArray PainelInteiro(const PainelWeb& painel)
{
    ObjetoJson o;
    PoeMudancasDaVista(o, nullptr, painel.vista);
    PoeMudancasDosDados(o, nullptr, painel.dados);
    return o.Texto();
}

void MundoWeb::Comeca()
{
    calado = false;
    if (jogo_)
        painel_ = PainelDe(*jogo_, xAtaque, xDefesa);
}

void MundoWeb::Registra(ObjetoJson evento)
{
    // "espera" comes before every event's own keys, as QJsonDocument orders them.
    if (!linhaDoTempo.isEmpty())
        linhaDoTempo += ',';
    linhaDoTempo += "{\"espera\":";
    linhaDoTempo += QByteArray::number(std::exchange(pendente_, 0));
    if (!evento.Vazio()) {
        linhaDoTempo += ',';
        evento.EscreveMembros(linhaDoTempo);
    }
    linhaDoTempo += '}';
}

void MundoWeb::DadoVisto::Acompanha(int& x, const QImage& dado, const QImage& faixa, const Jogo::CorteDeDado& corte)
{
    // The same pictures found at this place before are found there again: the die that does not
    // roll is not searched for at every frame of the other's roll.
    if (dado.cacheKey() == chaveDado && faixa.cacheKey() == chaveFaixa && x == achado)
        return;
    // The place the game cut the picture from, while neither picture changed since, shows it
    // if the cut lay inside the strip.
    const bool cortada = corte.dado == dado.cacheKey() && corte.faixa == faixa.cacheKey() && corte.x >= 0 &&
                         corte.x + dado.width() <= faixa.width() && dado.height() <= faixa.height() &&
                         dado.format() == faixa.format();
    x = PosicaoNaFaixa(dado, faixa, x, cortada ? corte.x : -1);
    *this = {dado.cacheKey(), faixa.cacheKey(), x};
}

void MundoWeb::AcompanhaDados()
{
    if (!jogo_)
        return;
    vistoAtaque_.Acompanha(xAtaque, jogo_->dadoAt(), jogo_->matDadAt(), jogo_->CorteDoAtaque());
    vistoDefesa_.Acompanha(xDefesa, jogo_->dadoDf(), jogo_->matDadDf(), jogo_->CorteDaDefesa());
}

void MundoWeb::TocaArquivo(int jogador, const QString& nome, const QString&)
{
    tocando[jogador] = nome;
    // A sound the book does not have (a fight's default sounds, say) is silence, as on the
    // desktop: the page is not sent to ask for a file that is not there.
    if (!calado && (!temArquivo || temArquivo(nome)))
        Registra(ObjetoJson{{QStringLiteral("som"), nome}, {QStringLiteral("jogador"), jogador}});
}

void MundoWeb::FechaJogador(int jogador)
{
    const bool tocava = !tocando[jogador].isEmpty();
    tocando[jogador].clear();
    if (!calado && tocava)
        Registra(ObjetoJson{{QStringLiteral("fecha"), jogador}});
}

bool MundoWeb::Tocando(int jogador)
{
    return !tocando[jogador].isEmpty();
}

void MundoWeb::NavegaWeb(const QString& e)
{
    endereco = e;
}

void MundoWeb::ParaNavegadores()
{
    endereco.clear();
}

void MundoWeb::Repinta()
{
    if (calado || !jogo_)
        return;
    AcompanhaDados();
    const Jogo& j = *jogo_;
    // A frame lists only what changed since the one before. Most of a roll's frames move a die
    // and nothing else: the view is compared, and copied only when it changed.
    ObjetoJson mudou;
    if (!(painel_.vista == j.vista())) {
        PoeMudancasDaVista(mudou, &painel_.vista, j.vista());
        painel_.vista = j.vista();
    }
    const DadosWeb dados = DadosDe(j, xAtaque, xDefesa);
    if (!(painel_.dados == dados)) {
        PoeMudancasDosDados(mudou, &painel_.dados, dados);
        painel_.dados = dados;
    }
    if (!mudou.Vazio()) {
        static const QString painel = QStringLiteral("painel");
        Registra(ObjetoJson{{painel, ObjetoJson::Escrito{mudou.Texto()}}});
    }
}

void MundoWeb::Pausa(int ms)
{
    if (calado)
        return;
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
    // The tags that set a picture or clear the screen to one.
    const DescricaoTag* d = DescricaoDe(nome);
    if (!d || (d->tipo != TipoTag::Figura && d->tipo != TipoTag::Tela) || valor.contains(u'<') || valor.contains(u'>') ||
        oper == u'<' || oper == u'>' || pers < 1 || pers > 8)
        return std::nullopt;
    return u'<' + nome + oper + valor + u'>';
}

namespace {

// Whether the picture a portrait or dice-strip tag drew covers its whole cell or strip.
bool CobreTudo(const Jogo& j, const TagDeFigura& t)
{
    const QSize alvo = t.nome == QLatin1String("prs")   ? QSize(37, 46)
                       : t.nome == QLatin1String("fda") ? j.matDadAt().size()
                                                        : j.matDadDf().size();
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
    if (fundoNovo)
        return velha.nome == QLatin1String("fnd") || velha.nome == QLatin1String("cls");
    if (nova.nome != velha.nome)
        return false;
    if (nova.nome == QLatin1String("cls"))
        return nova.oper == velha.oper;
    if (nova.nome == QLatin1String("prs"))
        return cobre && nova.pers == velha.pers;
    return nova.nome == QLatin1String("abr") || nova.nome == QLatin1String("pan") || cobre;
}

} // namespace

void MundoWeb::FiguraPosta(const TagLida& t)
{
    if (!jogo_)
        return;
    const Jogo& j = *jogo_;
    const TagDeFigura nova{t.nome, t.oper, t.valor, j.buf().corPincel, j.buf().corCaneta, j.estado().PersAtual};
    const bool parcial = nova.nome == QLatin1String("prs") || nova.nome == QLatin1String("fda") ||
                         nova.nome == QLatin1String("fdd");
    const bool cobre = parcial && CobreTudo(j, nova);
    figuras.removeIf([&](const TagDeFigura& velha) { return Substitui(nova, velha, cobre); });
    figuras.append(nova);
    if (figuras.size() > MaximoTagsDeFigura)
        figuras.removeFirst();
}

void MundoWeb::PaginaAchada()
{
    if (calado || candidato_.isEmpty())
        return;
    antesDaPagina = candidato_;
    apresentou = true;
}

void MundoWeb::FiguraRecusada(const QString& motivo)
{
    figuraRecusada = motivo;
}
