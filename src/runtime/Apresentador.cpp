// The page presenter: running a book, presenting pages, setting up and following choices.
#include "runtime/Erro.h"
#include "runtime/Jogo.h"
#include "runtime/Numeros.h"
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

void Jogo::btRodarMouseDown()
{
    RodaLivro();
}

void Jogo::TesJogMouseDown()
{
    RodaLivro();
}

void Jogo::RodaLivro()
{
    // Only the file in flight stops: the book download goes on with the rest of its list.
    if (BaixandoJogo)
        mundo.AbortaDownload();
    if (Texto.NumLinhas() == 0) {
        MudaAba(Aba::Splash);
        LabTit.texto = QStringLiteral("Não há texto para executar!!! ");
        return;
    }
    if (!Texto.EhTextoPadrao()) {
        MudaAba(Aba::Splash);
        LabTit.texto = QStringLiteral("Texto não é padrão VORPEK!!! ");
        return;
    }
    Estado.LinhaBusca = 0;
    Estado.Pagina = 0;
    for (QString linha; (linha = Texto.LeLinha(Estado.LinhaBusca)).startsWith(QLatin1String("/@"));) {
        RodaTags(linha);
        ++Estado.LinhaBusca;
    }
    MudaAba(Aba::Inicio);
    Estado.ForcaOgro.fill(255);
}

void Jogo::AberClick()
{
    // Header lines, with empty lines between them allowed.
    for (;;) {
        const QString linha = Texto.LeLinha(Estado.LinhaBusca);
        if (linha.isEmpty()) {
            if (Estado.LinhaBusca >= Texto.NumLinhas())
                break;
            ++Estado.LinhaBusca;
        } else if (linha.startsWith(QLatin1String("/*"))) {
            RodaTags(linha);
            ++Estado.LinhaBusca;
        } else {
            break;
        }
    }
    MostraDados();
    MostraPers();
    Estado.LinhaPaginas = Estado.LinhaBusca;
    Estado.Pagina = 0;
    MostraPagina();
    MudaAba(Aba::Jogo);
}

// A random jump on the marker line: "rnd", an operator, then N,V,P read digit by digit.
bool Jogo::SaltoAleatorio(const QString& marcador)
{
    const qsizetype pos = marcador.indexOf(QLatin1String("rnd"));
    if (pos < 0)
        return false;
    const QChar op = pos + 3 < marcador.size() ? marcador[pos + 3] : QChar();
    // The third number runs to the end of the line: a further comma counts as a digit too.
    uint32_t numeros[3] = {0, 0, 0};
    int atual = 0;
    for (qsizetype i = pos + 4; i < marcador.size(); ++i) {
        if (marcador[i] == u',' && atual < 2)
            ++atual;
        else
            numeros[atual] = numeros[atual] * 10 + uint32_t(marcador[i].unicode() - u'0');
    }
    const int n = int32_t(numeros[0]), v = int32_t(numeros[1]), destino = int32_t(numeros[2]);
    const int r = Sorteio(n);
    Vars.Sorteado = r;
    bool saltou = false;
    switch (op.unicode()) {
    case u'=': saltou = r == v; break;
    case u'>': saltou = r > v; break;
    case u'<': saltou = r < v; break;
    case u'#': saltou = r != v; break;
    default: break;
    }
    if (saltou)
        Estado.Pagina = destino;
    return saltou;
}

