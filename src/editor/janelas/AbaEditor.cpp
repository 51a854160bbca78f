// The editor page 'Edicao': the book text, tag menu, colour palettes, find, and the
// buttons that save, test and preview the book.
#include "editor/janelas/AbaEditor.h"
#include "arte/Pele.h"
#include "bancada/JogosAoAcaso.h"
#include "bancada/MapaLivro.h"
#include "bancada/janelas/JanelaMapa.h"
#include "bancada/janelas/JanelaRelatorio.h"
#include "controles/Controles.h"
#include "controles/Plugin.h"
#include "controles/Tela.h"
#include "editor/Editor.h"
#include "editor/Versoes.h"
#include "editor/VistaPrevia.h"
#include "editor/janelas/Coloracao.h"
#include "editor/janelas/DialogoEdicao.h"
#include "editor/janelas/JanelaTexto.h"
#include "editor/janelas/JanelaVersoes.h"
#include "editor/janelas/PainelBusca.h"
#include "editor/janelas/RevisaoAoVivo.h"
#include "motor/LeituraLivro.h"
#include "publicacao/EnvioLivro.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <map>
#include <random>

namespace {

// Where the text stands, a line left below it for the book's counts; and the panel beside it
// (the problems, or the page under the caret), over the text's right part.
const QRect LugarDoTexto(140, 25, 640, 383);
// The panel's right edge (542 + 238 = 780) meets the text's (140 + 640 = 780). MostraAoLado
// narrows the text by the panel's width plus 2, to 400 pixels, so the two sit side by side.
const QRect LugarDoPainel(542, 25, 238, 383);

// A workbench window from its plugin, quelar_bancada: Qt Charts, Qt SVG and Graphviz, which
// only these windows use, would cost every start their loading. Without the plugin (a damaged
// installation) the user is told why nothing opens.
template <typename Janela>
Janela* NovaJanela(const char* fabrica, QWidget* pai)
{
    using Faz = QWidget* (*)(QWidget*);
    const QString plugin = QStringLiteral("quelar_bancada");
    // FuncaoDePlugin looks `fabrica` up in the plugin. The pointer found is cast to a factory that
    // takes the parent, and its result is cast to Janela unchecked, so each factory name passed
    // here must make a window of that type.
    if (const auto faz = reinterpret_cast<Faz>(FuncaoDePlugin(plugin, fabrica)))
        return static_cast<Janela*>(faz(pai));
    QMessageBox::critical(pai, QStringLiteral("Quelar"),
                          QStringLiteral("Não encontrei %1.so, que abre esta janela: reinstale o Quelar.").arg(plugin));
    // Null is returned after the message, and each caller returns at once when it gets it.
    return nullptr;
}

} // namespace

// QPlainTextEdit only accepts a document whose layout is a QPlainTextDocumentLayout, so a document
// made here can be shown in CaixaTexto and in the own window's box.
std::unique_ptr<QTextDocument> AbaEditor::NovoDocumento()
{
    auto documento = std::make_unique<QTextDocument>();
    documento->setDocumentLayout(new QPlainTextDocumentLayout(documento.get()));
    return documento;
}

AbaEditor::AbaEditor(QWidget* pai, QTextDocument* documento, const QImage& btUp, const QImage& btDw, const QColor& corAba)
    : QWidget(pai)
{
    Texto = new CaixaTexto(this);
    Texto->setDocument(documento); // before the font, which becomes the document's
    (new Coloracao(this))->setDocument(documento);
    // Only provisional: MontaRevisao moves it to LugarDoTexto, 383 pixels high, leaving the line
    // below it for Contagem.
    Texto->setGeometry(140, 25, 640, 400);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSize(10);
    Texto->setFont(courier);
    Texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    Texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The label's text is the book's folder, which PastaDoLivro reads back. MontaBancada redoes
    // its place, font and width.
    RotuloPasta = NovoRotulo(this, QStringLiteral("Diretório do jogo"), QRect(275, 8, 500, 14), QStringLiteral("Arial"), 11, true,
                             QColor(0, 0, 128));
    Espectro = new QLabel(this);
    Espectro->setGeometry(5, 5, 49, 39);
    Espectro->setPixmap(QPixmap::fromImage(PaletaEspectro()));
    Amostras = new QLabel(this);
    Amostras->setGeometry(55, 5, 49, 39);
    Amostras->setPixmap(QPixmap::fromImage(PaletaAmostras()));
    // Presses on either palette reach eventFilter, which hands them to PegaCor.
    for (QLabel* paleta : {Espectro, Amostras}) {
        paleta->setCursor(Qt::CrossCursor);
        paleta->installEventFilter(this);
    }
    AmostraCor = new QLabel(this);
    AmostraCor->setGeometry(107, 25, 20, 20);
    AmostraCor->setFrameShape(QFrame::Box);
    AmostraCor->setAutoFillBackground(true);

    CampoTag = new QLineEdit(this);
    CampoTag->setGeometry(5, 47, 130, 21);
    btPesq = new BotaoQuadros(this, QPoint(65, 72), BotaoTresQuadros(Icone::Pesquisar), QStringLiteral("Procurar"));
    btIns = new BotaoQuadros(this, QPoint(100, 72), BotaoTresQuadros(Icone::Inserir), QStringLiteral("Inserir"));
    btSave = new BotaoQuadros(this, QPoint(65, 400), BotaoTresQuadros(Icone::Gravar), QStringLiteral("Gravar"));
    btVer = new BotaoQuadros(this, QPoint(100, 400), BotaoTresQuadros(Icone::Ver), QStringLiteral("Ver a página"));

    BotaoVariaveis = new QPushButton(this);
    BotaoVariaveis->setGeometry(5, 75, 16, 6);
    BotaoVariaveis->setToolTip(QStringLiteral("Variáveis e valores"));

    MenuModelos = new QListWidget(this);
    MenuModelos->setGeometry(10, 105, 121, 238);
    MenuModelos->setFrameShape(QFrame::NoFrame);
    QFont menu(QStringLiteral("MS Sans Serif"));
    menu.setPointSize(8);
    menu.setBold(true);
    MenuModelos->setFont(menu);
    QPalette pal = MenuModelos->palette();
    pal.setColor(QPalette::Base, corAba);
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    MenuModelos->setPalette(pal);
    for (const EntradaMenuTag& e : MenuTags())
        MenuModelos->addItem(e.entrada);

    TesJog = new BotaoImagem(this, QPoint(145, 9), btUp, btDw, QStringLiteral("Testar o jogo"));
    LigaLegenda(NovoRotulo(this, QStringLiteral("Testar o jogo"), QRect(174, 8, 95, 14), QStringLiteral("Arial"), 11, true,
                           QColor(0, 0, 128)),
                TesJog);

    // The menu's rows were added in MenuTags order, so a row is also an index into MenuTags for
    // EscolheModelo.
    connect(MenuModelos, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { EscolheModelo(MenuModelos->row(item)); });
    connect(btIns, &BotaoQuadros::pressionado, this, &AbaEditor::Insere);
    connect(btSave, &BotaoQuadros::pressionado, this, &AbaEditor::salvar);
    connect(btVer, &BotaoQuadros::pressionado, this, &AbaEditor::verPressionado);
    connect(btVer, &BotaoQuadros::solto, this, &AbaEditor::verSolto);
    connect(TesJog, &BotaoImagem::pressionado, this, &AbaEditor::testar);
    connect(BotaoVariaveis, &QPushButton::clicked, this, &AbaEditor::alternaVariaveis);
    // The order matters. MontaGravacao makes EstadoGravacao, which MontaBancada then sizes.
    // MontaBancada makes livro_ and the problems panel: MontaPublicacao inserts into that panel's
    // column, and MontaPaginas lists pages from livro_ at once.
    MontaGravacao();
    MontaBancada();
    MontaRevisao();
    MontaPublicacao();
    MontaPaginas();
    MontaBusca();
}

