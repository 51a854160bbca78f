// Taking steps back: the moments the history keeps, and the game's capture and restore of them.
#include "motor/Historico.h"
#include "motor/Jogo.h"
#include <QByteArray>
#include <cstring>

namespace {

// The screen as a moment keeps it. The newest moments keep the picture itself (shared with
// the game until it draws again); older ones only how it differs from the background, pixel by
// pixel, compressed: a page's text covers a small part of its screen.
struct TelaGuardada {
    QImage imagem;
    QByteArray diferenca;
    QSize tamanho;
    QImage::Format formato = QImage::Format_Invalid;
    qint64 chaveTela = 0, chaveFundo = 0; // what it was compressed from

    bool Comprimida() const { return imagem.isNull() && !diferenca.isEmpty(); }
};

// Whether the screen can be kept as its difference from the background: same size and format,
// 32 bits a pixel, so each line is its width in words.
bool Comparaveis(const QImage& tela, const QImage& fundo)
{
    return tela.size() == fundo.size() && tela.format() == fundo.format() && tela.depth() == 32 &&
           tela.bytesPerLine() == tela.width() * 4;
}

// XORs `n` words of `b` into `a`.
void Mistura(uint32_t* a, const uint32_t* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        a[i] ^= b[i];
}

// Keeps the screen as its difference from the background; a screen no step changed (a fight's
// exchanges draw only the panel) shares what the moment before kept.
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
    const size_t palavras = size_t(t.imagem.width()) * size_t(t.imagem.height());
    QByteArray diferenca(qsizetype(palavras * 4), Qt::Uninitialized);
    std::memcpy(diferenca.data(), t.imagem.constBits(), palavras * 4);
    Mistura(reinterpret_cast<uint32_t*>(diferenca.data()), reinterpret_cast<const uint32_t*>(fundo.constBits()), palavras);
    t.diferenca = qCompress(diferenca, 1);
    // qCompress leaves room for the worst case, a whole screen; a thousand of those would stay.
    t.diferenca.squeeze();
    t.tamanho = t.imagem.size();
    t.formato = t.imagem.format();
    t.imagem = QImage();
}

QImage Descomprime(const TelaGuardada& t, const QImage& fundo)
{
    if (!t.Comprimida())
        return t.imagem;
    const QByteArray diferenca = qUncompress(t.diferenca);
    QImage tela(t.tamanho, t.formato);
    const size_t palavras = size_t(tela.width()) * size_t(tela.height());
    std::memcpy(tela.bits(), fundo.constBits(), palavras * 4);
    Mistura(reinterpret_cast<uint32_t*>(tela.bits()), reinterpret_cast<const uint32_t*>(diferenca.constData()), palavras);
    return tela;
}

} // namespace

struct Instante {
    EstadoJogo estado;
    Vista painel;
    Variaveis vars;
    uint32_t corPagina = 0, corCaderno = 0;
    TelaGuardada tela;
    uint32_t pincelTela = 0, canetaTela = 0;
    Fonte fonteTela;
    Quadro buf;
    Figura aber;
    QImage painelPers, foto, dadoAt, dadoDf, matDadAt, matDadDf, galeria;
    int paginaMostrada = -1;
    QString nomeTag, valorTag;
    QChar operTag;
    int espacos = 0;
    QString endereco;
    uint64_t sorteios = 0;
};

namespace {

// The game's parts a step may change, each beside its place in a moment: one list for the
// capture and the restore. The screen, the browser's address and the draws go apart; the photo
// sheet is no step's (only the 'Fotos' page and the club change it).
template <typename J, typename I, typename Par>
void Partes(J& j, I& i, Par par)
{
    par(j.Estado, i.estado);
    par(j.painel, i.painel);
    par(j.Vars, i.vars);
    par(j.CorPagina, i.corPagina);
    par(j.Caderno.cor, i.corCaderno);
    par(j.Telao.corPincel, i.pincelTela);
    par(j.Telao.corCaneta, i.canetaTela);
    par(j.FonteTela, i.fonteTela);
    par(j.Buf, i.buf);
    par(j.Aber, i.aber);
    par(j.Painel, i.painelPers);
    par(j.Foto, i.foto);
    par(j.DadoAt, i.dadoAt);
    par(j.DadoDf, i.dadoDf);
    par(j.MatDadAt, i.matDadAt);
    par(j.MatDadDf, i.matDadDf);
    par(j.Galeria, i.galeria);
    par(j.PaginaMostrada, i.paginaMostrada);
    par(j.NomeTag, i.nomeTag);
    par(j.ValorTag, i.valorTag);
    par(j.OperTag, i.operTag);
    par(j.Espacos, i.espacos);
}

} // namespace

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
    Partes(*this, *i, [](const auto& daqui, auto& guardado) { guardado = daqui; });
    i->tela.imagem = Telao.imagem;
    i->endereco = navegado_;
    i->sorteios = mundo.LugarDosSorteios();
    return i;
}

void Jogo::Repoe(const Instante& i)
{
    // The title line is not the game's: the library and the folders write their messages there.
    const Rotulo titulo = painel.Titulo;
    Partes(*this, i, [](auto& daqui, const auto& guardado) { daqui = guardado; });
    painel.Titulo = titulo;
    Telao.imagem = Descomprime(i.tela, Buf.imagem);
    // Nothing the step started goes on playing; the browser shows again what it showed.
    mundo.FechaJogador(1);
    mundo.FechaJogador(2);
    if (painel.TopoWeb == 0 && i.endereco != navegado_) {
        navegado_ = i.endereco;
        mundo.NavegaWeb(navegado_);
    }
    mundo.VoltaAosSorteios(i.sorteios);
}

bool Jogo::Volta()
{
    if (emAcao_)
        return false;
    const Instante* i = historico_.Volta();
    if (i)
        Repoe(*i);
    return i;
}

bool Jogo::Avanca()
{
    if (emAcao_)
        return false;
    const Instante* i = historico_.Avanca();
    if (i)
        Repoe(*i);
    return i;
}
