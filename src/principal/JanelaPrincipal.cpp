// The main window: borderless, shaped from its skin, with the notebook of eight pages.
// It owns the book text, the game and the seam, and turns clicks into the game's handlers.
#include "principal/JanelaPrincipal.h"
#include "arquivos/Configuracao.h"
#include "arquivos/PastaJogo.h"
#include "chat/SalaChat.h"
#include "chat/janelas/PaginaChat.h"
#include "editor/janelas/PaginaEditor.h"
#include "biblioteca/janelas/PaginaEbook.h"
#include "fotos/janelas/PaginaFotos.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/Numeros.h"
#include "arte/Padroes.h"
#include "motor/janelas/PaginaJogo.h"
#include "motor/janelas/JanelaVariaveis.h"
#include "controles/Controles.h"
#include "arte/Pele.h"
#include "principal/PaginaPrincipal.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <algorithm>

namespace {

QString PastaDoPrograma(const QString& dado)
{
    if (!dado.isEmpty())
        return dado;
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

const QColor Marinho(0, 0, 128);

} // namespace

TForm1::TForm1(const QString& dirProg, QWidget* pai)
    : QWidget(pai, Qt::FramelessWindowHint), DirProg(PastaDoPrograma(dirProg)), Imp(PeleJanela())
{
    setWindowTitle(QStringLiteral("Editor de Quelar"));
    setWindowIconText(QStringLiteral("Quelar")); // the name a task bar gives the window's button
    setFixedSize(Imp.size());
    setMask(Contorno(Imp));
    move(191, 107);
    arrasto_ = new Arrasto(this);
    relataErro = [this](const QString& texto) { QMessageBox::critical(this, QStringLiteral("Quelar"), texto); };
    escolheLivro = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Carregar novas aventuras"), jogo->DirJogo,
                                            QStringLiteral("Aventuras (*.txt)"));
    };

    ImpFundo = new QLabel(this);
    ImpFundo->setPixmap(QPixmap::fromImage(Imp));
    ImpFundo->setGeometry(rect());
    arrasto_->Observa(ImpFundo);

    MontaPaginas();
    jogo->DirJogo = DirProg;
    MontaBarra();
    Liga();

    MostraPagina(Aba::Splash);
    CarregaConfig();
    jogo->Wb1Top = 1000;
    Redesenha();
}

TForm1::~TForm1()
{
    GravaConfig();
    // The pages that show the room and the text go before them.
    delete workshop_;
    delete editor_;
    while (cursorEscondido_-- > 0)
        QApplication::restoreOverrideCursor();
    delete form2_;
}

