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
    if (texto_.NumLinhas() == 0) {
        MudaAba(Aba::Principal);
        vista_.Titulo.texto = QStringLiteral("Não há texto para executar!!! ");
        return;
    }
    if (!texto_.EhTextoPadrao()) {
        MudaAba(Aba::Principal);
        vista_.Titulo.texto = QStringLiteral("Texto não é padrão VORPEK!!! ");
        return;
    }
    historico_.Esquece();
    estado_.LinhaBusca = 0;
    estado_.Pagina = 0;
    RodaAberturas();
    MudaAba(Aba::Abertura);
    estado_.ForcaOgro.fill(255);
}

void Jogo::RodaAberturas()
{
    for (const int fim = FimDasAberturas(texto_); estado_.LinhaBusca < fim; ++estado_.LinhaBusca)
        RodaTags(texto_.LeLinha(estado_.LinhaBusca));
}

void Jogo::RodaCabecalhos()
{
    for (const int fim = FimDosCabecalhos(texto_, estado_.LinhaBusca); estado_.LinhaBusca < fim; ++estado_.LinhaBusca) {
        const QString linha = texto_.LeLinha(estado_.LinhaBusca);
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
    estado_.LinhaPaginas = estado_.LinhaBusca;
    estado_.Pagina = 0;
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
    vars_.Sorteado = r;
    if (!Salta(*salto, r))
        return false;
    estado_.Pagina = salto->destino;
    return true;
}

void Jogo::MostraPagina()
{
    EstadoJogo& e = estado_;
    Avisa(&ObservadorDoJogo::AntesDaPagina);
    vista_.Ogro.visivel = vista_.NomeOgro.visivel = vista_.ForcaOgro.visivel = false;
    for (int saltos = 0;; ++saltos) {
        vista_.Pagina.texto = QStringLiteral("Página: ") + QString::number(e.Pagina);
        const TextoLivro::Busca busca = texto_.AchaPagina(e.Pagina, e.LinhaBusca);
        e.LinhaVarre = busca.linha;
        if (!busca.achou)
            return; // the previous page stays on screen, and clickable
        const int origem = e.Pagina;
        if (!SaltoAleatorio(texto_.LeLinha(e.LinhaVarre)))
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
    paginaMostrada_ = e.Pagina;

    if (!ensaio_)
        PoeFundo();
    e.CanetaY = e.MargemSup;
    for (int k = 1; k <= 4; ++k) {
        vista_.Escolhas[k].legenda.clear();
        vista_.Escolhas[k].visivel = false;
    }
    AplicaMarcas();

    const int n = texto_.NumLinhas();
    while (++e.LinhaVarre < n && LinhaDoCorpo()) {}
}

void Jogo::PoeFundo()
{
    // A background of the screen's own size and format is the screen as it stands, shared until
    // the first stroke: one copy of the picture per page, not two.
    const QSize tela(LarguraTela, AlturaTela);
    if (buf_.imagem.size() == tela && telao_.imagem.size() == tela && buf_.imagem.format() == telao_.imagem.format()) {
        PoeTela(buf_.imagem);
        return;
    }
    TelaPintada();
    QPainter p(&telao_.imagem);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), buf_.imagem, QRect(0, 0, LarguraTela, AlturaTela));
}

bool Jogo::LinhaDoCorpo()
{
    const QString linha = texto_.LeLinha(estado_.LinhaVarre);
    estado_.LinhaAtual = linha;
    estado_.PosLinha = 1;
    switch (ClassificaCorpo(linha)) {
    case TipoCorpo::Comentario: return true;
    case TipoCorpo::FimDePagina: return false; // a page without choices
    case TipoCorpo::Tags: RodaTags(linha); return true;
    case TipoCorpo::Escolha: MontaEscolhas(); return false;
    case TipoCorpo::Texto: DesenhaLinha(); return true;
    }
    return false;
}

void Jogo::EnsaiaMarcas(int linha)
{
    estado_.LinhaVarre = linha;
    estado_.CanetaY = estado_.MargemSup;
    AplicaMarcas();
}

void Jogo::EnsaiaLinhaDoCorpo(int linha)
{
    estado_.LinhaVarre = linha;
    LinhaDoCorpo();
}