void AbaEditor::MontaPaginas()
{
    // Room below the tag menu for the list of pages and the own window's button. The menu is as
    // wide as its longest entry and its scroll bar need, reaching left towards the page's edge so
    // that it ends before the text does.
    const int largura = std::max(121, MenuModelos->sizeHintForColumn(0) + 2 * MenuModelos->frameWidth() +
                                          style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, MenuModelos));
    // The left edge is max(2, min(10, 139 − largura)). With largura 121 it is 10, and the menu
    // ends at 131. With largura 135 it is 4, ending at 139, just before the text at 140. Past 137
    // the edge stays at 2.
    MenuModelos->setGeometry(std::max(2, std::min(10, LugarDoTexto.left() - 1 - largura)), 105, largura, 190);
    Paginas = new QComboBox(this);
    Paginas->setGeometry(8, 299, 126, 20);
    Paginas->setPlaceholderText(QStringLiteral("Páginas"));
    Paginas->setToolTip(QStringLiteral("Vai à marca de uma página (Ctrl+G pede o número)"));
    btJanelaPropria = new BotaoPele(QStringLiteral("Janela própria"), this, QRect(8, 323, 126, 20));
    btJanelaPropria->setToolTip(QStringLiteral("Abre o texto numa janela que cresce e maximiza (F11)"));
    auto* propria = new QShortcut(QKeySequence(Qt::Key_F11), this);
    propria->setContext(Qt::WidgetWithChildrenShortcut);
    // CaixaTexto gets a page's line through this, or -1 when the page has no marker after the
    // headers.
    Texto->linhaDaPagina = [this](int pagina) { return LinhaDaPagina(pagina); };
    paginas_ = new QTimer(this);
    paginas_->setSingleShot(true);
    connect(paginas_, &QTimer::timeout, this, &AbaEditor::ListaPaginas);
    // Each change restarts the single-shot timer, so the list is rebuilt once, after typing pauses
    // for esperaEdicao.
    connect(Texto->document(), &QTextDocument::contentsChanged, this, [this] { paginas_->start(esperaEdicao); });
    connect(Paginas, &QComboBox::activated, this, [this](int i) {
        Texto->VaiParaPagina(Paginas->itemData(i).toInt());
        // Back to no selection, so the placeholder "Páginas" shows again after each jump.
        Paginas->setCurrentIndex(-1);
        Texto->setFocus();
    });
    connect(Texto, &CaixaTexto::tamanhoMudou, this, &AbaEditor::tamanhoFonteMudou);
    connect(btJanelaPropria, &QPushButton::clicked, this, &AbaEditor::AbreJanelaPropria);
    connect(propria, &QShortcut::activated, this, &AbaEditor::AbreJanelaPropria);
    // First fill, for the text the document already holds.
    ListaPaginas();
}

int AbaEditor::LinhaDaPagina(int pagina) const
{
    // The search starts after the opening and header lines, the same start ListaPaginas scans
    // from, so the combo's pages and this lookup agree.
    const TextoLivro::Busca b = livro_->AchaPagina(pagina, FimDosCabecalhos(*livro_, FimDasAberturas(*livro_)));
    return b.achou ? b.linha : -1;
}

void AbaEditor::ListaPaginas()
{
    // Each page once, where the presenter's search finds it: its first marker before the end.
    std::map<int, int> linhas;
    // Classes below MarcadorFim are page numbers of markers. MarcadorFim ends the scan, and the
    // other classes are passed over.
    const int n = livro_->NumLinhas();
    for (int i = FimDosCabecalhos(*livro_, FimDasAberturas(*livro_)); i < n; ++i) {
        const int classe = livro_->ClasseLinha(i);
        if (classe == TextoLivro::MarcadorFim)
            break;
        if (classe < TextoLivro::MarcadorFim)
            linhas.try_emplace(classe, i);
    }
    Paginas->clear();
    for (const auto& [pagina, linha] : linhas)
        Paginas->addItem(QStringLiteral("%1").arg(pagina, 3, 10, QLatin1Char('0')), pagina);
    Paginas->setCurrentIndex(-1);
}

