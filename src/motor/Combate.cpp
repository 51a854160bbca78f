// Dice and fights: rolling the three-faced dice, fight exchanges and dice tests.
#include "motor/Jogo.h"
#include <algorithm>

namespace {

constexpr int PausaLuta = 350;    // ms between the moments of an exchange
constexpr int PausaRevide = 2000; // a `Pausa` value: 400 ms before the other side's roll

// In two-dice mode `DadoRola` picks the die that turns; one-die mode always turns `DadoDf`.
bool GiraAtaque(const EstadoJogo& e)
{
    return e.ModoLuta == DoisDados && e.DadoRola == 0;
}

// The pointer comes back however the exchange ends, an error report from a bad page included.
class CursorEscondido {
public:
    explicit CursorEscondido(Mundo& mundo) : mundo_(mundo) { mundo_.MostraCursor(false); }
    ~CursorEscondido() { mundo_.MostraCursor(true); }
    CursorEscondido(const CursorEscondido&) = delete;
    CursorEscondido& operator=(const CursorEscondido&) = delete;

private:
    Mundo& mundo_;
};

} // namespace

void Jogo::RolaEntrePausas(int base, bool umDado)
{
    mundo_.Repinta();
    PausaDosDados(PausaLuta);
    estado_.Giros = uint8_t(ContaGiros(12, base));
    RolaDado();
    if (umDado)
        vista_.Defesa.texto.clear();
    mundo_.Repinta();
    PausaDosDados(PausaLuta);
}

void Jogo::Revida(const QString& som, const QString& palavra, bool umDado, uint8_t vez)
{
    TocaSom(som);
    if (umDado)
        vista_.Defesa.texto = palavra;
    mundo_.Repinta();
    PausaDosDados(PausaLuta);
    estado_.Pausa = PausaRevide;
    PausaPasso();
    estado_.VezOgro = vez;
}

void Jogo::MostraDados()
{
    if (!ensaio_) {
        CortaDado(dadoDf_, corteDf_, matDadDf_, 48 * estado_.FaceDf);
        CortaDado(dadoAt_, corteAt_, matDadAt_, 48 * estado_.FaceAt);
    }
    mundo_.Repinta();
}

void Jogo::CortaDado(QImage& dado, CorteDeDado& corte, const QImage& faixa, int x)
{
    CortesDeFaixa& cortes = cortes_[&dado == &dadoAt_ ? 0 : 1];
    if (cortes.faixa.constBits() != faixa.constBits() || cortes.faixa.cacheKey() != faixa.cacheKey())
        cortes = CortesDeFaixa{faixa, {}};
    if (x >= 0 && size_t(x) < cortes.cortes.size()) {
        QImage& cortado = cortes.cortes[size_t(x)];
        if (cortado.isNull())
            cortado = faixa.copy(x, 0, 48, 35);
        dado = cortado;
    } else {
        dado = faixa.copy(x, 0, 48, 35);
    }
    corte = {dado.cacheKey(), faixa.cacheKey(), x};
}

void Jogo::PausaPasso()
{
    PausaDosDados(estado_.Pausa / 5);
}

void Jogo::PausaDosDados(int ms)
{
    switch (ritmoDados_) {
    case RitmoDados::Animados: mundo_.Pausa(ms); break;
    case RitmoDados::Rapidos: {
        // What each short wait leaves over is carried on, so a whole roll waits a quarter.
        const int soma = ms + restoDaPausa_;
        restoDaPausa_ = soma % 4;
        if (soma >= 4)
            mundo_.Pausa(soma / 4);
        break;
    }
    case RitmoDados::SemAnimacao: break;
    }
}

int Jogo::ContaGiros(int faixa, int base)
{
    EstadoJogo& e = estado_;
    int r = uint8_t(Sorteio(faixa) + base);
    // The luck help steers the opponent's (or a test's) roll to face 0, the power help the
    // player's roll to face 1; each works with a chance of (current + 1) / maximum.
    const Medidor* ajuda = nullptr;
    int face = 0, alvo = 0;
    if (e.VezOgro == 255 && e.SorteAjuda == 1) {
        ajuda = &vista_.Sorte;
        face = e.FaceDf;
    } else if (e.VezOgro == 0 && e.PoderAjuda == 1) {
        ajuda = &vista_.Poder;
        face = e.FaceAt;
        alvo = 1;
    }
    if (!ajuda || (face + r) % 3 == alvo)
        return r;
    if (Sorteio(ajuda->maximo) > ajuda->valor)
        return r;
    while ((face + r) % 3 != alvo)
        ++r;
    return r;
}

void Jogo::RolaDado()
{
    EstadoJogo& e = estado_;
    const bool ataque = GiraAtaque(e);
    QImage& dado = ataque ? dadoAt_ : dadoDf_;
    CorteDeDado& corte = ataque ? corteAt_ : corteDf_;
    const QImage& faixa = ataque ? matDadAt_ : matDadDf_;
    uint8_t& face = ataque ? e.FaceAt : e.FaceDf;
    const int giros = e.Giros;
    if (ritmoDados_ == RitmoDados::SemAnimacao) {
        // The die comes to rest at once, where the frames would have left it.
        if (giros > 0)
            e.Pausa = uint16_t(giros + 10);
        face = uint8_t((face + giros) % 3);
        e.Giros = 0;
        MostraDados();
        return;
    }
    // The pause grows with each face change, so the die slows down as it comes to rest.
    while (e.Giros > 0) {
        for (int desloca = 0; desloca < 48; desloca += 2) {
            if (!ensaio_)
                CortaDado(dado, corte, faixa, 48 * face + desloca);
            mundo_.Repinta();
            e.Pausa = uint16_t(giros + 11 - e.Giros);
            PausaPasso();
        }
        face = (face + 1) % 3;
        --e.Giros;
    }
    MostraDados();
}

