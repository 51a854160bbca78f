// The eight characters on the panel, the switch between them and the saved game.
#include "motor/ArquivoLivro.h"
#include "motor/ArquivosDoLivro.h"
#include "motor/Erro.h"
#include "motor/FormatoJogoSalvo.h"
#include "motor/Jogo.h"
#include <algorithm>

namespace {

const QString ArquivoSalvo = NomeJogoGravado + ExtensaoJogoSalvo;
// A gauge is seven pixels a point: at 999 points it is already far wider than the panel shows.
// Lower values need no bound: a gauge shows them as 0.
constexpr int MaximoMedidorSalvo = 999;

} // namespace

void Jogo::MostraPers()
{
    const int c = estado_.PersAtual;
    vista_.Personagem.texto = estado_.NomesPers[c];
    if (!ensaio_)
        foto_ = galeria_.copy(37 * (c - 1), 0, 37, 46);
    mundo_.Repinta();
    const FichaPers& ficha = estado_.Pers[c];
    for (int i = 0; i < 3; ++i) {
        Medidor& m = MedidorDe(i);
        // A loaded file may hold a negative maximum, which no gauge can take.
        m.maximo = std::max(0, ficha.Campo(2 * i + 1));
        m.LarguraPeloMaximo();
        m.DefineValor(ficha.Campo(2 * i));
    }
    AtualizaVariaveis();
}

void Jogo::RefazRetrato()
{
    // The panel and the variables as they were, however the character's page ends.
    struct Mantidos {
        Jogo& jogo;
        const Vista vista;
        const Variaveis vars;
        ~Mantidos()
        {
            jogo.vista_ = vista;
            jogo.vars_ = vars;
        }
    } mantidos{*this, vista_, vars_};
    MostraPers();
}

void Jogo::RetomaFichas(const std::array<FichaPers, 9>& fichas)
{
    for (int c = 1; c <= 8; ++c) {
        estado_.Pers[c] = fichas[c];
        estado_.Pers[c].LinhaSalva = estado_.LinhaPaginas;
    }
    MostraPers();
}

void Jogo::GuardaPers()
{
    FichaPers& ficha = estado_.Pers[estado_.PersAtual];
    for (int i = 0; i < 3; ++i) {
        ficha.Campo(2 * i) = MedidorDe(i).valor;
        ficha.Campo(2 * i + 1) = MedidorDe(i).maximo;
    }
    ficha.LinhaSalva = estado_.LinhaBusca;
    ficha.PaginaSalva = estado_.Pagina;
}

void Jogo::TrocaPersonagem()
{
    Passo passo(*this);
    GuardaPers();
    estado_.PersAtual = uint8_t(estado_.PersAtual % 8 + 1);
    MostraPers();
    const FichaPers& ficha = estado_.Pers[estado_.PersAtual];
    estado_.LinhaBusca = ficha.LinhaSalva;
    estado_.Pagina = ficha.PaginaSalva;
    MostraPagina();
}

QByteArray Jogo::JogoSalvo() const
{
    QByteArray dados = QByteArray::number(estado_.PersAtual) + "\r\n";
    for (int c = 1; c <= 8; ++c)
        for (int i = 0; i < FichaPers::NumCampos; ++i)
            dados += QByteArray::number(estado_.Pers[c].Campo(i)) + "\r\n";
    return dados;
}

QByteArray Jogo::JogoSalvoNoLugar()
{
    GuardaPers();
    return JogoSalvo();
}

void Jogo::GravaJogo()
{
    mundo_.FechaJogador(1);
    mundo_.FechaJogador(2);
    // Written beside the old file and renamed over it only when complete, so a failed
    // save leaves the previous saved game as it was.
    GravaBytes(dirJogo_ + ArquivoSalvo, JogoSalvo());
}

void Jogo::CarregaJogoGravado()
{
    mundo_.FechaJogador(1);
    mundo_.FechaJogador(2);
    if (const std::optional<QByteArray> dados = LeArquivoDoLivro(dirJogo_ + ArquivoSalvo, MaximoArquivoSalvo, limites_.pasta))
        RecuperaJogo(*dados);
}

bool Jogo::RecuperaJogo(const QByteArray& dados)
{
    const NumerosSalvos lido = LeNumerosSalvos(dados);
    // A character number outside 1 to 8 rejects the whole file before anything is assigned, so
    // no record is ever read out of range; it is checked before it is narrowed to the 8 bits it
    // is kept in, so 264 is no 8.
    if (!lido.PersValido())
        return false;
    estado_.PersAtual = uint8_t(lido.pers);
    // A number that does not read ends the load silently, keeping those before it.
    for (int i = 0; i + 1 < lido.lidos; ++i) {
        const int c = 1 + i / FichaPers::NumCampos, campo = i % FichaPers::NumCampos;
        const bool medidor = campo < 6; // then the saved line and page
        const int valor = lido.fichas[c].Campo(campo);
        estado_.Pers[c].Campo(campo) = medidor ? std::min(valor, MaximoMedidorSalvo) : valor;
    }
    if (!lido.Inteiros())
        return false;
    historico_.Esquece();
    try {
        MostraPers();
        estado_.LinhaBusca = estado_.LinhaPaginas;
        estado_.Pagina = estado_.Pers[estado_.PersAtual].PaginaSalva;
        MostraPagina();
    } catch (const ErroRelatado&) {
        // A saved game whose page does not show is not reported either.
    }
    return true;
}