void AbaEditor::AbreJanelaPropria()
{
    // The window is made once and then kept. Later calls only carry the caret over and bring it
    // forward.
    if (!JanelaPropria) {
        JanelaPropria = new JanelaTexto(Texto->document(), Texto, this);
        // Either box sizes the font of both: they show one document.
        connect(JanelaPropria->Texto, &CaixaTexto::tamanhoMudou, this, [this](int pontos) {
            Texto->PoeTamanhoFonte(pontos);
            emit tamanhoFonteMudou(pontos);
        });
        // The window's box takes this box's size changes. The reverse runs through the lambda
        // above, which also re-emits tamanhoFonteMudou for the page's listeners.
        connect(Texto, &CaixaTexto::tamanhoMudou, JanelaPropria->Texto, &CaixaTexto::PoeTamanhoFonte);
        connect(JanelaPropria, &JanelaTexto::fechada, this, &AbaEditor::FechaJanelaPropria);
        // The marks, the messages and the spelling's menu follow the text there too.
        Revisao->Acompanha(JanelaPropria->Texto);
        // Marks are copied now, so the new window's margin shows the last revision at once, not
        // only after the next pause.
        MarcaAMargem();
        // Saving works from there as from the page.
        connect(new QShortcut(QKeySequence::Save, JanelaPropria), &QShortcut::activated, this, &AbaEditor::salvar);
    }
    // The window opens where the page's caret is, centred.
    JanelaPropria->Texto->setTextCursor(Texto->textCursor());
    JanelaPropria->show();
    JanelaPropria->raise();
    JanelaPropria->activateWindow();
    JanelaPropria->Texto->centerCursor();
    JanelaPropria->Texto->setFocus();
}

void AbaEditor::FechaJanelaPropria()
{
    // Closing hands the window's caret back, so the page continues where the author was.
    Texto->setTextCursor(JanelaPropria->Texto->textCursor());
    Texto->centerCursor();
    Texto->setFocus();
}

void AbaEditor::MontaBusca()
{
    Procura = new PainelBusca(Texto, this);
    Procura->Atalhos(this);
    btRenumerar = new BotaoPele(QStringLiteral("Renum."), this, QRect(8, 402, 54, 20));
    btRenumerar->setToolTip(QStringLiteral("Renumerar página…: muda o número de uma página e tudo o que leva a ela"));
    connect(btPesq, &BotaoQuadros::pressionado, this, [this] { Procura->Abre(false); });
    // Renumbering is the search panel's work. The button only opens it.
    connect(btRenumerar, &QPushButton::clicked, Procura, &PainelBusca::Renumera);
}

void AbaEditor::MontaGravacao()
{
    // Each as wide as its words, side by side, left of the text.
    const QString gravarComo = QStringLiteral("Gravar como…"), versoes = QStringLiteral("Versões…");
    // LarguraPara gives the caption's width, with the second number as the least. At both minimums
    // the buttons take x 8–82 and 84–134, a 2-pixel gap between them.
    const int larguraGravar = BotaoPele::LarguraPara(gravarComo, 74), larguraVersoes = BotaoPele::LarguraPara(versoes, 50);
    btGravarComo = new BotaoPele(gravarComo, this, QRect(8, 347, larguraGravar, 20));
    btVersoes = new BotaoPele(versoes, this, QRect(8 + larguraGravar + 2, 347, larguraVersoes, 20));
    btVersoes->setToolTip(QStringLiteral("As versões que cada gravação substituiu: compare com o texto de hoje e restaure"));
    connect(btVersoes, &QPushButton::clicked, this, &AbaEditor::AbreVersoes);
    btGravarComo->setToolTip(QStringLiteral("Grava o livro noutra pasta ou com outro nome (Ctrl+Shift+S)"));
    btSave->setToolTip(QStringLiteral("Grava o livro no seu arquivo (Ctrl+S)"));
    // Width 232 is provisional: MontaBancada sets its font and stretches it up to the workbench
    // buttons.
    EstadoGravacao = NovoRotulo(this, QString(), QRect(275, 12, 232, 13), QStringLiteral("Arial"), 11, true, QColor(0, 0, 128));
    connect(btGravarComo, &QPushButton::clicked, this, &AbaEditor::salvarComo);
    auto* grava = new QShortcut(QKeySequence::Save, this);
    // It fires only while focus is inside this page. The own window, a separate top-level, gets
    // its own Ctrl+S in AbreJanelaPropria.
    grava->setContext(Qt::WidgetWithChildrenShortcut);
    connect(grava, &QShortcut::activated, this, &AbaEditor::salvar);
    auto* gravaComo = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
    gravaComo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(gravaComo, &QShortcut::activated, this, &AbaEditor::salvarComo);
}

void AbaEditor::AbreVersoes()
{
    // Made once, and its restore signal is connected only then, so repeated openings do not
    // restore twice.
    if (!JanelaDeVersoes) {
        JanelaDeVersoes = new JanelaVersoes(Texto->document(), this);
        connect(JanelaDeVersoes, &JanelaVersoes::restaurar, this, [this](const QByteArray& bytes) {
            RestauraVersao(*Texto->document(), bytes);
            Texto->setFocus();
        });
    }
    const QString arquivo = arquivoDoLivro ? arquivoDoLivro() : QString();
    // A book with no file yet, or no store of versions, shows an empty listing instead of reading
    // any folder.
    JanelaDeVersoes->Mostra(arquivo, versoes && !arquivo.isEmpty() ? versoes->Lista(arquivo) : ListaDeVersoes());
    // Fitted to the screen only when it was hidden, so a window the user moved stays where it is.
    if (!JanelaDeVersoes->isVisible())
        CabeNaTela(JanelaDeVersoes, this);
    JanelaDeVersoes->show();
    JanelaDeVersoes->raise();
    JanelaDeVersoes->activateWindow();
}

