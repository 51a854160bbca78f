// Taking steps back: the moments the history keeps, and the game's capture and restore of them.
#include "motor/Historico.h"
#include "motor/Jogo.h"
#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// The screen as a moment keeps it. The newest moments keep the picture itself (shared with
// the game until it draws again); older ones only the pixels where it differs from the
// background, in runs, each pixel a byte naming its colour in a table: a page's text covers a
// part of its screen in a few shades of its pen. Cheap both ways, where compressing the whole
// difference with zlib cost a click three times over, and about as small.
struct TelaGuardada {
    QImage imagem;
    QByteArray trechos; // see Trechos(): never empty once kept so, it holds its colour count
    QSize tamanho;
    QImage::Format formato = QImage::Format_Invalid;
    qint64 chaveTela = 0, chaveFundo = 0; // what it was made from

    bool Comprimida() const { return !trechos.isEmpty(); }
};

// Whether the screen can be kept as its difference from the background: same size and format,
// 32 bits a pixel, so each line is its width in words.
bool Comparaveis(const QImage& tela, const QImage& fundo)
{
    return tela.size() == fundo.size() && tela.format() == fundo.format() && tela.depth() == 32 &&
           tela.bytesPerLine() == tela.width() * 4;
}

// A run's head: how many pixels are as the background's, then how many differ. Longer
// stretches are split into runs.
struct Trecho {
    uint16_t iguais, diferentes;
};
constexpr size_t MaximoTrecho = 0xFFFF;

// The colours of the pixels that differ, up to 256, each named by a byte.
class Cores {
public:
    // The colour's byte, or -1 once the table is full.
    int Indice(uint32_t cor)
    {
        size_t i = (cor * 2654435761u) >> 23; // 9 bits: a table twice the colours' number
        while (ocupado_[i]) {
            if (chaves_[i] == cor)
                return indices_[i];
            i = (i + 1) & 511;
        }
        if (tabela.size() == 256)
            return -1;
        ocupado_[i] = true;
        chaves_[i] = cor;
        indices_[i] = uint8_t(tabela.size());
        tabela.push_back(cor);
        return indices_[i];
    }
    std::vector<uint32_t> tabela;

private:
    std::array<bool, 512> ocupado_{};
    std::array<uint32_t, 512> chaves_;
    std::array<uint8_t, 512> indices_;
};

// `tela`'s pixels that differ from `fundo`'s, `n` of each: the number of colours and their
// table (none when more than 256, and each pixel whole), then runs, each a head and its
// pixels. Pixels after the last run are the background's. A gap that takes no more bytes than
// a head stays inside its run.
QByteArray Trechos(const uint32_t* tela, const uint32_t* fundo, size_t n, bool comCores)
{
    const size_t lacuna = sizeof(Trecho) / (comCores ? 1 : 4);
    Cores cores;
    QByteArray runs;
    size_t i = 0;
    while (true) {
        const size_t inicio = i;
        while (i < n && tela[i] == fundo[i] && i - inicio < MaximoTrecho)
            ++i;
        if (i == n)
            break;
        const size_t comeco = i;
        size_t fim = i;
        while (i < n && i - comeco < MaximoTrecho) {
            if (tela[i] != fundo[i]) {
                fim = ++i;
                continue;
            }
            size_t j = i;
            while (j < n && j - i <= lacuna && tela[j] == fundo[j])
                ++j;
            if (j == n || j - i > lacuna || j - comeco >= MaximoTrecho)
                break;
            i = j;
        }
        i = fim;
        const Trecho t{uint16_t(comeco - inicio), uint16_t(fim - comeco)};
        runs.append(reinterpret_cast<const char*>(&t), sizeof t);
        if (!comCores) {
            runs.append(reinterpret_cast<const char*>(tela + comeco), qsizetype(t.diferentes) * 4);
            continue;
        }
        for (size_t k = comeco; k < fim; ++k) {
            const int indice = cores.Indice(tela[k]);
            if (indice < 0)
                return Trechos(tela, fundo, n, false);
            runs.append(char(indice));
        }
    }
    const uint32_t numero = uint32_t(cores.tabela.size());
    QByteArray saida(reinterpret_cast<const char*>(&numero), sizeof numero);
    saida.append(reinterpret_cast<const char*>(cores.tabela.data()), qsizetype(numero) * 4);
    return saida + runs;
}

// Keeps the screen as its runs that differ from the background; a screen no step changed (a
// fight's exchanges draw only the panel) shares what the moment before kept.
void Comprime(TelaGuardada& t, const QImage& fundo, const TelaGuardada* anterior)
{
    if (t.imagem.isNull() || !Comparaveis(t.imagem, fundo))
        return;
    if (anterior && anterior->Comprimida() && anterior->chaveTela == t.imagem.cacheKey() &&
        anterior->chaveFundo == fundo.cacheKey()) {
        t = *anterior;
        return;
    }
    t.chaveTela = t.imagem.cacheKey();
    t.chaveFundo = fundo.cacheKey();
    t.trechos = Trechos(reinterpret_cast<const uint32_t*>(t.imagem.constBits()),
                        reinterpret_cast<const uint32_t*>(fundo.constBits()),
                        size_t(t.imagem.width()) * size_t(t.imagem.height()), true);
    t.trechos.squeeze();
    t.tamanho = t.imagem.size();
    t.formato = t.imagem.format();
    t.imagem = QImage();
}