void Jogo::MontaEscolhas()
{
    for (int k = 1; k <= 4; ++k) {
        if (k > 1) {
            ++estado_.LinhaVarre;
            estado_.LinhaAtual = texto_.LeLinha(estado_.LinhaVarre);
            if (!ContinuaEscolhas(estado_.LinhaAtual))
                return;
        }
        LeEscolha(k);
    }
}

// One choice line: kind character, label, ":", one number or three separated by commas.
void Jogo::LeEscolha(int k)
{
    const QString linha = estado_.LinhaAtual;
    vista_.Escolhas[k].legenda = LegendaEscolha(linha);
    vista_.Escolhas[k].visivel = true;
    NumerosAcao& nums = estado_.NumAcao[k];
    nums.Num2 = 0;
    // Every number is read before any is stored: a bad line leaves the choice's values as they were.
    const NumerosEscolha lidos = LeNumerosEscolha(linha);
    estado_.DestAcao[k] = lidos.destino;
    if (lidos.tres) {
        nums.Num2 = lidos.num2;
        nums.Num3 = lidos.num3;
    }

    const QChar tipo = linha.isEmpty() ? QChar() : linha[0];
    if (tipo == u'%') {
        nums.Num1 = estado_.DestAcao[k];
        estado_.DestAcao[k] = LutaAnonima;
        // Opponents are numbered 1 to 20; any other number fights as an unnamed one.
        if (nums.Num2 >= 1 && nums.Num2 <= 20) {
            uint8_t& forca = estado_.ForcaOgro[nums.Num2];
            if (forca == 0) {
                vista_.Escolhas[k].legenda.clear();
                vista_.Escolhas[k].visivel = false;
            } else {
                estado_.DestAcao[k] = LutaNumerada;
                if (forca == 255)
                    forca = uint8_t(nums.Num3);
                vista_.Ogro.maximo = std::max(0, nums.Num3);
                vista_.Ogro.DefineValor(forca);
                vista_.Ogro.visivel = vista_.NomeOgro.visivel = vista_.ForcaOgro.visivel = true;
            }
        }
    } else if (tipo == u'?') {
        nums.Num1 = estado_.DestAcao[k];
        estado_.DestAcao[k] = TesteDeDado;
    }
}

void Jogo::Escolhe(int k)
{
    // A fight lets clicks through while it animates; none may start another one inside it.
    if (emAcao_ || k < 1 || k > 4 || !vista_.Escolhas[k].visivel)
        return;
    Passo passo(*this);
    Ocupado ocupado(emAcao_);
    mundo_.Repinta();
    estado_.NumAtivo = estado_.NumAcao[k];
    switch (estado_.DestAcao[k]) {
    case LutaAnonima:
        estado_.OgroNumerado = 0;
        Luta();
        break;
    case TesteDeDado: TesteDado(); break;
    case LutaNumerada:
        estado_.OgroNumerado = 1;
        Luta();
        break;
    default:
        estado_.LinhaBusca = estado_.LinhaPaginas;
        estado_.Pagina = estado_.DestAcao[k];
        MostraPagina();
        break;
    }
}

void Jogo::MostraPaginaDaLinha(int linhaCursor)
{
    // A preview is no step of a game: the game shown afterwards starts its history anew.
    historico_.Esquece();
    EstadoJogo& e = estado_;
    int i = linhaCursor;
    while (i > 0 && texto_.PrimeiroCaractere(i) != u'@')
        --i;
    if (i <= 0) {
        e.LinhaBusca = 0;
        e.Pagina = 0;
    } else {
        e.LinhaBusca = i;
        const QString marcador = texto_.LeLinha(i);
        if (marcador.startsWith(QLatin1String("@FIM")))
            return; // below the end of the book: nothing to preview
        e.Pagina = StrToInt(marcador.mid(1, 3));
    }
    if (texto_.LeLinha(e.LinhaBusca).startsWith(QLatin1String("@FIM")))
        return;
    MostraPagina();
    MudaAba(Aba::Jogo);
    mundo_.MostraCursor(false);
}

void Jogo::VoltaAoEditor()
{
    VoltaACorDaAba();
    MudaAba(Aba::Edicao);
    mundo_.MostraCursor(true);
}