void AbaEditor::MostraEstado(const QString& arquivo, bool alterado)
{
    const QString nome = arquivo.isEmpty() ? QStringLiteral("livro novo, sem arquivo") : QFileInfo(arquivo).fileName();
    // An altered "ilha.txt" reads "● ilha.txt: não gravado" in red. A saved one shows just its
    // name in dark blue.
    EstadoGravacao->setText(alterado ? QStringLiteral("● %1: não gravado").arg(nome) : nome);
    EstadoGravacao->setToolTip(arquivo.isEmpty() ? QStringLiteral("Grave-o com \"Gravar como…\" para lhe dar um nome") : arquivo);
    QPalette cores = EstadoGravacao->palette();
    cores.setColor(QPalette::WindowText, alterado ? QColor(176, 0, 0) : QColor(0, 0, 128));
    EstadoGravacao->setPalette(cores);
}

void AbaEditor::MontaPublicacao()
{
    btPublicar = new BotaoPele(QStringLiteral("Publicar…"), this, QRect(8, 371, 62, 20));
    btPublicar->setToolTip(QStringLiteral("Publica o livro no servidor da página principal, com o login do club: "
                                          "pergunta o título, a descrição, o grupo e a capa"));
    btRetirar = new BotaoPele(QStringLiteral("Retirar"), this, QRect(72, 371, 62, 20));
    btRetirar->setToolTip(QStringLiteral("Retira do servidor o livro que você publicou"));
    MedidorEnvio = BarraMedidor::Progresso(this, QPoint(10, 394), 121);
    MedidorEnvio->MostraProgresso(0);

    // The link goes in the list's panel, above the list, with its copy button.
    LinkPublicado = new QLineEdit(PainelProblemas);
    // The link sits in the problems panel's column, between the summary at index 0 and the list.
    // That column exists only after MontaBancada.
    LinkPublicado->setReadOnly(true);
    LinkPublicado->setFont(Problemas->font());
    btCopiarLink = new BotaoPele(QStringLiteral("Copiar o link"), PainelProblemas, QRect(0, 0, 90, 20));
    auto* coluna = static_cast<QVBoxLayout*>(PainelProblemas->layout());
    coluna->insertWidget(1, LinkPublicado);
    coluna->insertWidget(2, btCopiarLink);
    LinkPublicado->hide();
    btCopiarLink->hide();
    ResumoProblemas->setWordWrap(true);

    connect(btPublicar, &QPushButton::clicked, this, [this] { RodaProtegido(protege, [this] { Publica(); }); });
    connect(btRetirar, &QPushButton::clicked, this, [this] { RodaProtegido(protege, [this] { Retira(); }); });
    connect(btCopiarLink, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(LinkPublicado->text()); });
}

void AbaEditor::Publica()
{
    // A book never saved gets the reason in the panel. When arquivoDoLivro is unset, this check is
    // skipped and the next line returns without a word.
    if (arquivoDoLivro && arquivoDoLivro().isEmpty()) {
        ResumoProblemas->setText(QStringLiteral("Grave o livro com um nome (Gravar como…) antes de publicá-lo."));
        MostraPainel(true);
        return;
    }
    if (!envio || !arquivoDoLivro)
        return;
    const QString arquivo = arquivoDoLivro();
    DadosPublicacao dados = DadosLembrados(arquivo);
    QString feito = QStringLiteral("Publicado: o link do leitor");
    // Without the question hook, the remembered data go as they are. A cancelled question (no
    // answer) stops before anything is sent.
    if (perguntaPublicacao) {
        const std::optional<DadosPublicacao> resposta = perguntaPublicacao(dados, FigurasDoLivro(arquivo));
        if (!resposta)
            return;
        dados = *resposta;
        // A failure to remember the answers does not stop the publishing. It is appended to the
        // success text shown afterwards.
        if (const QString erro = LembraDados(arquivo, dados); !erro.isEmpty())
            feito += QStringLiteral(". ") + erro;
    }
    Envia([this, arquivo, dados](FimEnvio fim) { envio->Publica(*livro_, arquivo, dados, std::move(fim)); }, feito);
}

QStringList AbaEditor::FigurasDoLivro(const QString& arquivo) const
{
    QStringList figuras;
    // Only figures the checker names that exist in the book's file folder count, each once. The
    // folder comes from the file's path, not the label, and the list is sorted.
    for (const ArquivoNomeado& a : VerificaLivro(*livro_, QFileInfo(arquivo).absolutePath() + u'/').arquivos)
        if (a.tipo == ArquivoNomeado::Tipo::Figura && a.existe && !figuras.contains(a.nome))
            figuras << a.nome;
    figuras.sort();
    return figuras;
}

void AbaEditor::Retira()
{
    Envia([this](FimEnvio fim) { envio->Retira(arquivoDoLivro(), std::move(fim)); },
          QStringLiteral("Livro retirado do servidor."));
}

void AbaEditor::Envia(const std::function<void(FimEnvio)>& inicia, const QString& feito)
{
    if (!envio || !arquivoDoLivro)
        return;
    // The end never comes inside the start, so the buttons are held once the request went.
    inicia([this, feito](const ResultadoEnvio& r) { TerminaEnvio(r, feito); });
    btPublicar->setEnabled(false);
    btRetirar->setEnabled(false);
    MedidorEnvio->MostraProgresso(0);
    // The connection is kept so TerminaEnvio drops exactly this one. Each send makes another. The
    // gauge's numbers scale down: 314,572,800 bytes show as 307,200.
    progressoEnvio_ = connect(envio, &EnvioLivro::progresso, this, [this](qint64 feitos, qint64 total) {
        // In KiB, so a package of many megabytes stays within the gauge's numbers.
        MedidorEnvio->MostraProgresso(int(feitos / 1024), int(total / 1024));
    });
}

