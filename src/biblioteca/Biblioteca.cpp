// The online library: the book catalogue and the book download on the first HTTP channel,
// the club's photo sheets on the second, and the info page of a catalogue entry.
#include "biblioteca/Biblioteca.h"
#include "arquivos/Configuracao.h"
#include "arquivos/PastaJogo.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/Figuras.h"
#include "motor/Jogo.h"
#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

const QString Catalogo = QStringLiteral("avents.txt");
const QString ListaClub = QStringLiteral("fotos.txt");
const QString CliqueDuplo = QStringLiteral("Click duplo para carregar um jogo! ");
const QString ArquivoNaoEncontrado = QStringLiteral("Arquivo não foi encontrado no club NORV!");

// How many lines DivideLinhas makes of these bytes (line breaks are single bytes in Windows-1252).
qsizetype ContaLinhas(QByteArrayView bytes)
{
    qsizetype linhas = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++linhas;
    return linhas + (!bytes.isEmpty() && bytes.back() != '\n' && bytes.back() != '\r');
}

// Every name the program keeps in its folder, but the e-book's pages "NNNN.htm".
const QStringList NomesDoPrograma = {
    NomeConfiguracao,
    Catalogo,
    ListaClub,
    QStringLiteral("indice.txt"),
    QStringLiteral("quelar.css"),
    QStringLiteral("exemplos"),
    QStringLiteral("recebidos"),
    QStringLiteral("quelar"),
    QStringLiteral("quelar-roteiro"),
    QStringLiteral("quelar-verifica"),
    QStringLiteral("quelar-chat-servidor"),
    QStringLiteral("quelar-arte"),
    QStringLiteral("quelar-web"),
    QStringLiteral("quelar-pele"),
    QStringLiteral("quelar_motorweb.so"),
    QStringLiteral("quelar_motorsom.so"),
    QStringLiteral("quelar_bancada.so"),
    QStringLiteral("pers.bmp"),
    QStringLiteral("dadoa.bmp"),
    QStringLiteral("dadod.bmp"),
    QStringLiteral("jogo.rec"),
};

// The text after an entry's first ":", at most 100 characters; none without ":".
std::optional<QString> DepoisDosDoisPontos(const QString& texto)
{
    const qsizetype p = texto.indexOf(u':');
    if (p < 0)
        return std::nullopt;
    return texto.mid(p + 1, 100);
}

} // namespace

bool NomeDoPrograma(QStringView nome)
{
    const auto digito = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (nome.size() == 8 && nome.endsWith(u".htm", Qt::CaseInsensitive) && std::all_of(nome.begin(), nome.begin() + 4, digito))
        return true;
    return std::any_of(NomesDoPrograma.begin(), NomesDoPrograma.end(),
                       [nome](const QString& n) { return nome.compare(n, Qt::CaseInsensitive) == 0; });
}

bool NomeDeFolha(const QString& nome)
{
    static const QStringList extensoes = {QStringLiteral(".bmp"), QStringLiteral(".jpg"), QStringLiteral(".jpeg")};
    return NomeLocalSeguro(nome) && !nome.contains(u'/') && !NomeDoPrograma(nome) &&
           std::any_of(extensoes.begin(), extensoes.end(),
                       [&nome](const QString& e) { return nome.size() > e.size() && nome.endsWith(e, Qt::CaseInsensitive); });
}

std::optional<QStringList> LeLista(QIODevice& origem, qint64 limite)
{
    // One byte past the limit tells a list that is too long; a file is not asked for more
    // than it holds, so a short list takes no buffer of the limit's size.
    const qint64 aLer = origem.isSequential() ? limite + 1 : std::min(limite, origem.bytesAvailable()) + 1;
    QByteArray bytes = origem.read(aLer);
    if (bytes.size() > limite || ContaLinhas(bytes) > LimiteLinhasLista)
        return std::nullopt;
    const QString texto = DeWindows1252(bytes);
    bytes = QByteArray(); // the bytes go before the lines are made
    return DivideLinhas(texto);
}

