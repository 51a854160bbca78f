// The game's data at program start, and the small helpers every part of it shares.
#include "motor/Jogo.h"
#include "arte/Padroes.h"
#include "motor/Numeros.h"
#include <QtMath>
#include <cmath>
#include <cstdlib>

// Converts points to pixels at 96 per inch, rounded to nearest: 8 points gives 8 × 96 / 72 =
// 10.67, so 11 pixels, and 13 points gives 17.33, so 17.
int Fonte::AlturaPixels() const
{
    // The line advance uses the height's absolute value, so a negative size still moves down;
    // worked out in 64 bits, since a book may ask for any size.
    return Satura(std::llabs(std::llround(double(pontos) * 96 / 72.0)));
}

QFont Fonte::ParaQFont() const
{
    QFont f(nome);
    // A size of 0 points gives 0 pixels, which QFont does not take as a pixel size, so the font is
    // at least 1 pixel high.
    f.setPixelSize(std::max(1, AlturaPixels()));
    f.setBold(negrito);
    f.setItalic(italico);
    // Without kerning, each character advances by its own width alone, whatever its neighbour.
    f.setKerning(false);
    return f;
}

namespace {

QImage Branca(int largura, int altura, QColor cor = Qt::white)
{
    // RGB32 has no alpha, so the fill is fully opaque.
    QImage img(largura, altura, QImage::Format_RGB32);
    img.fill(cor);
    return img;
}

Rotulo RotuloInicial(const QString& texto, uint32_t cor, bool visivel = true)
{
    return Rotulo{texto, visivel, cor};
}

constexpr uint32_t Marrom = 0x000080; // dark red in blue-green-red order
constexpr uint32_t Branco = 0xFFFFFF;

} // namespace

Jogo::Jogo(TextoLivro& texto, Mundo& mundo) : texto_(texto), mundo_(mundo)
{
    // Pictures shared by every game until each draws on its own: the web reader makes a game
    // per request.
    static const QImage tela = Branca(LarguraTela, AlturaTela);
    // A static local is built once, even when several threads make games at once. Both dice start
    // as one white picture and both strips as one default strip; QImage copies share their pixels
    // until one is drawn on.
    static const FigurasDoJogo iniciais = [] {
        const QImage dado = Branca(48, 35), faixa = FaixaDadoPadrao();
        return FigurasDoJogo{tela,
                             Branca(266, 81, Qt::black),
                             Branca(139, 425, QColor(40, 40, 48)),
                             Branca(37, 46),
                             dado,
                             dado,
                             faixa,
                             faixa,
                             AlbumPadrao(),
                             FolhaPadrao()};
    }();
    // FigurasDoJogo holds every picture but the screen, so the screen is set on its own.
    telao_.imagem = tela;
    VesteFiguras(iniciais);
    aber_.pos = QPoint(250, 160);
    fonteTela_ = Fonte{QStringLiteral("MS Sans Serif"), 8, 0x000000};
    for (int k = 1; k <= 4; ++k)
        vista_.Escolhas[k].fonte = Fonte{QStringLiteral("Times New Roman"), 13, 0x800000, true};

    vista_.Titulo = RotuloInicial(QStringLiteral("JOGO "), Branco);
    vista_.Pagina = RotuloInicial(QStringLiteral("Página: 0"), 0x000000);
    vista_.Personagem = RotuloInicial(estado_.NomesPers[1], 0x800000);
    vista_.Defesa = RotuloInicial(QStringLiteral(">>>"), Marrom);
    vista_.Ataque = RotuloInicial(QStringLiteral("Dado de ataque"), Branco, false);
    vista_.NomeOgro = RotuloInicial(QStringLiteral("Ogro da cara feia"), Marrom, false);
    vista_.ForcaOgro = RotuloInicial(QStringLiteral("Força:"), Marrom, false);
    vista_.LegendaForca = RotuloInicial(QStringLiteral("Força:"), Marrom);
    vista_.LegendaPoder = RotuloInicial(QStringLiteral("Poder:"), Marrom);
    vista_.LegendaSorte = RotuloInicial(QStringLiteral("Sorte:"), Marrom);

    // Each gauge reads two neighbouring fields of the first character's record: value then
    // maximum. Force takes fields 0 and 1, Power 2 and 3, Luck 4 and 5.
    const FichaPers& primeiro = estado_.Pers[1];
    for (int i = 0; i < 3; ++i) {
        Medidor& m = MedidorDe(i);
        m.maximo = primeiro.Campo(2 * i + 1);
        m.valor = primeiro.Campo(2 * i);
        m.LarguraPeloMaximo();
    }
    vista_.Ogro.largura = 70;
    vista_.Ogro.visivel = false;
}

Medidor& Jogo::MedidorDe(int i)
{
    // Any index but 0 or 1, negative ones included, gives the Luck gauge.
    return i == 0 ? vista_.Forca : i == 1 ? vista_.Poder : vista_.Sorte;
}

void Jogo::AtualizaVariaveis()
{
    vars_.ForcaMax = vista_.Forca.maximo;
    vars_.ForcaAtual = vista_.Forca.valor;
    vars_.PoderMax = vista_.Poder.maximo;
    vars_.PoderAtual = vista_.Poder.valor;
    vars_.SorteMax = vista_.Sorte.maximo;
    vars_.SorteAtual = vista_.Sorte.valor;
}

void Jogo::MudaAba(Aba aba)
{
    // The page is noted before the observers hear, so any observer reading aba() sees the new one.
    caderno_.aba = aba;
    Avisa(&ObservadorDoJogo::AbaPedida, aba);
}

int Jogo::Sorteio(int n)
{
    // A count of zero or less never asks the world and draws 0.
    return n > 0 ? mundo_.Sorteia(n) : 0;
}

void Jogo::JogaComoNaWeb(MemoriaFiguras* memoria)
{
    memoria_ = memoria;
    // AdiaTela alone would already stop the steps, since GuardaPassos is false while strokes are
    // kept.
    guardaPassos_ = false;
    AdiaTela();
}