void AbaEditor::TerminaEnvio(const ResultadoEnvio& r, const QString& feito)
{
    // Runs through the callback from Envia. It undoes what Envia held: progress link, gauge,
    // disabled buttons.
    disconnect(progressoEnvio_);
    MedidorEnvio->MostraProgresso(0);
    btPublicar->setEnabled(true);
    btRetirar->setEnabled(true);
    MostraEnvio(r, feito);
    if (r.Ok())
        emit publicacaoMudou();
    else
        emit envioFalhou(r.mensagem);
}

void AbaEditor::MostraEnvio(const ResultadoEnvio& r, const QString& feito)
{
    // The checker's problems, then the lines of the server's reasons after their first: those
    // that name a line of the book ("ilha.txt:12: ..." or "12: ...") take the caret there.
    Verificacao v;
    v.problemas = r.problemas;
    MostraProblemas(v);
    if (!r.Ok()) {
        static const QRegularExpression linhaDoLivro(QStringLiteral("^(?:[^:\\n]*\\.txt:)?(\\d+):"));
        // The first line of the message is skipped here because it becomes the summary below.
        for (const QString& texto : r.mensagem.split(u'\n').mid(1)) {
            auto* item = new QListWidgetItem(texto, Problemas);
            const QRegularExpressionMatch m = linhaDoLivro.match(texto);
            item->setData(Qt::UserRole, m.hasMatch() ? m.captured(1).toInt() - 1 : -1);
        }
    }
    ResumoProblemas->setText(r.Ok() ? feito : r.mensagem.section(u'\n', 0, 0));
    // While set, SegueTexto leaves this report alone. Typing or Verifica clears it.
    relatoDeEnvio_ = true;
    LinkPublicado->setText(r.link);
    LinkPublicado->setVisible(!r.link.isEmpty());
    btCopiarLink->setVisible(!r.link.isEmpty());
    MostraPainel(true);
}

void AbaEditor::MontaBancada()
{
    // The folder label leaves room for the workbench's buttons at the top right, and the file's
    // state below it.
    QFont pequena(QStringLiteral("Arial"));
    pequena.setPixelSize(11);
    QFont negrita = pequena;
    negrita.setBold(true);
    // Width 0 is provisional. It is fixed below, once the buttons' row has taken its room.
    RotuloPasta->setGeometry(275, 0, 0, 13);
    RotuloPasta->setFont(negrita);
    EstadoGravacao->setFont(negrita);
    // Drawn in the window's style, as its other buttons are.
    btVerificar = new BotaoPele(QStringLiteral("Verificar"), this, {});
    Vezes = new CaixaNumero(this, {});
    Vezes->setRange(1, 100000);
    Vezes->setValue(1000);
    Vezes->setToolTip(QStringLiteral("Quantos jogos ao acaso"));
    btJogar = new BotaoPele(QString(), this, {});
    const auto legenda = [](int vezes) { return QStringLiteral("Jogar %1 vezes").arg(vezes); };
    auto legendaJogar = [this, legenda] { btJogar->setText(legenda(Vezes->value())); };
    legendaJogar();
    btMapa = new BotaoPele(QStringLiteral("Mapa"), this, {});
    // The row from the page's right edge leftwards, each button as wide as its longest caption
    // needs (the design's width at the least); the book's folder and file take what is left.
    int direita = 778;
    // From 778 leftwards. With each control at its least, Mapa takes 734–778, Jogar 640–732, Vezes
    // 484–546 and Verificar 418–480, leaving direita at 415. The labels at x 275 then get 140
    // pixels.
    const auto poe = [&direita](QWidget* w, int largura, int espaco) {
        w->setGeometry(direita - largura, 3, largura, 20);
        direita -= largura + espaco;
    };
    poe(btMapa, BotaoPele::LarguraPara(btMapa->text(), 44), 2);
    // Sized for the caption of the largest count, 100000, so the button never needs to grow as
    // Vezes changes.
    poe(btJogar, BotaoPele::LarguraPara(legenda(Vezes->maximum()), 92), 2);
    poe(Vezes, 62, 4);
    poe(btVerificar, BotaoPele::LarguraPara(btVerificar->text(), 62), 3);
    for (QLabel* rotulo : {RotuloPasta, EstadoGravacao})
        rotulo->setFixedWidth(direita - rotulo->x());

    PainelProblemas = new QWidget(this);
    PainelProblemas->setGeometry(LugarDoPainel);
    ResumoProblemas = new QLabel(PainelProblemas);
    ResumoProblemas->setFont(pequena);
    Problemas = new QListWidget(PainelProblemas);
    Problemas->setWordWrap(true);
    Problemas->setFont(pequena);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), PainelProblemas);
    fechar->setFont(pequena);
    auto* coluna = new QVBoxLayout(PainelProblemas);
    coluna->setContentsMargins(2, 0, 0, 0);
    coluna->addWidget(ResumoProblemas);
    coluna->addWidget(Problemas, 1);
    coluna->addWidget(fechar);
    PainelProblemas->hide();

    // The checker's view of the book wraps the very document the box edits, so checks, counts and
    // previews read the text as typed.
    livro_ = std::make_unique<TextoLivro>(Texto->document());

    connect(btVerificar, &QPushButton::clicked, this, &AbaEditor::Verifica);
    connect(btJogar, &QPushButton::clicked, this, &AbaEditor::JogaVezes);
    connect(btMapa, &QPushButton::clicked, this, &AbaEditor::AbreMapa);
    connect(Vezes, &QSpinBox::valueChanged, this, legendaJogar);
    connect(fechar, &QPushButton::clicked, this, [this] { MostraPainel(false); });
    // Items carry a 0-based line. Items with -1 lead nowhere, because VaiParaLinha finds no block.
    connect(Problemas, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { VaiParaLinha(item->data(Qt::UserRole).toInt()); });
}

