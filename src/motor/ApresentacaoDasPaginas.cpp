// The presentation of pages: running a book, presenting pages, setting up and following choices.
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/LeituraLivro.h"
#include "motor/Numeros.h"
#include <QPainter>

namespace {

// Marks an operation that must not start again inside itself (a fight exchange that
// lets clicks through while it repaints); cleared however the operation ends.
class Ocupado {
public:
    explicit Ocupado(bool& flag) : flag_(flag) { flag_ = true; }
    ~Ocupado() { flag_ = false; }

private:
    bool& flag_;
};

// A random jump may lead to a page that jumps again, but a chain longer than this one only
// goes round in circles ("@005 rnd=1,0,5", or two pages that send the reader to each other).
constexpr int SaltosSeguidosMaximos = 1000;

} // namespace

void Jogo::RodaLivro()
{
    Avisa(&ObservadorDoJogo::LivroVaiRodar);
    if (Texto.NumLinhas() == 0) {
        MudaAba(Aba::Principal);
        painel.Titulo.texto = QStringLiteral("Não há texto para executar!!! ");
        return;
    }
    if (!Texto.EhTextoPadrao()) {
        MudaAba(Aba::Principal);
        painel.Titulo.texto = QStringLiteral("Texto não é padrão VORPEK!!! ");
        return;
    }
    historico_.Esquece();
    Estado.LinhaBusca = 0;
    Estado.Pagina = 0;
    RodaAberturas();
    MudaAba(Aba::Abertura);
    Estado.ForcaOgro.fill(255);
}

void Jogo::RodaAberturas()
{
    for (const int fim = FimDasAberturas(Texto); Estado.LinhaBusca < fim; ++Estado.LinhaBusca)
        RodaTags(Texto.LeLinha(Estado.LinhaBusca));
}

void Jogo::RodaCabecalhos()
{
    for (const int fim = FimDosCabecalhos(Texto, Estado.LinhaBusca); Estado.LinhaBusca < fim; ++Estado.LinhaBusca) {
        const QString linha = Texto.LeLinha(Estado.LinhaBusca);
        if (!linha.isEmpty())
            RodaTags(linha);
    }
}

void Jogo::ComecaJogo()
{
    historico_.Esquece();
    RodaCabecalhos();
    MostraDados();
    MostraPers();
    Estado.LinhaPaginas = Estado.LinhaBusca;
    Estado.Pagina = 0;
    MostraPagina();
    MudaAba(Aba::Jogo);
}

// A random jump on the marker line presents its target instead when the draw says so.
bool Jogo::SaltoAleatorio(const QString& marcador)
{
    const std::optional<Salto> salto = LeSalto(marcador);
    if (!salto)
        return false;
    const int r = Sorteio(salto->n);
    Vars.Sorteado = r;
    if (!Salta(*salto, r))
        return false;
    Estado.Pagina = salto->destino;
    return true;
}

void Jogo::MostraPagina()
{
    EstadoJogo& e = Estado;
    Avisa(&ObservadorDoJogo::AntesDaPagina);
    painel.Ogro.visivel = painel.NomeOgro.visivel = painel.ForcaOgro.visivel = false;
    for (int saltos = 0;; ++saltos) {
        painel.Pagina.texto = QStringLiteral("Página: ") + QString::number(e.Pagina);
        const TextoLivro::Busca busca = Texto.AchaPagina(e.Pagina, e.LinhaBusca);
        e.LinhaVarre = busca.linha;
        if (!busca.achou)
            return; // the previous page stays on screen, and clickable
        const int origem = e.Pagina;
        if (!SaltoAleatorio(Texto.LeLinha(e.LinhaVarre)))
            break;
        if (saltos == SaltosSeguidosMaximos) {
            // The page named in the report; as when a page is missing, the one shown before stays.
            e.Pagina = origem;
            throw ErroRelatado(QStringLiteral("Salto aleatório sem fim na página %1: mais de %2 saltos seguidos!!! ")
                                   .arg(origem)
                                   .arg(SaltosSeguidosMaximos));
        }
    }

    Avisa(&ObservadorDoJogo::PaginaAchada);
    PaginaMostrada = e.Pagina;

    if (!ensaio)
        PoeFundo();
    e.CanetaY = e.MargemSup;
    for (int k = 1; k <= 4; ++k) {
        painel.Escolhas[k].legenda.clear();
        painel.Escolhas[k].visivel = false;
    }
    AplicaMarcas();

    const int n = Texto.NumLinhas();
    while (++e.LinhaVarre < n && LinhaDoCorpo()) {}
}

void Jogo::PoeFundo()
{
    // A background of the screen's own size and format is the screen as it stands, shared until
    // the first stroke: one copy of the picture per page, not two.
    const QSize tela(LarguraTela, AlturaTela);
    if (Buf.imagem.size() == tela && Telao.imagem.size() == tela && Buf.imagem.format() == Telao.imagem.format()) {
        PoeTela(Buf.imagem);
        return;
    }
    TelaPintada();
    QPainter p(&Telao.imagem);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), Buf.imagem, QRect(0, 0, LarguraTela, AlturaTela));
}