void TForm1::TituloDaAplicacao()
{
    QGuiApplication::setApplicationName(QStringLiteral("Quelar"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quelar"));
}

QRegion TForm1::Contorno(const QImage& pele)
{
    // Given to the region at once as y-x banded rectangles, a row like the one above making its
    // band taller: adding each run to the region one by one cost the start half a millisecond.
    const QRgb magenta = qRgb(255, 0, 255) & 0xFFFFFF;
    const QImage img = pele.convertToFormat(QImage::Format_RGB32);
    const int largura = img.width();
    std::vector<QRect> retangulos, linha;
    size_t faixa = 0; // the first rectangle of the last band
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        linha.clear();
        for (int x = 0; x < largura;) {
            const bool mantido = (pixels[x] & 0xFFFFFF) != magenta;
            int fim = x;
            while (fim < largura && ((pixels[fim] & 0xFFFFFF) != magenta) == mantido)
                ++fim;
            if (mantido)
                linha.emplace_back(x, y, fim - x, 1);
            x = fim;
        }
        const bool comoAcima = !linha.empty() && faixa < retangulos.size() && retangulos[faixa].bottom() == y - 1 &&
                               std::equal(linha.begin(), linha.end(), retangulos.begin() + qsizetype(faixa),
                                          retangulos.end(), [](const QRect& a, const QRect& b) {
                                              return a.left() == b.left() && a.right() == b.right();
                                          });
        if (comoAcima) {
            for (size_t k = faixa; k < retangulos.size(); ++k)
                retangulos[k].setBottom(y);
        } else {
            faixa = retangulos.size();
            retangulos.insert(retangulos.end(), linha.begin(), linha.end());
        }
    }
    QRegion regiao;
    regiao.setRects(retangulos.data(), int(retangulos.size()));
    return regiao;
}

void TForm1::MontaBarra()
{
    Image7 = new QLabel(this);
    Image7->setPixmap(QPixmap::fromImage(LogoBarra()));
    Image7->setGeometry(10, 10, 84, 22);
    arrasto_->Observa(Image7);
    // `Label15`, the maker's address: a label, not a drag surface.
    NovoRotulo(this, QStringLiteral("www.quelar.com.br"), QRect(10, 32, 200, 14), QStringLiteral("Courier New"), 12,
               false, Marinho);

    auto botao = [this](int x, const QString& rotulo) {
        auto* b = new BotaoImagem(this, QPoint(x, 33), BtUp(), BtDw());
        if (!rotulo.isEmpty())
            NovoRotulo(this, rotulo, QRect(x + 30, 32, 80, 14), QStringLiteral("Arial"), 11, true, Marinho);
        return b;
    };
    btEdic = botao(240, QStringLiteral("Editar jogo"));
    btGraf = botao(340, QStringLiteral("Gráficos"));
    btInstr = botao(430, QStringLiteral("Instruções"));
    btPrinc = botao(530, QStringLiteral("Principal"));
    btWork = botao(620, QStringLiteral("Workshop"));
    BtMin = botao(720, {});
    BtMin->setToolTip(QStringLiteral("Minimizar"));
    btFim = botao(750, {});
    btFim->setToolTip(QStringLiteral("Encerrar"));
}

void TForm1::MontaPaginas()
{
    Abook = new QStackedWidget(this);
    Abook->setGeometry(5, 57, 780, 425);
    Abook->setAutoFillBackground(true);
    arrasto_->Observa(Abook);

    Principal = new PaginaPrincipal(nullptr, ParaQColor(CorPaginaPadrao));
    documento = PaginaEditor::NovoDocumento();
    livro = std::make_unique<TextoLivro>(documento.get());
    jogo = std::make_unique<Jogo>(*livro, mundo);
    jogo->Aber.imagem = AberturaPadrao();
    jogo->Painel = PainelPadrao();
    jogo->LabTit.texto = Principal->LabTit->text();

    biblioteca = std::make_unique<Biblioteca>(*jogo, *documento, Campos, DirProg);
    // A download gives the handler's turn back while it waits, so clicks go on meanwhile.
    for (CanalHttp* canal : {&biblioteca->Canal2, &biblioteca->Canal3}) {
        canal->vezOcupada = &emHandler_;
        canal->antesDeEsperar = [this] { RedesenhaBiblioteca(); };
    }
    chat = std::make_unique<SalaChat>(Campos, *livro, DirProg);

    // Every page but the main one keeps its place with an empty page until its first use.
    for (int i = 0; i < int(Aba::Workshop) + 1; ++i)
        Abook->addWidget(i == int(Aba::Splash) ? Principal : new QWidget);
    for (QWidget* superficie : {static_cast<QWidget*>(Principal->Logo), static_cast<QWidget*>(Principal->Image4),
                                static_cast<QWidget*>(Principal->LabTit), static_cast<QWidget*>(Principal->Label3),
                                Principal->Config})
        arrasto_->Observa(superficie);
}

void TForm1::ColocaPagina(Aba aba, QWidget* pagina)
{
    QWidget* lugar = Abook->widget(int(aba));
    const bool mostrado = Abook->currentWidget() == lugar;
    Abook->insertWidget(int(aba), pagina);
    Abook->removeWidget(lugar);
    delete lugar;
    if (mostrado)
        Abook->setCurrentWidget(pagina);
}

PaginaInicio* TForm1::Inicio()
{
    if (inicio_)
        return inicio_;
    inicio_ = new PaginaInicio(nullptr, DistintivoPadrao());
    inicio_->Atualiza(*jogo);
    arrasto_->Observa(inicio_->Aber);
    connect(inicio_, &PaginaInicio::abre, this, [this] { Protege([this] { jogo->AberClick(); }); });
    ColocaPagina(Aba::Inicio, inicio_);
    return inicio_;
}

PaginaJogo* TForm1::PagJogo()
{
    if (pagJogo_)
        return pagJogo_;
    pagJogo_ = new PaginaJogo(nullptr, BotaoMuda());
    pagJogo_->Atualiza(*jogo);
    arrasto_->Observa(pagJogo_->Painel);
    Jogo& j = *jogo;
    connect(pagJogo_, &PaginaJogo::escolha, this, [this](int k) { Protege([this, k] { jogo->AcClick(k); }); });
    AoSinal(pagJogo_, &PaginaJogo::muda, [&j] { j.MudaClick(); });
    AoSinal(pagJogo_, &PaginaJogo::grava, [&j] { j.btGrvClick(); });
    AoSinal(pagJogo_, &PaginaJogo::recupera, [&j] { j.btRecClick(); });
    ColocaPagina(Aba::Jogo, pagJogo_);
    return pagJogo_;
}

PaginaEditor* TForm1::Editor()
{
    if (editor_)
        return editor_;
    editor_ = new PaginaEditor(nullptr, documento.get(), BtUp(), BtDw(), ParaQColor(CorPaginaPadrao));
    if (!pastaEditor_.isEmpty()) // until a folder is shown, the page's own caption stays
        editor_->Label7->setText(pastaEditor_);
    Jogo& j = *jogo;
    AoSinal(editor_, &PaginaEditor::testar, [&j] { j.TesJogMouseDown(); });
    AoSinal(editor_, &PaginaEditor::verPressionado, [this] { jogo->btVerMouseDown(editor_->LinhaDoCursor()); });
    AoSinal(editor_, &PaginaEditor::verSolto, [&j] { j.btVerMouseUp(); });
    AoSinal(editor_, &PaginaEditor::salvar, [this] { btSaveMouseDown(); });
    AoSinal(editor_, &PaginaEditor::alternaVariaveis, [this] { SpeedButton3Click(); });
    ColocaPagina(Aba::Edicao, editor_);
    return editor_;
}

PaginaEbook* TForm1::Ebook()
{
    if (ebook_)
        return ebook_;
    ebook_ = new PaginaEbook(nullptr, Principal->Server, DirProg, ParaQColor(CorPaginaPadrao));
    arrasto_->Observa(ebook_->Image12);
    if (ativada_)
        PreparaEbook();
    ColocaPagina(Aba::Ebook, ebook_);
    return ebook_;
}

PaginaChat* TForm1::Workshop()
{
    if (workshop_)
        return workshop_;
    workshop_ = new PaginaChat(nullptr, *chat, ParaQColor(CorPaginaPadrao),
                               [this](const std::function<void()>& acao) { Protege(acao); });
    arrasto_->Observa(workshop_->Image13);
    LigaCaixa(workshop_->Nick, &Configuracao::Nick);
    ColocaPagina(Aba::Workshop, workshop_);
    return workshop_;
}

void TForm1::MostraPastaNoEditor(const QString& pasta)
{
    pastaEditor_ = pasta;
    if (editor_)
        editor_->Label7->setText(pasta);
}

void TForm1::Liga()
{
    Jogo& j = *jogo;
    mundo.redesenha = [this] { Redesenha(); };
    mundo.mostraAba = [this](int i) { MostraPagina(Aba(i)); };
    mundo.abortaDownload = [this] { AbortaDownload(); };
    mundo.paraHttpLivro = [this] { biblioteca->Canal2.Aborta(); };
    mundo.web1 = [this] { return PagJogo()->Web1(); };
    mundo.paraWeb2 = [this] {
        if (ebook_)
            ebook_->Para();
    };
    mundo.mostraCursor = [this](bool visivel) {
        if (!visivel) {
            QApplication::setOverrideCursor(Qt::BlankCursor);
            ++cursorEscondido_;
        } else if (cursorEscondido_ > 0) {
            QApplication::restoreOverrideCursor();
            --cursorEscondido_;
        }
    };
    // The chat is told when the program as a whole becomes, or stops being, the active one.
    appAtiva_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
        const bool ativa = estado == Qt::ApplicationActive;
        if (ativa == appAtiva_)
            return;
        appAtiva_ = ativa;
        ativa ? chat->AppAtivada() : chat->AppDesativada();
    });
    for (const auto& [caixa, campo] : CaixasCampos())
        LigaCaixa(caixa, campo);

    AoSinal(Principal->btRodar, &BotaoImagem::pressionado, [&j] { j.btRodarMouseDown(); });
    AoSinal(Principal->btNovo, &BotaoImagem::pressionado, [this] { btNovoMouseDown(); });
    AoSinal(Principal->btLoad, &BotaoImagem::pressionado, [this] { btLoadMouseDown(); });
    AoSinal(Principal->SpeedButton2, &QPushButton::clicked, [this] { biblioteca->SpeedButton2Click(); });
    AoSinal(btPrinc, &BotaoImagem::pressionado, [this] { btPrincMouseDown(); });
    AoSinal(btInstr, &BotaoImagem::pressionado, [this] { btInstrMouseDown(); });
    AoSinal(btEdic, &BotaoImagem::pressionado, [this] { btEdicMouseDown(); });
    AoSinal(btGraf, &BotaoImagem::pressionado, [this] { btGrafMouseDown(); });
    AoSinal(btWork, &BotaoImagem::pressionado, [this] { btWorkMouseDown(); });
    AoSinal(BtMin, &BotaoImagem::solto, [this] { showMinimized(); });
    AoSinal(btFim, &BotaoImagem::solto, [this] { btFimMouseUp(); });
    LigaBiblioteca();
}

