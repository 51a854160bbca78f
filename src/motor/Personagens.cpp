// The eight characters on the panel, the switch between them and the saved game.
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/Numeros.h"
#include <QSaveFile>
#include <algorithm>

namespace {

const QString ArquivoSalvo = QStringLiteral("jogo.rec");
// Sixty-five short numbers; a file far bigger is no saved game.
constexpr qint64 MaximoJogoSalvo = 64 * 1024;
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

void Jogo::GravaJogo()
{
    mundo.FechaJogador(1);
    mundo.FechaJogador(2);
    const QByteArray dados = JogoSalvo();
    // Written beside the old file and renamed over it only when complete, so a failed
    // save leaves the previous saved game as it was.
    const QString caminho = DirJogo + ArquivoSalvo;
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size() || !arquivo.commit())
        throw ErroCriarArquivo(caminho);
}

void Jogo::CarregaJogoGravado()
{
    mundo.FechaJogador(1);
    mundo.FechaJogador(2);
    if (const std::optional<QByteArray> dados = LeArquivoDoLivro(DirJogo + ArquivoSalvo, MaximoJogoSalvo, Limites.pasta))
        RecuperaJogo(*dados);
}

bool Jogo::RecuperaJogo(const QByteArray& dados)
{
    bool lido = false;
    // One protected block: any failure ends the load silently, keeping what was assigned.
    try {
        const QStringList linhas = DivideLinhas(DeWindows1252(dados));
        // A missing line reads as an empty one, which is no number.
        auto numero = [&](int i) { return StrToInt(linhas.value(i)); };
        // A character number outside 1 to 8 rejects the whole file before anything is
        // assigned, so no record is ever read out of range; it is checked before it is
        // narrowed to the 8 bits it is kept in, so 264 is no 8.
        const int atual = numero(0);
        if (atual < 1 || atual > 8)
            return false;
        Estado.PersAtual = uint8_t(atual);
        for (int i = 0; i < 8 * FichaPers::NumCampos; ++i) {
            const int campo = i % FichaPers::NumCampos;
            const bool medidor = campo < 6; // then the saved line and page
            Estado.Pers[1 + i / FichaPers::NumCampos].Campo(campo) =
                medidor ? std::min(numero(i + 1), MaximoMedidorSalvo) : numero(i + 1);
        }
        lido = true;
        MostraPers();
        Estado.LinhaBusca = Estado.LinhaPaginas;
        Estado.Pagina = Estado.Pers[Estado.PersAtual].PaginaSalva;
        MostraPagina();
    } catch (const ErroRelatado&) {
        // A missing or damaged saved game is not reported.
    }
    return lido;
}
