// The game's data at program start, and the small helpers every part of it shares.
#include "motor/Jogo.h"
#include "arte/Padroes.h"
#include "motor/Numeros.h"
#include <QtMath>
#include <cmath>
#include <cstdlib>

int Fonte::AlturaPixels() const
{
    // The line advance uses the height's absolute value, so a negative size still moves down;
    // worked out in 64 bits, since a book may ask for any size.
    return Satura(std::llabs(std::llround(double(pontos) * 96 / 72.0)));
}

QFont Fonte::ParaQFont() const
{
    QFont f(nome);
    f.setPixelSize(std::max(1, AlturaPixels()));
    f.setBold(negrito);
    f.setItalic(italico);
    f.setKerning(false);
    return f;
}

namespace {

QImage Branca(int largura, int altura, QColor cor = Qt::white)
{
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

Jogo::Jogo(TextoLivro& texto, Mundo& mundo) : Texto(texto), mundo(mundo)
{
    // Pictures shared by every game until each draws on its own: the web reader makes a game
    // per request.
    static const struct {
        QImage tela = Branca(LarguraTela, AlturaTela), abertura = Branca(266, 81, Qt::black),
               painel = Branca(139, 425, QColor(40, 40, 48)), foto = Branca(37, 46), dado = Branca(48, 35),
               faixa = FaixaDadoPadrao(), galeria = AlbumPadrao(), folha = FolhaPadrao();
    } iniciais;
    Telao.imagem = iniciais.tela;
    Buf.imagem = iniciais.tela;
    FonteTela = Fonte{QStringLiteral("MS Sans Serif"), 8, 0x000000};
    for (int k = 1; k <= 4; ++k)
        painel.Escolhas[k].fonte = Fonte{QStringLiteral("Times New Roman"), 13, 0x800000, true};

    Aber = Figura{iniciais.abertura, QPoint(250, 160)};
    Painel = iniciais.painel;
    Foto = iniciais.foto;
    DadoAt = iniciais.dado;
    DadoDf = iniciais.dado;
    MatDadAt = iniciais.faixa;
    MatDadDf = iniciais.faixa;
    Galeria = iniciais.galeria;
    Folha = iniciais.folha;

    painel.Titulo = RotuloInicial(QStringLiteral("JOGO "), Branco);
    painel.Pagina = RotuloInicial(QStringLiteral("Página: 0"), 0x000000);
    painel.Personagem = RotuloInicial(Estado.NomesPers[1], 0x800000);
    painel.Defesa = RotuloInicial(QStringLiteral(">>>"), Marrom);
    painel.Ataque = RotuloInicial(QStringLiteral("Dado de ataque"), Branco, false);
    painel.NomeOgro = RotuloInicial(QStringLiteral("Ogro da cara feia"), Marrom, false);
    painel.ForcaOgro = RotuloInicial(QStringLiteral("Força:"), Marrom, false);
    painel.LegendaForca = RotuloInicial(QStringLiteral("Força:"), Marrom);
    painel.LegendaPoder = RotuloInicial(QStringLiteral("Poder:"), Marrom);
    painel.LegendaSorte = RotuloInicial(QStringLiteral("Sorte:"), Marrom);

    const FichaPers& primeiro = Estado.Pers[1];
    for (int i = 0; i < 3; ++i) {
        Medidor& m = MedidorDe(i);
        m.maximo = primeiro.Campo(2 * i + 1);
        m.valor = primeiro.Campo(2 * i);
        m.LarguraPeloMaximo();
    }
    painel.Ogro.largura = 70;
    painel.Ogro.visivel = false;
}

Medidor& Jogo::MedidorDe(int i)
{
    return i == 0 ? painel.Forca : i == 1 ? painel.Poder : painel.Sorte;
}

void Jogo::AtualizaVariaveis()
{
    Vars.ForcaMax = painel.Forca.maximo;
    Vars.ForcaAtual = painel.Forca.valor;
    Vars.PoderMax = painel.Poder.maximo;
    Vars.PoderAtual = painel.Poder.valor;
    Vars.SorteMax = painel.Sorte.maximo;
    Vars.SorteAtual = painel.Sorte.valor;
}

void Jogo::MudaAba(Aba aba)
{
    Caderno.pagina = aba;
    Avisa(&ObservadorDoJogo::AbaPedida, aba);
}

int Jogo::Sorteio(int n)
{
    return n > 0 ? mundo.Sorteia(n) : 0;
}

void Jogo::JogaComoNaWeb(MemoriaFiguras* memoria)
{
    memoria_ = memoria;
    guardaPassos_ = false;
    AdiaTela();
}