void TForm1::LigaBiblioteca()
{
    Biblioteca& b = *biblioteca;
    AoSinal(Principal->btNorv, &BotaoImagem::pressionado, [&b] { b.btNorvMouseDown(); });
    AoSinal(Principal->btInfo, &BotaoImagem::pressionado, [&b] { b.btInfoMouseDown(); });
    // A click on a catalogue item selects it first, then runs the click's handler.
    auto ligaItem = [this](auto sinal, void (Biblioteca::*clique)()) {
        connect(Principal->Indice2, sinal, this, [this, clique](QTreeWidgetItem* item) {
            Protege([this, item, clique] {
                biblioteca->Indice2Sel = Principal->IndiceDoItem(item);
                (biblioteca.get()->*clique)();
            });
        });
    };
    // The selection is the selection however it was made (a click, the keyboard).
    connect(Principal->Indice2, &QTreeWidget::itemSelectionChanged, this, [this] {
        biblioteca->Indice2Sel = Principal->IndiceDoItem(Principal->Indice2->selectedItems().value(0));
    });
    ligaItem(&QTreeWidget::itemClicked, &Biblioteca::Indice2Click);
    ligaItem(&QTreeWidget::itemDoubleClicked, &Biblioteca::Indice2DblClick);
    connect(&b, &Biblioteca::navegaWeb3, Principal, &PaginaPrincipal::NavegaWeb3);
    connect(&b, &Biblioteca::paraWeb3, Principal, &PaginaPrincipal::ParaWeb3);
    // The download status follows every piece, the rest of the window each handler's end.
    connect(&b.Canal2, &CanalHttp::mudou, this, [this] {
        MostraCanal(biblioteca->Canal2, Principal->Shp2, Principal->G2, Principal->Stk2);
    });
}

