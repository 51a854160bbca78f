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
    const int c = Estado.PersAtual;
    painel.Personagem.texto = Estado.NomesPers[c];
    if (!ensaio)
        Foto = Galeria.copy(37 * (c - 1), 0, 37, 46);
    mundo.Repinta();
    const FichaPers& ficha = Estado.Pers[c];
    for (int i = 0; i < 3; ++i) {
        Medidor& m = MedidorDe(i);
        // A loaded file may hold a negative maximum, which no gauge can take.
        m.maximo = std::max(0, ficha.Campo(2 * i + 1));
        m.LarguraPeloMaximo();
        m.DefineValor(ficha.Campo(2 * i));
    }
    AtualizaVariaveis();
}

void Jogo::GuardaPers()
{
    FichaPers& ficha = Estado.Pers[Estado.PersAtual];
    for (int i = 0; i < 3; ++i) {
        ficha.Campo(2 * i) = MedidorDe(i).valor;
        ficha.Campo(2 * i + 1) = MedidorDe(i).maximo;
    }
    ficha.LinhaSalva = Estado.LinhaBusca;
    ficha.PaginaSalva = Estado.Pagina;
}

void Jogo::TrocaPersonagem()
{
    Passo passo(*this);
    GuardaPers();
    Estado.PersAtual = uint8_t(Estado.PersAtual % 8 + 1);
    MostraPers();
    const FichaPers& ficha = Estado.Pers[Estado.PersAtual];
    Estado.LinhaBusca = ficha.LinhaSalva;
    Estado.Pagina = ficha.PaginaSalva;
    MostraPagina();
}

QByteArray Jogo::JogoSalvo() const
{
    QByteArray dados = QByteArray::number(Estado.PersAtual) + "\r\n";
    for (int c = 1; c <= 8; ++c)
        for (int i = 0; i < FichaPers::NumCampos; ++i)
            dados += QByteArray::number(Estado.Pers[c].Campo(i)) + "\r\n";
    return dados;
}

QByteArray Jogo::JogoSalvoNoLugar()
{
    GuardaPers();
    return JogoSalvo();
}

void Jogo::GravaJogo()
{
    mundo.FechaJogador(1);
    mundo.FechaJogador(2);
    // Written beside the old file and renamed over it only when complete, so a failed
    // save leaves the previous saved game as it was.
    GravaBytes(DirJogo + ArquivoSalvo, JogoSalvo());
}

void Jogo::CarregaJogoGravado()
{
    mundo.FechaJogador(1);
    mundo.FechaJogador(2);
    if (const std::optional<QByteArray> dados = LeArquivoDoLivro(DirJogo + ArquivoSalvo, MaximoArquivoSalvo, Limites.pasta))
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
    Estado.PersAtual = uint8_t(lido.pers);
    // A number that does not read ends the load silently, keeping those before it.
    for (int i = 0; i + 1 < lido.lidos; ++i) {
        const int c = 1 + i / FichaPers::NumCampos, campo = i % FichaPers::NumCampos;
        const bool medidor = campo < 6; // then the saved line and page
        const int valor = lido.fichas[c].Campo(campo);
        Estado.Pers[c].Campo(campo) = medidor ? std::min(valor, MaximoMedidorSalvo) : valor;
    }
    if (!lido.Inteiros())
        return false;
    historico_.Esquece();
    try {
        MostraPers();
        Estado.LinhaBusca = Estado.LinhaPaginas;
        Estado.Pagina = Estado.Pers[Estado.PersAtual].PaginaSalva;
        MostraPagina();
    } catch (const ErroRelatado&) {
        // A saved game whose page does not show is not reported either.
    }
    return true;
}