void Jogo::Luta()
{
    CursorEscondido cursor(mundo_);
    // `VezOgro` says who rolls next; each half of the exchange sets it before handing over.
    while (estado_.VezOgro == 255 ? AtaqueOgro() : AtaqueJogador()) {}
}

bool Jogo::AtaqueJogador()
{
    EstadoJogo& e = estado_;
    const bool umDado = e.ModoLuta != DoisDados;
    e.DadoRola = 0;
    vista_.Ataque.cor = CorLegendaVez;
    vista_.Defesa.cor = CorLegendaEspera;
    if (umDado)
        vista_.Defesa.texto = e.PalavrasLuta[7];
    RolaEntrePausas(5, umDado);
    if (umDado)
        e.FaceAt = e.FaceDf; // the single die's result is the attack's result

    switch (e.FaceAt) {
    case FaceAcerta: { // the player hits
        TocaSom(e.SonsLuta[1]);
        if (umDado)
            vista_.Defesa.texto = e.PalavrasLuta[3];
        mundo_.Repinta();
        const int ogro = e.NumAtivo.Num2;
        if (e.OgroNumerado && ogro >= 1 && ogro <= 20) {
            uint8_t& forca = e.ForcaOgro[ogro];
            const int64_t resta = int64_t(forca) - e.Dano; // a book may set any damage
            if (resta > 0) {
                forca = uint8_t(resta);
                vista_.Ogro.DefineValor(forca);
                return false; // the fight goes on with the next click
            }
            forca = 0;
            vista_.Ogro.visivel = false;
        }
        e.LinhaBusca = e.LinhaPaginas;
        e.Pagina = e.NumAtivo.Num1;
        MostraPagina();
        return false;
    }
    case FaceDefende: // the opponent parries
        if (umDado)
            vista_.Defesa.texto = e.PalavrasLuta[5];
        TocaSom(e.SonsLuta[3]);
        mundo_.Repinta();
        return false;
    default: // FaceRevida: the opponent strikes back
        Revida(e.SonsLuta[3], e.PalavrasLuta[1], umDado, 255);
        return true;
    }
}

bool Jogo::AtaqueOgro()
{
    EstadoJogo& e = estado_;
    const bool umDado = e.ModoLuta != DoisDados;
    if (umDado)
        vista_.Defesa.texto = e.PalavrasLuta[8];
    e.DadoRola = 1;
    if (!umDado)
        vista_.Defesa.cor = CorLegendaVez;
    vista_.Ataque.cor = CorLegendaEspera;
    RolaEntrePausas(3, umDado);

    switch (e.FaceDf) {
    case FaceAcerta: { // the player is hit
        TocaSom(e.SonsLuta[2]);
        if (umDado)
            vista_.Defesa.texto = e.PalavrasLuta[4];
        vista_.Forca.DefineValor(int(std::clamp<int64_t>(int64_t(vista_.Forca.valor) - e.Dano, 0, vista_.Forca.maximo)));
        vars_.ForcaAtual = vista_.Forca.valor;
        mundo_.Repinta();
        if (vista_.Forca.valor > 0)
            return true; // the opponent attacks again
        const int c = e.PersAtual;
        e.LinhaBusca = e.LinhaPaginas;
        e.Pagina = e.ModoMorte != '=' && c >= 1 && c <= 8 ? 900 + 10 * c : 999;
        MostraPagina();
        return false;
    }
    case FaceDefende: // the player parries
        if (umDado)
            vista_.Defesa.texto = e.PalavrasLuta[6];
        TocaSom(e.SonsLuta[4]);
        mundo_.Repinta();
        return false;
    default: // FaceRevida: the player strikes back
        Revida(e.SonsLuta[4], e.PalavrasLuta[2], umDado, 0);
        return true;
    }
}

void Jogo::TesteDado()
{
    EstadoJogo& e = estado_;
    const bool umDado = e.ModoLuta != DoisDados;
    if (umDado)
        vista_.Defesa.texto = QStringLiteral("<=>");
    // A test rolls as the opponent does, so only the luck help can steer it.
    const uint8_t vez = e.VezOgro;
    e.VezOgro = 255;
    RolaEntrePausas(5, umDado);
    e.VezOgro = vez;
    TocaSom(e.SonsLuta[3]);
    e.LinhaBusca = e.LinhaPaginas;
    const int face = GiraAtaque(e) ? e.FaceAt : e.FaceDf;
    e.Pagina = face == 0 ? e.NumAtivo.Num1 : face == 1 ? e.NumAtivo.Num2 : e.NumAtivo.Num3;
    MostraPagina();
}