void TForm1::LigaCaixa(QLineEdit* caixa, QString Configuracao::*campo)
{
    caixa->setText(Campos.*campo);
    connect(caixa, &QLineEdit::textChanged, this, [this, campo](const QString& t) { Campos.*campo = t; });
}

void TForm1::Protege(const std::function<void()>& acao)
{
    // A fight lets events through while it animates; a click that arrives then is ignored,
    // so no handler runs inside another. A download waiting for its transfer clears the flag
    // until the transfer ends, so the stop button and the others work meanwhile.
    if (emHandler_)
        return;
    emHandler_ = true;
    try {
        acao();
    } catch (const ErroRelatado& e) {
        Redesenha();
        relataErro(e.texto());
    }
    emHandler_ = false;
    Redesenha();
}

void TForm1::Redesenha()
{
    const Jogo& j = *jogo;
    QPalette pal = Abook->palette();
    pal.setColor(QPalette::Window, ParaQColor(j.Abook.cor));
    Abook->setPalette(pal);
    Principal->LabTit->setText(j.LabTit.texto);
    Principal->Mostra(*biblioteca);
    MostraCampos();
    if (inicio_)
        inicio_->Atualiza(j);
    if (pagJogo_)
        pagJogo_->Atualiza(j);
    if (fotos_)
        fotos_->Atualiza();
    if (form2_)
        form2_->Atualiza(j.Vars);
}