QString AbaEditor::PastaDoLivro() const
{
    QString pasta = RotuloPasta->text();
    // A folder is given a trailing separator, so callers can append a file name: "livros/ilha"
    // becomes "livros/ilha" plus the native separator. An empty label gives just the separator.
    if (!pasta.endsWith(u'/') && !pasta.endsWith(QDir::separator()))
        pasta += QDir::separator();
    return pasta;
}

void AbaEditor::MostraPainel(bool visivel)
{
    MostraAoLado(visivel ? PainelProblemas : nullptr);
}

void AbaEditor::MostraAoLado(QWidget* painel)
{
    // At most one panel shows. Null hides both and gives the text its full width.
    for (QWidget* p : {PainelProblemas, PainelPagina})
        p->setVisible(p == painel);
    // Blocked so that setting the check does not fire toggled, which would call MostraPaginaAoLado
    // and come back here.
    const QSignalBlocker calado(btPagina);
    btPagina->setChecked(painel == PainelPagina);
    // With a panel, the text loses 240 pixels and ends at 540, before the panel at 542.
    Texto->setGeometry(painel ? LugarDoTexto.adjusted(0, 0, -LugarDoPainel.width() - 2, 0) : LugarDoTexto);
}

void AbaEditor::Verifica()
{
    // A fresh check replaces any upload report and hides its link.
    relatoDeEnvio_ = false;
    LinkPublicado->hide();
    btCopiarLink->hide();
    MostraProblemas(VerificaLivro(*livro_, PastaDoLivro()));
    MostraPainel(true);
}

void AbaEditor::MostraProblemas(const Verificacao& v)
{
    Problemas->clear();
    int erros = 0;
    for (const Problema& p : v.problemas) {
        // Each error adds 1 and each warning 0, so warnings are the rest: 5 problems with 2 errors
        // give "2 erro(s), 3 aviso(s)".
        erros += p.erro;
        // Shown 1-based as "12: erro: …", while the item keeps the 0-based line for the jump.
        auto* item = new QListWidgetItem(QStringLiteral("%1: %2: %3")
                                             .arg(p.linha + 1)
                                             .arg(p.erro ? QStringLiteral("erro") : QStringLiteral("aviso"), p.mensagem),
                                         Problemas);
        item->setData(Qt::UserRole, p.linha);
        item->setForeground(p.erro ? QColor(0xb0, 0, 0) : QColor(0x90, 0x58, 0));
    }
    const int avisos = int(v.problemas.size()) - erros;
    ResumoProblemas->setText(v.problemas.isEmpty()
                                 ? QStringLiteral("Nenhum problema encontrado.")
                                 : QStringLiteral("%1 erro(s), %2 aviso(s): clique para ir à linha").arg(erros).arg(avisos));
}

void AbaEditor::JogaVezes()
{
    // The games read a copy of the text: the progress window lets events through.
    const std::unique_ptr<QTextDocument> copia(Texto->document()->clone());
    TextoLivro texto(copia.get());
    QProgressDialog progresso(QStringLiteral("Jogando..."), QStringLiteral("Parar"), 0, Vezes->value(), this);
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(500);
    // Each run has a fresh seed. The callback updates the dialog every 50 games (50, 100, … for
    // 1000), and returning false, after Parar, stops the games.
    const RelatorioJogos r = JogaAoAcaso(texto, PastaDoLivro(), Vezes->value(), std::random_device{}(), [&](int feitos) {
        if (feitos % 50 == 0)
            progresso.setValue(feitos);
        return !progresso.wasCanceled();
    });
    progresso.reset();
    // Made once from the plugin. Null means the plugin is missing, and the user was already told.
    if (!Relatorio)
        Relatorio = NovaJanela<JanelaRelatorio>("quelar_novo_relatorio", this);
    if (!Relatorio)
        return;
    if (!Relatorio->isVisible())
        CabeNaTela(Relatorio, this);
    Relatorio->Mostra(r);
    Relatorio->show();
    Relatorio->raise();
}

void AbaEditor::AbreMapa()
{
    if (!Mapa) {
        Mapa = NovaJanela<JanelaMapa>("quelar_novo_mapa", this);
        if (!Mapa)
            return;
        // A click checks the current text again rather than the map's snapshot, so the marker's
        // line matches what is typed now.
        Mapa->paginaClicada = [this](int pagina) {
            // The marker the presenter finds for that page, from where page searches begin.
            const Verificacao v = VerificaLivro(*livro_, PastaDoLivro());
            const auto p = v.paginas.find(pagina);
            if (p != v.paginas.end())
                VaiParaLinha(p->second.linha);
        };
    }
    Mapa->Mostra(MontaMapa(VerificaLivro(*livro_, PastaDoLivro())));
    if (!Mapa->isVisible())
        CabeNaTela(Mapa, this);
    Mapa->show();
    Mapa->raise();
}