bool Jogo::LinhaDoCorpo()
{
    const QString linha = Texto.LeLinha(Estado.LinhaVarre);
    Estado.LinhaAtual = linha;
    Estado.PosLinha = 1;
    switch (ClassificaCorpo(linha)) {
    case TipoCorpo::Comentario: return true;
    case TipoCorpo::FimDePagina: return false; // a page without choices
    case TipoCorpo::Tags: RodaTags(linha); return true;
    case TipoCorpo::Escolha: MontaEscolhas(); return false;
    case TipoCorpo::Texto: DesenhaLinha(); return true;
    }
    return false;
}

void Jogo::MontaEscolhas()
{
    for (int k = 1; k <= 4; ++k) {
        if (k > 1) {
            ++Estado.LinhaVarre;
            Estado.LinhaAtual = Texto.LeLinha(Estado.LinhaVarre);
            if (!ContinuaEscolhas(Estado.LinhaAtual))
                return;
        }
        LeEscolha(k);
    }
}

// One choice line: kind character, label, ":", one number or three separated by commas.
void Jogo::LeEscolha(int k)
{
    const QString linha = Estado.LinhaAtual;
    painel.Escolhas[k].legenda = LegendaEscolha(linha);
    painel.Escolhas[k].visivel = true;
    NumerosAcao& nums = Estado.NumAcao[k];
    nums.Num2 = 0;
    // Every number is read before any is stored: a bad line leaves the choice's values as they were.
    const NumerosEscolha lidos = LeNumerosEscolha(linha);
    Estado.DestAcao[k] = lidos.destino;
    if (lidos.tres) {
        nums.Num2 = lidos.num2;
        nums.Num3 = lidos.num3;
    }

    const QChar tipo = linha.isEmpty() ? QChar() : linha[0];
    if (tipo == u'%') {
        nums.Num1 = Estado.DestAcao[k];
        Estado.DestAcao[k] = LutaAnonima;
        // Opponents are numbered 1 to 20; any other number fights as an unnamed one.
        if (nums.Num2 >= 1 && nums.Num2 <= 20) {
            uint8_t& forca = Estado.ForcaOgro[nums.Num2];
            if (forca == 0) {
                painel.Escolhas[k].legenda.clear();
                painel.Escolhas[k].visivel = false;
            } else {
                Estado.DestAcao[k] = LutaNumerada;
                if (forca == 255)
                    forca = uint8_t(nums.Num3);
                painel.Ogro.maximo = std::max(0, nums.Num3);
                painel.Ogro.DefineValor(forca);
                painel.Ogro.visivel = painel.NomeOgro.visivel = painel.ForcaOgro.visivel = true;
            }
        }
    } else if (tipo == u'?') {
        nums.Num1 = Estado.DestAcao[k];
        Estado.DestAcao[k] = TesteDeDado;
    }
}

void Jogo::Escolhe(int k)
{
    // A fight lets clicks through while it animates; none may start another one inside it.
    if (emAcao_ || k < 1 || k > 4 || !painel.Escolhas[k].visivel)
        return;
    Passo passo(*this);
    Ocupado ocupado(emAcao_);
    mundo.Repinta();
    Estado.NumAtivo = Estado.NumAcao[k];
    switch (Estado.DestAcao[k]) {
    case LutaAnonima:
        Estado.OgroNumerado = 0;
        Luta();
        break;
    case TesteDeDado: TesteDado(); break;
    case LutaNumerada:
        Estado.OgroNumerado = 1;
        Luta();
        break;
    default:
        Estado.LinhaBusca = Estado.LinhaPaginas;
        Estado.Pagina = Estado.DestAcao[k];
        MostraPagina();
        break;
    }
}

void Jogo::MostraPaginaDaLinha(int linhaCursor)
{
    // A preview is no step of a game: the game shown afterwards starts its history anew.
    historico_.Esquece();
    EstadoJogo& e = Estado;
    int i = linhaCursor;
    while (i > 0 && Texto.PrimeiroCaractere(i) != u'@')
        --i;
    if (i <= 0) {
        e.LinhaBusca = 0;
        e.Pagina = 0;
    } else {
        e.LinhaBusca = i;
        const QString marcador = Texto.LeLinha(i);
        if (marcador.startsWith(QLatin1String("@FIM")))
            return; // below the end of the book: nothing to preview
        e.Pagina = StrToInt(marcador.mid(1, 3));
    }
    if (Texto.LeLinha(e.LinhaBusca).startsWith(QLatin1String("@FIM")))
        return;
    MostraPagina();
    MudaAba(Aba::Jogo);
    mundo.MostraCursor(false);
}

void Jogo::VoltaAoEditor()
{
    Caderno.cor = CorPagina;
    MudaAba(Aba::Edicao);
    mundo.MostraCursor(true);
}
