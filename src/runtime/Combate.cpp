// Dice and fights: rolling the three-faced dice, fight exchanges and dice tests.
#include "runtime/Jogo.h"

namespace {

constexpr int PausaLuta = 350;   // ms between the moments of an exchange
constexpr int PausaRevide = 2000; // a `Pausa` value: 400 ms before the other side's roll

// In two-dice mode `DadoRola` picks the die that turns; one-die mode always turns `DadoDf`.
bool GiraAtaque(const EstadoJogo& e)
{
    return e.ModoLuta == 2 && e.DadoRola == 0;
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

void Jogo::MostraDados()
{
    DadoDf = MatDadDf.copy(48 * Estado.FaceDf, 0, 48, 35);
    DadoAt = MatDadAt.copy(48 * Estado.FaceAt, 0, 48, 35);
    mundo.Repinta();
}

void Jogo::PausaPasso()
{
    mundo.Pausa(Estado.Pausa / 5);
}

int Jogo::ContaGiros(int faixa, int base)
{
    EstadoJogo& e = Estado;
    int r = uint8_t(Sorteio(faixa) + base);
    // The luck help steers the opponent's (or a test's) roll to face 0, the power help the
    // player's roll to face 1; each works with a chance of (current + 1) / maximum.
    const Medidor* ajuda = nullptr;
    int face = 0, alvo = 0;
    if (e.VezOgro == 255 && e.SorteAjuda == 1) {
        ajuda = &Sorte;
        face = e.FaceDf;
    } else if (e.VezOgro == 0 && e.PoderAjuda == 1) {
        ajuda = &Poder;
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
    EstadoJogo& e = Estado;
    const bool ataque = GiraAtaque(e);
    QImage& dado = ataque ? DadoAt : DadoDf;
    const QImage& faixa = ataque ? MatDadAt : MatDadDf;
    uint8_t& face = ataque ? e.FaceAt : e.FaceDf;
    // The pause grows with each face change, so the die slows down as it comes to rest.
    const int giros = e.Giros;
    while (e.Giros > 0) {
        for (int desloca = 0; desloca < 48; desloca += 2) {
            dado = faixa.copy(48 * face + desloca, 0, 48, 35);
            mundo.Repinta();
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
    CursorEscondido cursor(mundo);
    // `VezOgro` says who rolls next; each half of the exchange sets it before handing over.
    while (Estado.VezOgro == 255 ? AtaqueOgro() : AtaqueJogador()) {
    }
}

bool Jogo::AtaqueJogador()
{
    EstadoJogo& e = Estado;
    const bool umDado = e.ModoLuta != 2;
    e.DadoRola = 0;
    LabAt.cor = CorLegendaVez;
    LabDf.cor = CorLegendaEspera;
    if (umDado)
        LabDf.texto = e.PalavrasLuta[7];
    mundo.Repinta();
    mundo.Pausa(PausaLuta);
    e.Giros = uint8_t(ContaGiros(12, 5));
    RolaDado();
    if (umDado)
        LabDf.texto.clear();
    mundo.Repinta();
    mundo.Pausa(PausaLuta);
    if (umDado)
        e.FaceAt = e.FaceDf; // the single die's result is the attack's result

    switch (e.FaceAt) {
    case 1: { // the player hits
        TocaSom(e.SonsLuta[1]);
        if (umDado)
            LabDf.texto = e.PalavrasLuta[3];
        mundo.Repinta();
        const int ogro = e.NumAtivo.Num2;
        if (e.OgroNumerado && ogro >= 1 && ogro <= 20) {
            uint8_t& forca = e.ForcaOgro[ogro];
            if (forca - e.Dano > 0) {
                forca = uint8_t(forca - e.Dano);
                Ogro.DefineValor(forca);
                return false; // the fight goes on with the next click
            }
            forca = 0;
            Ogro.visivel = false;
        }
        e.LinhaBusca = e.LinhaPaginas;
        e.Pagina = e.NumAtivo.Num1;
        MostraPagina();
        return false;
    }
    case 2: // the opponent parries
        if (umDado)
            LabDf.texto = e.PalavrasLuta[5];
        TocaSom(e.SonsLuta[3]);
        mundo.Repinta();
        return false;
    default: // face 0: the opponent strikes back
        TocaSom(e.SonsLuta[3]);
        if (umDado)
            LabDf.texto = e.PalavrasLuta[1];
        mundo.Repinta();
        mundo.Pausa(PausaLuta);
        e.Pausa = PausaRevide;
        PausaPasso();
        e.VezOgro = 255;
        return true;
    }
}

bool Jogo::AtaqueOgro()
{
    EstadoJogo& e = Estado;
    const bool umDado = e.ModoLuta != 2;
    if (umDado)
        LabDf.texto = e.PalavrasLuta[8];
    e.DadoRola = 1;
    if (!umDado)
        LabDf.cor = CorLegendaVez;
    LabAt.cor = CorLegendaEspera;
    mundo.Repinta();
    mundo.Pausa(PausaLuta);
    e.Giros = uint8_t(ContaGiros(12, 3));
    RolaDado();
    if (umDado)
        LabDf.texto.clear();
    mundo.Repinta();
    mundo.Pausa(PausaLuta);

    switch (e.FaceDf) {
    case 1: { // the player is hit
        TocaSom(e.SonsLuta[2]);
        if (umDado)
            LabDf.texto = e.PalavrasLuta[4];
        Forca.DefineValor(Forca.valor - e.Dano);
        Vars.ForcaAtual = Forca.valor;
        mundo.Repinta();
        if (Forca.valor > 0)
            return true; // the opponent attacks again
        const int c = e.PersAtual;
        e.LinhaBusca = e.LinhaPaginas;
        e.Pagina = e.ModoMorte != '=' && c >= 1 && c <= 8 ? 900 + 10 * c : 999;
        MostraPagina();
        return false;
    }
    case 2: // the player parries
        if (umDado)
            LabDf.texto = e.PalavrasLuta[6];
        TocaSom(e.SonsLuta[4]);
        mundo.Repinta();
        return false;
    default: // face 0: the player strikes back
        TocaSom(e.SonsLuta[4]);
        if (umDado)
            LabDf.texto = e.PalavrasLuta[2];
        mundo.Repinta();
        mundo.Pausa(PausaLuta);
        e.Pausa = PausaRevide;
        PausaPasso();
        e.VezOgro = 0;
        return true;
    }
}

void Jogo::TesteDado()
{
    EstadoJogo& e = Estado;
    const bool umDado = e.ModoLuta != 2;
    if (umDado)
        LabDf.texto = QStringLiteral("<=>");
    mundo.Repinta();
    mundo.Pausa(PausaLuta);
    // A test rolls as the opponent does, so only the luck help can steer it.
    const uint8_t vez = e.VezOgro;
    e.VezOgro = 255;
    e.Giros = uint8_t(ContaGiros(12, 5));
    RolaDado();
    e.VezOgro = vez;
    if (umDado)
        LabDf.texto.clear();
    mundo.Repinta();
    mundo.Pausa(PausaLuta);
    TocaSom(e.SonsLuta[3]);
    e.LinhaBusca = e.LinhaPaginas;
    const int face = GiraAtaque(e) ? e.FaceAt : e.FaceDf;
    e.Pagina = face == 0 ? e.NumAtivo.Num1 : face == 1 ? e.NumAtivo.Num2 : e.NumAtivo.Num3;
    MostraPagina();
}