void AbaEditor::MontaRevisao()
{
    // The box now ends at 408, leaving 409–424 for Contagem and the small buttons.
    Texto->setGeometry(LugarDoTexto);
    QFont pequena(QStringLiteral("Arial"));
    pequena.setPixelSize(11);
    Contagem = new QLabel(this);
    Contagem->setGeometry(142, 409, 400, 15);
    Contagem->setFont(pequena);
    btEstatisticas = new BotaoPele(QStringLiteral("Estatísticas"), this, QRect(702, 408, 78, 17));
    btEdicao = new BotaoPele(QStringLiteral("Edição…"), this, QRect(546, 408, 66, 17));
    btEdicao->setToolTip(QStringLiteral("O livro em PDF, para imprimir, ou em EPUB, com as páginas numeradas como seções"));
    connect(btEdicao, &QPushButton::clicked, this, &AbaEditor::AbreEdicao);
    btEstatisticas->setToolTip(QStringLiteral("As palavras, escolhas, finais, lutas, testes e figuras de cada página"));
    // Revisao reads the folder and the file name only through these callbacks, so a changed label
    // or a save-as is picked up at its next check.
    Revisao = new RevisaoAoVivo(
        Texto, [this] { return PastaDoLivro(); }, [this] { return arquivoDoLivro ? arquivoDoLivro() : QString(); });
    // Typing restarts the wait; the marks, the list, the map and the counts follow once the
    // author pauses.
    connect(Revisao, &RevisaoAoVivo::revisado, this, [this] {
        SegueTexto();
        MostraContagem();
        MarcaAMargem();
    });
    connect(Texto, &QPlainTextEdit::cursorPositionChanged, this, &AbaEditor::MostraContagem);
    // Once the text changes, an upload report no longer describes it, so the live check may
    // replace it again.
    connect(Texto, &QPlainTextEdit::textChanged, this, [this] { relatoDeEnvio_ = false; });
    connect(btEstatisticas, &QPushButton::clicked, this, &AbaEditor::MostraEstatisticas);
    // Every dialog opens through this hook, modal by default, so the way dialogs open can be
    // replaced.
    abreDialogo = [](QDialog& janela) { janela.exec(); };
    MostraContagem();
    MontaPaginaAoLado();
}

void AbaEditor::MontaPaginaAoLado()
{
    btPagina = new BotaoPele(QStringLiteral("Página ao lado"), this, {});
    // Right-aligned where the design puts it, as wide as its caption needs.
    const int largura = BotaoPele::LarguraPara(btPagina->text(), 86);
    // Its right edge stays at 700, two pixels left of Estatísticas at 702. Contagem ends 4 pixels
    // before it.
    btPagina->setGeometry(700 - largura, 408, largura, 17);
    Contagem->setFixedWidth(btPagina->x() - 4 - Contagem->x());
    btPagina->setToolTip(QStringLiteral("Mostra ao lado do texto a página onde está o cursor, como o jogo a desenha"));
    btPagina->setCheckable(true);
    QFont pequena(QStringLiteral("Arial"));
    pequena.setPixelSize(11);
    PainelPagina = new QWidget(this);
    PainelPagina->setGeometry(LugarDoPainel);
    TituloPagina = new QLabel(PainelPagina);
    TituloPagina->setFont(pequena);
    TituloPagina->setWordWrap(true);
    TelaPagina = new QLabel(PainelPagina);
    // 640 × 0.37 ≈ 236 and 425 × 0.37 ≈ 157. The image is scaled into that size.
    TelaPagina->setFixedSize(236, 157); // the screen at 37%, its proportions kept
    TelaPagina->setScaledContents(true);
    EscolhasPagina = new QListWidget(PainelPagina);
    EscolhasPagina->setFont(pequena);
    auto* coluna = new QVBoxLayout(PainelPagina);
    coluna->setContentsMargins(2, 0, 0, 0);
    coluna->addWidget(TituloPagina);
    coluna->addWidget(TelaPagina);
    coluna->addWidget(EscolhasPagina, 1);
    PainelPagina->hide();

    paginaAoLado_ = new QTimer(this);
    paginaAoLado_->setSingleShot(true);
    // Each page drawing runs a whole engine from the book's start. Moves and edits therefore only
    // restart this 200 ms wait, and only while the panel shows.
    paginaAoLado_->setInterval(200);
    connect(paginaAoLado_, &QTimer::timeout, this, &AbaEditor::DesenhaPaginaAoLado);
    const auto segue = [this] {
        if (PainelPagina->isVisible())
            paginaAoLado_->start();
    };
    connect(Texto, &QPlainTextEdit::cursorPositionChanged, this, segue);
    connect(Texto->document(), &QTextDocument::contentsChanged, this, segue);
    connect(btPagina, &QPushButton::toggled, this, &AbaEditor::MostraPaginaAoLado);
    connect(EscolhasPagina, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The item's data is the page a choice leads to. Its first marker gives the line, and a
        // page with no marker (-1) is ignored.
        if (const int linha = LinhaDaPagina(item->data(Qt::UserRole).toInt()); linha >= 0)
            VaiParaLinha(linha);
    });
}

void AbaEditor::MostraPaginaAoLado(bool visivel)
{
    // Hiding restores the text's full width. Showing draws at once rather than waiting for a caret
    // move.
    MostraAoLado(visivel ? PainelPagina : nullptr);
    if (visivel)
        DesenhaPaginaAoLado();
}

void AbaEditor::DesenhaPaginaAoLado()
{
    // The drawing uses the same TextoLivro and folder as the checks, with the caret's block as the
    // line.
    const PaginaDesenhada d = DesenhaPaginaDaLinha(*livro_, PastaDoLivro(), LinhaDoCursor());
    EscolhasPagina->clear();
    // Past the book's end, the old screen is cleared so it does not seem current.
    if (d.pagina < 0) {
        TituloPagina->setText(QStringLiteral("Depois do fim do livro: nada a mostrar."));
        TelaPagina->clear();
        return;
    }
    TituloPagina->setText(
        d.erro.isEmpty()
            ? QStringLiteral("Página %1").arg(d.pagina, 3, 10, QLatin1Char('0'))
            : QStringLiteral("Página %1: o jogo para com o erro \"%2\"").arg(d.pagina, 3, 10, QLatin1Char('0')).arg(d.erro));
    TelaPagina->setPixmap(QPixmap::fromImage(d.tela));
    for (const PaginaDesenhada::Saida& s : d.escolhas) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 → %2").arg(s.legenda).arg(s.destino, 3, 10, QLatin1Char('0')),
                                         EscolhasPagina);
        item->setData(Qt::UserRole, s.destino);
    }
}