QImage Descomprime(const TelaGuardada& t, const QImage& fundo)
{
    if (!t.Comprimida())
        return t.imagem;
    QImage tela(t.tamanho, t.formato);
    auto* pixels = reinterpret_cast<uint32_t*>(tela.bits());
    std::memcpy(pixels, fundo.constBits(), size_t(tela.sizeInBytes()));
    const char* c = t.trechos.constData();
    const char* fim = c + t.trechos.size();
    uint32_t numero = 0;
    std::memcpy(&numero, c, sizeof numero);
    std::vector<uint32_t> tabela(numero);
    std::memcpy(tabela.data(), c + sizeof numero, size_t(numero) * 4);
    c += sizeof numero + size_t(numero) * 4;
    while (c < fim) {
        Trecho r;
        std::memcpy(&r, c, sizeof r);
        c += sizeof r;
        pixels += r.iguais;
        if (numero == 0) {
            std::memcpy(pixels, c, size_t(r.diferentes) * 4);
            c += size_t(r.diferentes) * 4;
        } else {
            for (uint32_t k = 0; k < r.diferentes; ++k)
                pixels[k] = tabela[uint8_t(c[k])];
            c += r.diferentes;
        }
        pixels += r.diferentes;
    }
    return tela;
}

} // namespace

struct Instante {
    EstadoJogo estado;
    Vista painel;
    Variaveis vars;
    uint32_t corAba = 0, corCaderno = 0;
    TelaGuardada tela;
    uint32_t pincelTela = 0, canetaTela = 0;
    Fonte fonteTela;
    Quadro buf;
    Figura aber;
    QImage painelPers, foto, dadoAt, dadoDf, matDadAt, matDadDf, galeria;
    int paginaMostrada = -1;
    int espacos = 0;
    QString endereco;
    uint64_t sorteios = 0;
};

// The game's parts a step may change, each beside its place in a moment: one list for the
// capture and the restore. The screen, the browser's address and the draws go apart; the photo
// sheet is no step's (only the 'Fotos' page and the club change it).
template <typename J, typename I, typename Par>
void PartesDoPasso(J& j, I& i, Par par)
{
    par(j.estado_, i.estado);
    par(j.vista_, i.painel);
    par(j.vars_, i.vars);
    par(j.corAba_, i.corAba);
    par(j.caderno_.cor, i.corCaderno);
    par(j.telao_.corPincel, i.pincelTela);
    par(j.telao_.corCaneta, i.canetaTela);
    par(j.fonteTela_, i.fonteTela);
    par(j.buf_, i.buf);
    par(j.aber_, i.aber);
    par(j.painel_, i.painelPers);
    par(j.foto_, i.foto);
    par(j.dadoAt_, i.dadoAt);
    par(j.dadoDf_, i.dadoDf);
    par(j.matDadAt_, i.matDadAt);
    par(j.matDadDf_, i.matDadDf);
    par(j.galeria_, i.galeria);
    par(j.paginaMostrada_, i.paginaMostrada);
    par(j.espacos_, i.espacos);
}

void Historico::Esquece()
{
    instantes_.clear();
    atual_ = 0;
}

void Historico::Registra(std::shared_ptr<Instante> instante)
{
    if (!instantes_.empty())
        instantes_.erase(instantes_.begin() + std::ptrdiff_t(atual_) + 1, instantes_.end());
    instantes_.push_back(std::move(instante));
    if (instantes_.size() > size_t(PassosGuardados) + 1)
        instantes_.pop_front();
    atual_ = instantes_.size() - 1;
    if (instantes_.size() > size_t(TelasInteiras)) {
        const size_t i = instantes_.size() - 1 - TelasInteiras;
        Instante& antigo = *instantes_[i];
        Comprime(antigo.tela, antigo.buf.imagem, i > 0 ? &instantes_[i - 1]->tela : nullptr);
    }
}

const Instante* Historico::Volta()
{
    if (atual_ == 0)
        return nullptr;
    return instantes_[--atual_].get();
}

const Instante* Historico::Avanca()
{
    if (Avancos() == 0)
        return nullptr;
    return instantes_[++atual_].get();
}

Jogo::Passo::Passo(Jogo& jogo) : jogo_(jogo)
{
    if (jogo_.GuardaPassos() && jogo_.historico_.Vazio())
        jogo_.historico_.Registra(jogo_.Captura());
}

Jogo::Passo::~Passo()
{
    if (jogo_.GuardaPassos())
        jogo_.historico_.Registra(jogo_.Captura());
}

std::shared_ptr<Instante> Jogo::Captura() const
{
    auto i = std::make_shared<Instante>();
    PartesDoPasso(*this, *i, [](const auto& daqui, auto& guardado) { guardado = daqui; });
    i->tela.imagem = telao_.imagem;
    i->endereco = navegado_;
    i->sorteios = mundo_.LugarDosSorteios();
    return i;
}

void Jogo::Repoe(const Instante& i)
{
    // The title line is not the game's: the library and the folders write their messages there.
    const Rotulo titulo = vista_.Titulo;
    PartesDoPasso(*this, i, [](auto& daqui, const auto& guardado) { daqui = guardado; });
    vista_.Titulo = titulo;
    PoeTela(Descomprime(i.tela, buf_.imagem));
    // Nothing the step started goes on playing; the browser shows again what it showed.
    mundo_.FechaJogador(1);
    mundo_.FechaJogador(2);
    if (vista_.TopoWeb == 0 && i.endereco != navegado_) {
        navegado_ = i.endereco;
        mundo_.NavegaWeb(navegado_);
    }
    mundo_.VoltaAosSorteios(i.sorteios);
}

bool Jogo::Volta()
{
    return !emAcao_ && RepoeSeHouver(historico_.Volta());
}

bool Jogo::Avanca()
{
    return !emAcao_ && RepoeSeHouver(historico_.Avanca());
}

bool Jogo::RepoeSeHouver(const Instante* i)
{
    if (i)
        Repoe(*i);
    return i;
}