void Jogo::MostraPagina()
{
    EstadoJogo& e = Estado;
    Ogro.visivel = LbnOgro.visivel = LbfOgro.visivel = false;
    for (int saltos = 0;; ++saltos) {
        LabPag.texto = QStringLiteral("Página: ") + QString::number(e.Pagina);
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

    {
        QPainter p(&Telao.imagem);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), Buf.imagem, QRect(0, 0, LarguraTela, AlturaTela));
    }
    e.CanetaY = e.MargemSup;
    for (int k = 1; k <= 4; ++k) {
        Acoes[k].legenda.clear();
        Acoes[k].visivel = false;
    }
    AplicaMarcas();

    const int n = Texto.NumLinhas();
    while (++e.LinhaVarre < n) {
        const QString linha = Texto.LeLinha(e.LinhaVarre);
        e.LinhaAtual = linha;
        e.PosLinha = 1;
        const QChar primeiro = linha.isEmpty() ? QChar() : linha[0];
        if (primeiro == u'*')
            continue;
        if (primeiro == u'@')
            return; // a page without choices
        if (linha.size() > 2 && linha.startsWith(QLatin1String("/*"))) {
            RodaTags(linha);
        } else if (primeiro == u'/' || primeiro == u'%' || primeiro == u'?') {
            MontaEscolhas();
            return;
        } else {
            DesenhaLinha(); // an empty line only moves the pen down
        }
    }
}

void Jogo::MontaEscolhas()
{
    for (int k = 1; k <= 4; ++k) {
        if (k > 1) {
            ++Estado.LinhaVarre;
            Estado.LinhaAtual = Texto.LeLinha(Estado.LinhaVarre);
            if (Estado.LinhaAtual.isEmpty() || Estado.LinhaAtual.startsWith(u'@'))
                return;
        }
        LeEscolha(k);
    }
}

// One choice line: kind character, label, ":", one number or three separated by commas.
void Jogo::LeEscolha(int k)
{
    const QString linha = Estado.LinhaAtual;
    const qsizetype doisPontos = linha.indexOf(u':');
    // Without a colon the label is empty and the whole line is read as the numbers.
    Acoes[k].legenda = doisPontos < 0 ? QString() : linha.mid(1, doisPontos - 1);
    Acoes[k].visivel = true;
    NumerosAcao& nums = Estado.NumAcao[k];
    nums.Num2 = 0;
    // Every number is read before any is stored: a bad line leaves the choice's values as they were.
    const QString numeros = linha.mid(doisPontos + 1, 100);
    const qsizetype virgula = numeros.indexOf(u',');
    if (virgula < 0) {
        Estado.DestAcao[k] = StrToInt(numeros);
    } else {
        const int destino = StrToInt(numeros.left(virgula));
        const QString resto = numeros.mid(virgula + 1);
        const qsizetype segunda = resto.indexOf(u',');
        if (segunda < 0)
            throw ErroInteiro(QString()); // two numbers are no valid form
        const int num2 = StrToInt(resto.left(segunda));
        nums.Num3 = StrToInt(resto.mid(segunda + 1));
        Estado.DestAcao[k] = destino;
        nums.Num2 = num2;
    }

    const QChar tipo = linha.isEmpty() ? QChar() : linha[0];
    if (tipo == u'%') {
        nums.Num1 = Estado.DestAcao[k];
        Estado.DestAcao[k] = LutaAnonima;
        // Opponents are numbered 1 to 20; any other number fights as an unnamed one.
        if (nums.Num2 >= 1 && nums.Num2 <= 20) {
            uint8_t& forca = Estado.ForcaOgro[nums.Num2];
            if (forca == 0) {
                Acoes[k].legenda.clear();
                Acoes[k].visivel = false;
            } else {
                Estado.DestAcao[k] = LutaNumerada;
                if (forca == 255)
                    forca = uint8_t(nums.Num3);
                Ogro.maximo = std::max(0, nums.Num3);
                Ogro.DefineValor(forca);
                Ogro.visivel = LbnOgro.visivel = LbfOgro.visivel = true;
            }
        }
    } else if (tipo == u'?') {
        nums.Num1 = Estado.DestAcao[k];
        Estado.DestAcao[k] = TesteDeDado;
    }
}

void Jogo::AcClick(int k)
{
    // A fight lets clicks through while it animates; none may start another one inside it.
    if (emAcao_ || k < 1 || k > 4 || !Acoes[k].visivel)
        return;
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

void Jogo::btVerMouseDown(int linhaCursor)
{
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

void Jogo::btVerMouseUp()
{
    Abook.cor = CorPagina;
    MudaAba(Aba::Edicao);
    mundo.MostraCursor(true);
}