void AbaEditor::MarcaAMargem()
{
    QHash<int, CaixaTexto::MarcaMargem> marcas;
    for (const Problema& p : Revisao->UltimaVerificacao().problemas) {
        CaixaTexto::MarcaMargem& m = marcas[p.linha];
        m.erro = m.erro || p.erro;
        m.dica += (m.dica.isEmpty() ? QString() : QStringLiteral("\n")) +
                  (p.erro ? QStringLiteral("erro: ") : QStringLiteral("aviso: ")) + p.mensagem;
    }
    // Copied to the own window first, because the move below empties the hash.
    if (JanelaPropria)
        JanelaPropria->Texto->PoeMarcasDaMargem(marcas);
    Texto->PoeMarcasDaMargem(std::move(marcas));
}

void AbaEditor::MostraContagem()
{
    const QString aviso = Revisao->AvisoDoDicionario();
    // A dictionary warning, when there is one, follows the counts after a " · ".
    Contagem->setText(Revisao->Resumo(LinhaDoCursor()) + (aviso.isEmpty() ? QString() : QStringLiteral(" · ") + aviso));
}

void AbaEditor::MostraEstatisticas()
{
    const ContagemLivro& c = Revisao->Contagem();
    QDialog janela(this);
    janela.setWindowTitle(QStringLiteral("Estatísticas do livro"));
    // One row per counted page, then one for the total.
    auto* tabela = new QTableWidget(int(c.paginas.size()) + 1, 7, &janela);
    tabela->setHorizontalHeaderLabels({QStringLiteral("Página"), QStringLiteral("Palavras"), QStringLiteral("Escolhas"),
                                       QStringLiteral("Final"), QStringLiteral("Lutas"), QStringLiteral("Testes"),
                                       QStringLiteral("Figuras")});
    tabela->verticalHeader()->hide();
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const auto linha = [tabela](int i, const QString& pagina, int palavras, int escolhas, const QString& final, int lutas,
                                int testes, int figuras) {
        const QStringList celulas{pagina,
                                  QString::number(palavras),
                                  QString::number(escolhas),
                                  final,
                                  QString::number(lutas),
                                  QString::number(testes),
                                  QString::number(figuras)};
        for (int coluna = 0; coluna < celulas.size(); ++coluna) {
            auto* celula = new QTableWidgetItem(celulas[coluna]);
            // Page numbers and the Final column are text, left-aligned. The counts are
            // right-aligned.
            celula->setTextAlignment(coluna == 0 || coluna == 3 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                : Qt::AlignRight | Qt::AlignVCenter);
            tabela->setItem(i, coluna, celula);
        }
    };
    int i = 0;
    for (const auto& [numero, p] : c.paginas)
        linha(i++, QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0')), p.palavras, p.escolhas,
              p.final ? QStringLiteral("sim") : QString(), p.lutas, p.testes, p.figuras);
    // On the total row, the Final column holds the number of endings rather than "sim".
    linha(i, QStringLiteral("Total"), c.palavras, c.escolhas, QString::number(c.finais), c.lutas, c.testes, c.figuras);
    tabela->resizeColumnsToContents();
    auto* coluna = new QVBoxLayout(&janela);
    coluna->addWidget(tabela);
    janela.resize(460, 420);
    abreDialogo(janela);
}

void AbaEditor::AbreEdicao()
{
    const QString livro = arquivoDoLivro ? arquivoDoLivro() : QString();
    // The edition keeps its section numbering in a file beside the book's, so a book with no file
    // is refused.
    if (livro.isEmpty()) {
        QMessageBox aviso(
            QMessageBox::Information, QStringLiteral("Edição"),
            QStringLiteral("Grave o livro antes de fazer a edição: a numeração das seções fica num arquivo ao lado dele."),
            QMessageBox::Ok, this);
        abreDialogo(aviso);
        return;
    }
    DialogoEdicao janela(*livro_, livro, this);
    abreDialogo(janela);
}

void AbaEditor::SegueTexto()
{
    const Verificacao& v = Revisao->UltimaVerificacao();
    // The live check replaces the panel's list only while it shows a check, not an upload report.
    // The map is rebuilt only when open.
    if (PainelProblemas->isVisible() && !relatoDeEnvio_)
        MostraProblemas(v);
    if (Mapa && Mapa->isVisible())
        Mapa->Mostra(MontaMapa(v));
}

void AbaEditor::VaiParaLinha(int linha)
{
    // Lines are 0-based blocks. Negative lines, or lines past the end, give an invalid block and
    // change nothing.
    const QTextBlock bloco = Texto->document()->findBlockByNumber(linha);
    if (!bloco.isValid())
        return;
    Texto->setTextCursor(QTextCursor(bloco));
    Texto->centerCursor();
    Texto->setFocus();
}

bool AbaEditor::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress && (alvo == Espectro || alvo == Amostras))
        PegaCor(static_cast<QLabel*>(alvo), static_cast<QMouseEvent*>(evento)->position().toPoint());
    // Returns false, so the palettes still receive the press after the colour is taken.
    return false;
}

void AbaEditor::PegaCor(QLabel* paleta, QPoint ponto)
{
    const QImage img = paleta->pixmap().toImage();
    // Presses outside the picture's bounds pick no colour.
    if (!img.rect().contains(ponto))
        return;
    const QColor cor = img.pixelColor(ponto);
    CampoTag->setText(CorParaTag(cor));
    QPalette pal = AmostraCor->palette();
    pal.setColor(QPalette::Window, cor);
    AmostraCor->setPalette(pal);
}

void AbaEditor::EscolheModelo(int entrada)
{
    // Rows outside MenuTags leave the field as it is.
    if (entrada >= 0 && entrada < int(MenuTags().size()))
        CampoTag->setText(MenuTags()[size_t(entrada)].modelo);
}

void AbaEditor::Insere()
{
    // Inserted straight at the caret: same text as a paste, and the clipboard is left alone.
    Texto->textCursor().insertText(CampoTag->text());
    Texto->setFocus();
}

int AbaEditor::LinhaDoCursor() const
{
    // The caret's block, counted from 0: the same numbering as Problema.linha, VaiParaLinha and
    // the preview.
    return Texto->textCursor().blockNumber();
}