bool NomeLocalSeguro(const QString& nome)
{
    if (nome.isEmpty() || nome.startsWith(u'/'))
        return false;
    for (QChar c : nome)
        if (c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    for (QStringView parte : QStringView(nome).split(u'/'))
        if (parte.isEmpty() || parte == u"." || parte == u"..")
            return false;
    return true;
}

std::optional<LocalLivro> LocalDoItem(const QString& texto)
{
    const std::optional<QString> local = DepoisDosDoisPontos(texto);
    if (!local)
        return std::nullopt;
    // A location without "/" names a book right below "vorpek/".
    const qsizetype barra = local->lastIndexOf(u'/');
    return LocalLivro{local->left(barra + 1), local->mid(barra + 1)};
}

// One book download: where it comes from, its list of files and what is missing so far. While
// a step of it is to come it holds the game's "downloading" mark, which it gives back as it goes,
// unless a newer book download took the mark.
struct Biblioteca::LivroEmCurso {
    Biblioteca& biblioteca;
    int geracao;
    LocalLivro local;
    QString pasta; // the book's own folder, ending in "/"
    QStringList info;
    int faltaram = 0;
    QString primeiroMotivo;

    LivroEmCurso(Biblioteca& b, int g, const LocalLivro& l) : biblioteca(b), geracao(g), local(l)
    {
        biblioteca.livroEmCurso_ = geracao;
        biblioteca.jogo_.MarcaBaixandoJogo(true);
    }
    ~LivroEmCurso()
    {
        if (biblioteca.livroEmCurso_ == geracao)
            biblioteca.jogo_.MarcaBaixandoJogo(false);
    }
    LivroEmCurso(const LivroEmCurso&) = delete;
    LivroEmCurso& operator=(const LivroEmCurso&) = delete;
    // A newer book download, or the program's end, came since.
    bool Substituido() const { return geracao != biblioteca.geracao_; }
    QString Base() { return biblioteca.BaseVorpek(local.pasta); }
};

Biblioteca::Biblioteca(Jogo& jogo, QTextDocument& texto, Configuracao& campos, const QString& dirProg)
    : CanalLivros(2, QStringLiteral("Status download"), campos, Baixas),
      CanalClube(3, QStringLiteral("Status..."), campos, Baixas), jogo_(jogo), texto_(texto), campos_(campos), dirProg_(dirProg)
{
}

Biblioteca::~Biblioteca()
{
    // The steps still to come hold this library; they go while it is whole.
    disconnect(livroEsperando_);
    CanalLivros.Descarta();
    CanalClube.Descarta();
}

void Biblioteca::BaixaArquivo(const QString& pasta, const QString& base, const QString& nome, FimBaixa fim)
{
    CanalLivros.Baixa(pasta, base, nome, TipoBaixa::Arquivo, std::move(fim));
}

void Biblioteca::BaixaArquivoClub(const QString& pasta, const QString& base, const QString& nome, FimBaixa fim)
{
    CanalClube.Baixa(pasta, base, nome, TipoBaixa::Arquivo, std::move(fim));
}

void Biblioteca::BaixaLista(CanalHttp& canal, const QString& pasta, const QString& base, const QString& nome, FimLista fim)
{
    const size_t indice = Baixas.size(); // where the download is recorded
    canal.Baixa(pasta, base, nome, TipoBaixa::Lista,
                [this, &canal, arquivo = pasta + nome, indice, fim = std::move(fim)](const QString& estado) {
                    fim(estado == StatusOk ? LeListaBaixada(canal, arquivo, indice) : std::nullopt);
                });
}

std::optional<QStringList> Biblioteca::LeListaBaixada(CanalHttp& canal, const QString& caminho, size_t indice)
{
    QFile arquivo(caminho);
    std::optional<QStringList> linhas;
    if (arquivo.open(QIODevice::ReadOnly))
        linhas = LeLista(arquivo, canal.limites.lista);
    if (!linhas) {
        // Too many lines ends as too many bytes does: a broken download, no file.
        arquivo.remove();
        Baixas[indice].estado = StatusErro;
        canal.Legenda = StatusErro;
        canal.Motivo = QStringLiteral("a lista passa do tamanho que o Quelar aceita: avise quem cuida da biblioteca.");
        canal.Avisa();
    }
    return linhas;
}

QString Biblioteca::BaseVorpek(const QString& pasta)
{
    return EnderecoServidor(campos_.Server, pasta);
}

void Biblioteca::InterrompeDownload()
{
    CanalLivros.Aborta();
    CanalLivros.Medidor.DefinePosicao(0);
    CanalLivros.Legenda = QStringLiteral("Operação abortada!");
    CanalLivros.Avisa();
}

void Biblioteca::Encerra()
{
    ++geracao_;
    CanalLivros.Aborta();
    CanalClube.Aborta();
}

// ---- Catalogue and books ------------------------------------------------------------------

void Biblioteca::BaixaCatalogo()
{
    if (jogo_.baixandoJogo())
        InterrompeDownload();
    ItensCatalogo.clear();
    ItemSelecionado = -1;
    BaixaLista(CanalLivros, dirProg_, BaseVorpek(), Catalogo,
               [this](std::optional<QStringList> linhas) { MostraCatalogo(std::move(linhas)); });
}

void Biblioteca::MostraCatalogo(std::optional<QStringList> linhas)
{
    if (linhas) {
        Contorno contorno = LeContorno(std::move(*linhas));
        ItensCatalogo = std::move(contorno.itens);
        // A bad indentation keeps the items read so far and the file, and ends the step.
        if (contorno.erro)
            throw ErroRelatado(ErroContorno);
        QFile::remove(dirProg_ + Catalogo);
        btInfoVisivel = true;
    } else if (!CanalLivros.Motivo.isEmpty()) {
        // Said where the program says things, with what to do: an empty list says nothing.
        const QString mensagem = QStringLiteral("Catálogo não baixado: %1 ").arg(CanalLivros.Motivo);
        jogo_.MostraNoTitulo(mensagem);
        emit falhou(mensagem.trimmed());
        return;
    }
    jogo_.MostraNoTitulo(CliqueDuplo);
}

void Biblioteca::AvisaCliqueDuplo()
{
    jogo_.MostraNoTitulo(CliqueDuplo);
}

void Biblioteca::BaixaLivroSelecionado()
{
    jogo_.mundo().FechaJogador(1);
    jogo_.mundo().FechaJogador(2);
    CanalLivros.Aborta();
    if (ItemSelecionado < 0 || ItemSelecionado >= int(ItensCatalogo.size()))
        return;
    const std::optional<LocalLivro> local = LocalDoItem(ItensCatalogo[size_t(ItemSelecionado)].texto);
    if (!local)
        return;
    BaixaLivro(std::make_shared<LivroEmCurso>(*this, ++geracao_, *local));
}

void Biblioteca::FalhaTexto(const QString& motivo)
{
    ColocaModelo(jogo_, texto_, dirProg_);
    CanalLivros.Legenda = QStringLiteral("Erro ao carregar texto");
    CanalLivros.Avisa();
    if (motivo.isEmpty())
        return;
    const QString mensagem = QStringLiteral("Livro não baixado: %1 ").arg(motivo);
    jogo_.MostraNoTitulo(mensagem);
    emit falhou(mensagem.trimmed());
}

void Biblioteca::BaixaLivro(const Livro& livro)
{
    const LocalLivro& local = livro->local;
    // The book's folder lies beside the program's own files, so it may not take their names.
    if (!NomeLocalSeguro(local.nome) || NomeDoPrograma(local.nome))
        return FalhaTexto(
            QStringLiteral("o nome do livro no catálogo não serve para uma pasta: avise quem cuida da biblioteca."));
    // The book's own folder, kept here: a later New book or Load book changes `DirJogo`, and
    // the files of this book must still land beside its text.
    livro->pasta = dirProg_ + local.nome + u'/';
    QDir().mkdir(livro->pasta);
    jogo_.MudaDirJogo(livro->pasta);
    jogo_.NomeiaLivro(local.nome);
    BaixaLista(CanalLivros, livro->pasta, livro->Base(), local.nome + QStringLiteral(".inf"),
               [this, livro](std::optional<QStringList> lista) { ComInfo(livro, std::move(lista)); });
}

void Biblioteca::ComInfo(const Livro& livro, std::optional<QStringList> lista)
{
    const QString nomeInfo = livro->local.nome + QStringLiteral(".inf");
    if (lista)
        QFile::remove(livro->pasta + nomeInfo);
    livro->info = std::move(lista).value_or(QStringList());
    if (livro->Substituido())
        return;
    const QStringList& info = livro->info;
    CanalLivros.Medidor.DefinePosicao(0);
    if (!info.isEmpty())
        CanalLivros.Medidor.DefineMaximo(info.size() - 1);
    CanalLivros.Legenda = QStringLiteral("Baixando o jogo...");
    CanalLivros.Avisa();
    jogo_.MostraNoTitulo(QStringLiteral("Aguarde o final do download!!! "));

    // A list that came empty or unsafe is the library's fault; one that did not come says why.
    const QString listaRuim = QStringLiteral("a lista de arquivos do livro (%1) veio vazia ou com um nome que não serve: "
                                             "avise quem cuida da biblioteca.")
                                  .arg(nomeInfo);
    if (info.isEmpty() || !NomeLocalSeguro(info[0]))
        return FalhaTexto(lista ? listaRuim : CanalLivros.Motivo);
    BaixaParaOLivro(livro, info[0], [this, livro](const QString& estado) { ComTexto(livro, estado == StatusOk); });
}

void Biblioteca::ComTexto(const Livro& livro, bool veio)
{
    if (livro->Substituido())
        return;
    if (!CarregaLivro(livro->pasta + livro->local.nome + QStringLiteral(".txt"), texto_))
        return FalhaTexto(veio ? QStringLiteral("o texto %1.txt não veio na lista do livro ou não se pode ler: avise quem "
                                                "cuida da biblioteca.")
                                     .arg(livro->local.nome)
                               : CanalLivros.Motivo);
    // The text's bytes moved the gauge; from here on it counts files.
    CanalLivros.Medidor.DefineMaximo(livro->info.size() - 1);
    CanalLivros.Medidor.DefinePosicao(0);
    CanalLivros.Avisa();
    BaixaDoLivro(livro, 1);
}

// The book's files from the `i`th on. A file that did not come (not one the person stopped) is
// counted, and the first one's reason kept: the book plays without it, so the download goes on.
void Biblioteca::BaixaDoLivro(const Livro& livro, qsizetype i)
{
    const QStringList& info = livro->info;
    // An unsafe name is skipped without a request; the count still goes on.
    for (; i < info.size() && !NomeLocalSeguro(info[i]); ++i)
        MostraContagem(*livro, i);
    if (i == info.size())
        return FimDoLivro(*livro);
    BaixaParaOLivro(livro, info[i], [this, livro, i](const QString& estado) { ContaArquivo(livro, i, estado == StatusOk); });
}

void Biblioteca::BaixaParaOLivro(const Livro& livro, const QString& nome, FimBaixa fim)
{
    if (!CanalLivros.Transferindo())
        return BaixaArquivo(livro->pasta, livro->Base(), nome, std::move(fim));
    disconnect(livroEsperando_);
    livroEsperando_ = connect(&CanalLivros, &CanalHttp::terminou, this, [this, livro, nome, fim = std::move(fim)] {
        if (CanalLivros.Transferindo())
            return;
        // Copied first: disconnecting lets go of this very function.
        const Livro esperando = livro;
        const QString arquivo = nome;
        FimBaixa depois = fim;
        disconnect(livroEsperando_);
        if (!esperando->Substituido())
            BaixaParaOLivro(esperando, arquivo, std::move(depois));
    });
}

void Biblioteca::ContaArquivo(const Livro& livro, qsizetype i, bool chegou)
{
    if (livro->Substituido())
        return;
    if (!chegou && !CanalLivros.Motivo.isEmpty() && !livro->faltaram++)
        livro->primeiroMotivo = QStringLiteral("%1: %2").arg(livro->info[i], CanalLivros.Motivo);
    MostraContagem(*livro, i);
    BaixaDoLivro(livro, i + 1);
}

void Biblioteca::MostraContagem(const LivroEmCurso& livro, qsizetype i)
{
    CanalLivros.Medidor.DefineMaximo(livro.info.size() - 1);
    CanalLivros.Medidor.DefinePosicao(i);
    CanalLivros.Avisa();
}

void Biblioteca::FimDoLivro(const LivroEmCurso& livro)
{
    CanalLivros.Legenda = QStringLiteral("Jogo carregado");
    CanalLivros.Avisa();
    if (!livro.faltaram)
        return jogo_.MostraNoTitulo(livro.local.nome + u' ');
    const QString mensagem = QStringLiteral("%1: faltaram %2 arquivo(s) do livro; o primeiro, %3 ")
                                 .arg(livro.local.nome)
                                 .arg(livro.faltaram)
                                 .arg(livro.primeiroMotivo);
    jogo_.MostraNoTitulo(mensagem);
    emit falhou(mensagem.trimmed());
}

// ---- Info page ----------------------------------------------------------------------------

void Biblioteca::AlternaInfo()
{
    if (TopoInfo < 135) {
        emit paraInfo();
        TopoInfo = 1000;
        return;
    }
    if (ItemSelecionado < 0 || ItemSelecionado >= int(ItensCatalogo.size()))
        return;
    jogo_.mundo().FechaJogador(1);
    jogo_.mundo().FechaJogador(2);
    const std::optional<QString> caminho = DepoisDosDoisPontos(ItensCatalogo[size_t(ItemSelecionado)].texto);
    if (!caminho)
        return;
    TopoInfo = 134;
    EnderecoInfo = BaseVorpek(*caminho + QStringLiteral(".htm"));
    emit navegaInfo(EnderecoInfo);
}

// ---- Club ---------------------------------------------------------------------------------

void Biblioteca::BaixaListaClube()
{
    CanalClube.Aborta();
    ListaFotos.clear();
    ListaFotosSel = -1;
    // The club's addresses take the server text as it is.
    BaixaLista(CanalClube, dirProg_, campos_.Server + QStringLiteral("editor/"), ListaClub,
               [this](std::optional<QStringList> linhas) { MostraListaClube(std::move(linhas)); });
}

void Biblioteca::MostraListaClube(std::optional<QStringList> linhas)
{
    if (linhas) {
        ListaFotos = std::move(*linhas);
        CanalClube.Legenda.clear();
    } else {
        FalhaClube(QStringLiteral("Erro no acesso ao site NORV!"));
    }
    CanalClube.Luz = LuzParada;
    CanalClube.Medidor.DefinePosicao(0);
    CanalClube.Avisa();
}

void Biblioteca::BaixaFolhaSelecionada()
{
    const auto mensagem = [this](const QString& texto) {
        CanalClube.Legenda = texto;
        CanalClube.Avisa();
    };
    if (campos_.Login.isEmpty())
        return mensagem(FaltaLoginClube);
    if (campos_.Senha.isEmpty())
        return mensagem(FaltaSenhaClube);
    CanalClube.Aborta();
    if (ListaFotosSel < 0 || ListaFotosSel >= ListaFotos.size())
        return;
    const std::optional<QString> nome = DepoisDosDoisPontos(ListaFotos[ListaFotosSel]);
    if (!nome)
        return;
    // A sheet lands in the program's folder: only a picture's plain name that is not the program's.
    if (!NomeDeFolha(*nome)) {
        CanalClube.Motivo.clear(); // nothing was asked of the server
        return FalhaClube(ArquivoNaoEncontrado);
    }
    BaixaArquivoClub(dirProg_, campos_.Server + QStringLiteral("club/editor/"), *nome,
                     [this, nome = *nome](const QString& estado) { MostraFolha(nome, estado); });
}

void Biblioteca::MostraFolha(const QString& nome, const QString& estado)
{
    if (estado != StatusOk)
        return FalhaClube(ArquivoNaoEncontrado);
    // A JPEG sheet is decoded to 24-bit pixels as the local load does, not dropped.
    jogo_.MudaFolha(Em24Bits(CarregaFigura(dirProg_ + nome)));
    CanalClube.Legenda.clear();
    CanalClube.Avisa();
}

void Biblioteca::FalhaClube(const QString& mensagem)
{
    // A stopped download has no reason: the label says what it always said, and no box shows.
    CanalClube.Legenda = CanalClube.Motivo.isEmpty() ? mensagem : mensagem + u' ' + CanalClube.Motivo;
    CanalClube.Avisa();
    if (!CanalClube.Motivo.isEmpty())
        emit falhou(CanalClube.Legenda);
}