// What a library handler changes before it waits: the title line, the settings boxes, the
// catalogue and the club's list. Cheaper than a whole redraw, which a book's many files would feel.
void TForm1::RedesenhaBiblioteca()
{
    Principal->LabTit->setText(jogo->LabTit.texto);
    MostraCampos();
    Principal->Mostra(*biblioteca);
    if (fotos_)
        fotos_->MostraClub();
}

TForm2* TForm1::Form2()
{
    if (!form2_) {
        form2_ = new TForm2;
        form2_->setAttribute(Qt::WA_QuitOnClose, false); // the program ends with its main window
        form2_->Atualiza(jogo->Vars);
    }
    return form2_;
}

PaginaFotos* TForm1::Fotos()
{
    if (fotos_)
        return fotos_;
    fotos_ = new PaginaFotos(nullptr, *jogo, *biblioteca, ParaQColor(CorPaginaPadrao),
                             [this](const std::function<void()>& acao) { Protege(acao); });
    fotos_->MostraClub();
    ColocaPagina(Aba::Fotos, fotos_);
    return fotos_;
}

void TForm1::MostraPagina(Aba aba)
{
    switch (aba) {
    case Aba::Inicio: Inicio(); break;
    case Aba::Jogo: PagJogo(); break;
    case Aba::Ebook: Ebook(); break;
    case Aba::Edicao: Editor(); break;
    case Aba::Fotos: Fotos(); break;
    case Aba::Workshop: Workshop(); break;
    case Aba::Extra:
    case Aba::Splash: break;
    }
    jogo->Abook.pagina = aba;
    Abook->setCurrentIndex(int(aba));
}

bool TForm1::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        AtivaJanela();
    else if (e->type() == QEvent::Show) // without a window manager no activation ever comes
        QMetaObject::invokeMethod(this, &TForm1::AtivaJanela, Qt::QueuedConnection);
    return QWidget::event(e);
}

// Runs when the window first becomes active, or soon after it is first shown if it never does.
// Running it again on every activation would put the default album and strips back over a
// loaded book's, so it runs once.
void TForm1::AtivaJanela()
{
    if (ativada_)
        return;
    ativada_ = true;
    jogo->CorPagina = DeQColor(Imp.pixelColor(6, 5));
    jogo->Abook.cor = jogo->CorPagina;
    jogo->Galeria = AlbumPadrao();
    jogo->MatDadAt = FaixaDadoPadrao();
    jogo->MatDadDf = FaixaDadoPadrao();
    if (const std::optional<::Contorno> indice = LeArquivoContorno(DirProg + QStringLiteral("indice.txt"))) {
        indiceEbook_ = *indice;
        if (indice->erro)
            relataErro(ErroContorno);
    }
    if (ebook_)
        PreparaEbook();
    Redesenha();
}

void TForm1::PreparaEbook()
{
    ebook_->Navega(QUrl::fromLocalFile(DirProg + QStringLiteral("0000.htm")).toString());
    ebook_->MostraIndice(indiceEbook_);
}

std::vector<std::pair<QLineEdit*, QString Configuracao::*>> TForm1::CaixasCampos() const
{
    std::vector<std::pair<QLineEdit*, QString Configuracao::*>> caixas = {
        {Principal->Server, &Configuracao::Server}, {Principal->Proxy, &Configuracao::Proxy},
        {Principal->PrPort, &Configuracao::PrPort}, {Principal->Login, &Configuracao::Login},
        {Principal->Senha, &Configuracao::Senha}};
    if (workshop_)
        caixas.push_back({workshop_->Nick, &Configuracao::Nick});
    return caixas;
}

// Operations change `Campos` (a server address gains its "/"); the boxes follow. Only a box
// whose text differs is set, so the caret of the box being typed in stays where it is.
void TForm1::MostraCampos()
{
    for (const auto& [caixa, campo] : CaixasCampos())
        if (caixa->text() != Campos.*campo)
            caixa->setText(Campos.*campo);
}

void TForm1::CarregaConfig()
{
    CarregaConfiguracao(DirProg + NomeConfiguracao, Campos);
    MostraCampos();
}

void TForm1::GravaConfig()
{
    chat->Fecha();
    try {
        GravaConfiguracao(DirProg + NomeConfiguracao, Campos);
    } catch (const ErroRelatado&) {
        // The program is ending: the settings typed in this run are lost, nothing else to do.
    }
}

void TForm1::AbortaDownload()
{
    biblioteca->SpeedButton2Click();
}

void TForm1::btPrincMouseDown()
{
    jogo->Abook.cor = jogo->CorPagina;
    MostraPagina(Aba::Splash);
}

void TForm1::btInstrMouseDown()
{
    jogo->Abook.cor = jogo->CorPagina;
    mundo.FechaJogador(1);
    mundo.FechaJogador(2);
    if (jogo->BaixandoJogo)
        AbortaDownload();
    mundo.ParaNavegadores();
    MostraPagina(Aba::Ebook);
}

void TForm1::btEdicMouseDown()
{
    Jogo& j = *jogo;
    j.Abook.cor = j.CorPagina;
    if (j.BaixandoJogo)
        AbortaDownload();
    if (livro->NumLinhas() == 0) {
        MostraPagina(Aba::Splash);
        j.LabTit.texto = QStringLiteral("Não há texto para edição!!! ");
        return;
    }
    if (!livro->EhTextoPadrao()) {
        MostraPagina(Aba::Splash);
        j.LabTit.texto = QStringLiteral("Texto não é padrão VORPEK!!! ");
        return;
    }
    MostraPastaNoEditor(j.DirJogo);
    MostraPagina(Aba::Edicao);
}

void TForm1::btGrafMouseDown()
{
    jogo->Abook.cor = jogo->CorPagina;
    if (livro->NumLinhas() == 0) {
        MostraPagina(Aba::Splash);
        jogo->LabTit.texto = QStringLiteral("Não há jogo em edição!!! ");
        return;
    }
    MostraPagina(Aba::Fotos);
}

void TForm1::btWorkMouseDown()
{
    MostraPagina(Aba::Workshop);
    chat->AbreOficina();
}

void TForm1::btFimMouseUp()
{
    if (jogo->BaixandoJogo)
        AbortaDownload();
    biblioteca->Encerra(); // no transfer outlives the window, nor a book download's next file
    close();
    QCoreApplication::quit();
}

void TForm1::btNovoMouseDown()
{
    if (jogo->BaixandoJogo)
        AbortaDownload();
    ColocaModelo(*jogo, *documento, DirProg);
    MostraPastaNoEditor(DirProg);
}

void TForm1::btLoadMouseDown()
{
    if (jogo->BaixandoJogo)
        AbortaDownload();
    const QString caminho = escolheLivro();
    if (caminho.isEmpty())
        return;
    mundo.FechaJogador(1);
    mundo.FechaJogador(2);
    CarregaPasta(*jogo, *documento, caminho, DirProg);
    MostraPastaNoEditor(jogo->DirJogo);
}

QString TForm1::Titulo() const
{
    return jogo->LabTit.texto.chopped(std::min<qsizetype>(1, jogo->LabTit.texto.size()));
}

void TForm1::btSaveMouseDown()
{
    GravaLivro(jogo->DirJogo + Titulo() + QStringLiteral(".txt"), *documento);
}

void TForm1::SpeedButton3Click()
{
    Form2()->AlternaVisivel();
}
