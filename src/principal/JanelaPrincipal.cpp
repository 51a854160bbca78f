// The main window: borderless, shaped from its skin, with the notebook of eight pages.
// It owns the book text, the game and the seam, and turns clicks into the game's handlers.
#include "principal/JanelaPrincipal.h"
#include "arquivos/Configuracao.h"
#include "arquivos/PastaJogo.h"
#include "arte/Padroes.h"
#include "arte/Pele.h"
#include "biblioteca/janelas/AbaEbook.h"
#include "chat/SalaChat.h"
#include "chat/janelas/AbaChat.h"
#include "controles/Controles.h"
#include "controles/DialogoArquivo.h"
#include "editor/Edicoes.h"
#include "editor/janelas/AbaEditor.h"
#include "editor/janelas/DialogoPublica.h"
#include "fotos/janelas/AbaFotos.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/Numeros.h"
#include "motor/janelas/AbaJogo.h"
#include "motor/janelas/JanelaSalvos.h"
#include "motor/janelas/JanelaVariaveis.h"
#include "principal/AbaPrincipal.h"
#include "publicacao/EnvioLivro.h"
#include "publicacao/LeitorPacote.h"
#include "publicacao/LivroPublicado.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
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

// A message box with its text shown as written: a book's file name or a server's words that look
// like HTML are never read as HTML.
QMessageBox::StandardButton Caixa(QWidget* pai, QMessageBox::Icon icone, const QString& texto,
                                  QMessageBox::StandardButtons botoes, const QString& detalhes = {})
{
    QMessageBox caixa(icone, QStringLiteral("Quelar"), texto, botoes, pai);
    caixa.setTextFormat(Qt::PlainText);
    caixa.setDetailedText(detalhes);
    return QMessageBox::StandardButton(caixa.exec());
}

} // namespace

JanelaPrincipal::JanelaPrincipal(const QString& dirProg, QWidget* pai, std::unique_ptr<Chaveiro> chaveiro)
    : QWidget(pai, Qt::FramelessWindowHint), DirProg(PastaDoPrograma(dirProg)), Pele(PeleJanela()),
      chaveiro_(chaveiro ? std::move(chaveiro) : std::make_unique<SemChaveiro>()), senha_(*chaveiro_)
{
    setWindowTitle(QStringLiteral("Editor de Quelar"));
    setWindowIconText(QStringLiteral("Quelar")); // the name a task bar gives the window's button
    setFixedSize(Pele.size());
    setMask(RegiaoDaPele(Pele));
    move(191, 107);
    arrasto_ = new Arrasto(this);
    relataErro = [this](const QString& texto) { Caixa(this, QMessageBox::Critical, texto, QMessageBox::Ok); };
    perguntaSenha = [this](const QString& servidor) {
        return Caixa(this, QMessageBox::Question,
                     QStringLiteral("O servidor %1 não usa conexão segura (https): a senha do club iria sem proteção "
                                    "pela rede.\n\nMandar a senha a este servidor assim mesmo? A resposta vale para as "
                                    "próximas vezes.")
                         .arg(servidor),
                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    perguntaPublicacao = [this](const DadosPublicacao& lembrados, const QStringList& figuras) -> std::optional<DadosPublicacao> {
        DialogoPublica dialogo(lembrados, figuras, this);
        if (dialogo.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialogo.Dados();
    };
    perguntaAlteracoes = [this](const QString& livro) {
        const auto r = Caixa(this, QMessageBox::Question,
                             QStringLiteral("%1 tem alterações que não foram gravadas. Gravar antes?").arg(livro),
                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        return r == QMessageBox::Save      ? Alteracoes::Gravar
               : r == QMessageBox::Discard ? Alteracoes::Descartar
                                           : Alteracoes::Cancelar;
    };
    escolheArquivoGravar = [this](const QString& sugestao) {
        // The overwrite question is ours, asked the same way whatever the dialog.
        return EscolheArquivo(this, QStringLiteral("Gravar o livro como"), sugestao, QStringLiteral("Aventuras (*.txt)"),
                              QFileDialog::AcceptSave, QFileDialog::DontConfirmOverwrite);
    };
    confirma = [this](const QString& pergunta) {
        return Caixa(this, QMessageBox::Question, pergunta, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    avisa = [this](const QString& aviso) { Caixa(this, QMessageBox::Information, aviso, QMessageBox::Ok); };
    avisaFalha = [this](const QString& mensagem) { Caixa(this, QMessageBox::Warning, mensagem, QMessageBox::Ok); };
    ofereceCopia = [this](const QString& livro, const QString& diferencas) {
        return Caixa(this, QMessageBox::Question,
                     QStringLiteral("Ficou um texto não gravado de %1, de quando o Quelar fechou sem gravar. "
                                    "Recuperá-lo no editor?")
                         .arg(livro.isEmpty() ? QStringLiteral("um livro novo") : livro),
                     QMessageBox::Yes | QMessageBox::No, diferencas) == QMessageBox::Yes;
    };
    escolheLivro = [this] {
        return EscolheArquivo(
            this, QStringLiteral("Carregar novas aventuras"), jogo->dirJogo(),
            QStringLiteral("Aventuras e pacotes (*.txt *.zip);;Aventuras (*.txt);;Pacotes de aventuras (*.zip)"),
            QFileDialog::AcceptOpen);
    };

    FundoPele = new QLabel(this);
    FundoPele->setPixmap(QPixmap::fromImage(Pele));
    FundoPele->setGeometry(rect());
    arrasto_->Observa(FundoPele);

    MontaAbas();
    jogo->MudaDirJogo(DirProg);
    connect(documento.get(), &QTextDocument::modificationChanged, this, [this] { MostraEstadoDoTexto(); });
    relogioCopia_ = new QTimer(this);
    relogioCopia_->setInterval(30000);
    connect(relogioCopia_, &QTimer::timeout, this, [this] { GuardaCopia(); });
    relogioCopia_->start();
    MontaBarra();
    Liga();

    MostraAba(Aba::Principal);
    CarregaConfig();
    Redesenha();
}

JanelaPrincipal::~JanelaPrincipal()
{
    GravaConfig();
    // The pages that show the room and the text go before them.
    delete workshop_;
    delete editor_;
    while (cursorEscondido_-- > 0)
        QApplication::restoreOverrideCursor();
    delete janelaVariaveis_;
    delete janelaSalvos_;
}

void JanelaPrincipal::TituloDaAplicacao()
{
    QGuiApplication::setApplicationName(QStringLiteral("Quelar"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quelar"));
}

QRegion JanelaPrincipal::RegiaoDaPele(const QImage& pele)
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
                               std::equal(
                                   linha.begin(), linha.end(), retangulos.begin() + qsizetype(faixa), retangulos.end(),
                                   [](const QRect& a, const QRect& b) { return a.left() == b.left() && a.right() == b.right(); });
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

void JanelaPrincipal::MontaBarra()
{
    LogoDaBarra = new QLabel(this);
    LogoDaBarra->setPixmap(QPixmap::fromImage(LogoBarra()));
    LogoDaBarra->setGeometry(10, 10, 84, 22);
    arrasto_->Observa(LogoDaBarra);
    // The maker's address: a label, not a drag surface.
    NovoRotulo(this, QStringLiteral("www.quelar.com.br"), QRect(10, 32, 200, 14), QStringLiteral("Courier New"), 12, false,
               Marinho);

    auto botao = [this](int x, const QString& rotulo) {
        auto* b = new BotaoImagem(this, QPoint(x, 33), BtUp(), BtDw());
        if (!rotulo.isEmpty())
            LigaLegenda(NovoRotulo(this, rotulo, QRect(x + 30, 32, 80, 14), QStringLiteral("Arial"), 11, true, Marinho), b);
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

void JanelaPrincipal::MontaAbas()
{
    Caderno = new QStackedWidget(this);
    Caderno->setGeometry(5, 57, 780, 425);
    Caderno->setAutoFillBackground(true);
    arrasto_->Observa(Caderno);

    Principal = new AbaPrincipal(nullptr, ParaQColor(CorAbaPadrao));
    documento = AbaEditor::NovoDocumento();
    livro = std::make_unique<TextoLivro>(documento.get());
    jogo = std::make_unique<Jogo>(*livro, mundo);
    jogo->MudaAbertura(AberturaPadrao());
    jogo->MudaPainel(PainelPadrao());
    jogo->MostraNoTitulo(Principal->RotuloTitulo->text());

    biblioteca = std::make_unique<Biblioteca>(*jogo, *documento, Campos, DirProg);
    // A download's or a publishing's end runs as a handler of its own, once the transfer ended;
    // clicks go on meanwhile. The question goes through the member, so a test may replace it
    // after the window is made.
    const PerguntaSenha pergunta = [this](const QString& servidor) { return perguntaSenha(servidor); };
    const Protecao protege = [this](const std::function<void()>& passo) { Protege(passo); };
    for (CanalHttp* canal : {&biblioteca->CanalLivros, &biblioteca->CanalClube}) {
        canal->protege = protege;
        canal->perguntaSenha = pergunta;
    }
    chat = std::make_unique<SalaChat>(Campos, *livro, DirProg);
    envio = std::make_unique<EnvioLivro>(Campos);
    envio->protege = protege;
    envio->perguntaSenha = pergunta;

    // Every page but the main one keeps its place with an empty page until its first use.
    for (int i = 0; i < int(Aba::Workshop) + 1; ++i)
        Caderno->addWidget(i == int(Aba::Principal) ? Principal : new QWidget);
    for (QWidget* superficie :
         {static_cast<QWidget*>(Principal->Logo), static_cast<QWidget*>(Principal->FiguraTitulo),
          static_cast<QWidget*>(Principal->RotuloTitulo), static_cast<QWidget*>(Principal->Faixa), Principal->Config})
        arrasto_->Observa(superficie);
}

void JanelaPrincipal::ColocaAba(Aba aba, QWidget* pagina)
{
    QWidget* lugar = Caderno->widget(int(aba));
    const bool mostrado = Caderno->currentWidget() == lugar;
    Caderno->insertWidget(int(aba), pagina);
    Caderno->removeWidget(lugar);
    delete lugar;
    if (mostrado)
        Caderno->setCurrentWidget(pagina);
}

AbaAbertura* JanelaPrincipal::Abertura()
{
    if (abertura_)
        return abertura_;
    abertura_ = new AbaAbertura(nullptr, DistintivoPadrao());
    abertura_->Atualiza(*jogo);
    arrasto_->Observa(abertura_->Aber);
    connect(abertura_, &AbaAbertura::abre, this, [this] { Protege([this] { jogo->ComecaJogo(); }); });
    ColocaAba(Aba::Abertura, abertura_);
    return abertura_;
}

AbaJogo* JanelaPrincipal::AbaDoJogo()
{
    if (abaDoJogo_)
        return abaDoJogo_;
    abaDoJogo_ = new AbaJogo(nullptr, BotaoMuda());
    abaDoJogo_->Atualiza(*jogo);
    arrasto_->Observa(abaDoJogo_->Painel);
    Jogo& j = *jogo;
    connect(abaDoJogo_, &AbaJogo::escolha, this, [this](int k) { Protege([this, k] { jogo->Escolhe(k); }); });
    AoSinal(abaDoJogo_, &AbaJogo::muda, [&j] { j.TrocaPersonagem(); });
    AoSinal(abaDoJogo_, &AbaJogo::grava, [&j] { j.GravaJogo(); });
    AoSinal(abaDoJogo_, &AbaJogo::recupera, [&j] { j.CarregaJogoGravado(); });
    AoSinal(abaDoJogo_, &AbaJogo::volta, [&j] { j.Volta(); });
    AoSinal(abaDoJogo_, &AbaJogo::avanca, [&j] { j.Avanca(); });
    AoSinal(abaDoJogo_, &AbaJogo::salvos, [this] { MostraSalvos(); });
    // A pace chosen during a round holds from its next wait: nothing of the game runs here.
    connect(abaDoJogo_, &AbaJogo::ritmoDados, this, &JanelaPrincipal::MudaRitmoDados);
    ColocaAba(Aba::Jogo, abaDoJogo_);
    return abaDoJogo_;
}

AbaEditor* JanelaPrincipal::Editor()
{
    if (editor_)
        return editor_;
    editor_ = new AbaEditor(nullptr, documento.get(), BtUp(), BtDw(), ParaQColor(CorAbaPadrao));
    if (!pastaEditor_.isEmpty()) // until a folder is shown, the page's own caption stays
        editor_->RotuloPasta->setText(pastaEditor_);
    Jogo& j = *jogo;
    AoSinal(editor_, &AbaEditor::testar, [&j] { j.RodaLivro(); });
    AoSinal(editor_, &AbaEditor::verPressionado, [this] { jogo->MostraPaginaDaLinha(editor_->LinhaDoCursor()); });
    AoSinal(editor_, &AbaEditor::verSolto, [&j] { j.VoltaAoEditor(); });
    AoSinal(editor_, &AbaEditor::salvar, [this] { GravaTexto(); });
    AoSinal(editor_, &AbaEditor::salvarComo, [this] { GravaTextoComo(); });
    AoSinalJa(editor_, &AbaEditor::alternaVariaveis, [this] { AlternaVariaveis(); });
    editor_->Texto->PoeTamanhoFonte(Campos.FonteEditor);
    connect(editor_, &AbaEditor::tamanhoFonteMudou, this, &JanelaPrincipal::GravaFonteDoEditor);
    // The book published is the one opened, downloaded or made; a catalogue on show is fetched again.
    editor_->envio = envio.get();
    editor_->protege = envio->protege; // the clicks as the steps that follow them
    editor_->arquivoDoLivro = [this] { return ArquivoDoLivro(); };
    editor_->versoes = &versoes;
    editor_->perguntaPublicacao = [this](const DadosPublicacao& d, const QStringList& f) { return perguntaPublicacao(d, f); };
    connect(editor_, &AbaEditor::envioFalhou, this, [this](const QString& mensagem) { avisaFalha(mensagem); });
    // Told by the publishing's end, which runs through Protege already: the catalogue's request
    // goes at once, as a part of that step.
    connect(editor_, &AbaEditor::publicacaoMudou, this, [this] {
        if (!biblioteca->ItensCatalogo.empty())
            biblioteca->BaixaCatalogo();
    });
    ColocaAba(Aba::Edicao, editor_);
    MostraEstadoDoTexto();
    return editor_;
}

AbaEbook* JanelaPrincipal::Ebook()
{
    if (ebook_)
        return ebook_;
    ebook_ = new AbaEbook(nullptr, Principal->Server, DirProg, ParaQColor(CorAbaPadrao));
    arrasto_->Observa(ebook_->Cabecalho);
    if (ativada_)
        PreparaEbook();
    ColocaAba(Aba::Ebook, ebook_);
    return ebook_;
}

AbaChat* JanelaPrincipal::Workshop()
{
    if (workshop_)
        return workshop_;
    workshop_ = new AbaChat(nullptr, *chat, ParaQColor(CorAbaPadrao),
                            [this](const std::function<void()>& acao) { Protege(acao); });
    arrasto_->Observa(workshop_->Cabecalho);
    LigaCaixa(workshop_->Nick, &Configuracao::Nick);
    ColocaAba(Aba::Workshop, workshop_);
    return workshop_;
}

void JanelaPrincipal::MostraPastaNoEditor(const QString& pasta)
{
    pastaEditor_ = pasta;
    if (editor_)
        editor_->RotuloPasta->setText(pasta);
    MostraEstadoDoTexto();
}

void JanelaPrincipal::Liga()
{
    Jogo& j = *jogo;
    mundo.redesenha = [this] { Redesenha(); };
    j.Anexa(*this);
    mundo.web1 = [this] { return AbaDoJogo()->AreaWeb(); };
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

    AoSinal(Principal->btRodar, &BotaoImagem::pressionado, [&j] { j.RodaLivro(); });
    AoSinal(Principal->btNovo, &BotaoImagem::pressionado, [this] { NovoLivro(); });
    AoSinal(Principal->btLoad, &BotaoImagem::pressionado, [this] { AbreLivro(); });
    AoSinal(Principal->BotaoInterrompe, &QPushButton::clicked, [this] { biblioteca->InterrompeDownload(); });
    AoSinalJa(btPrinc, &BotaoImagem::pressionado, [this] { VaiAoPrincipal(); });
    AoSinalJa(btInstr, &BotaoImagem::pressionado, [this] { VaiAsInstrucoes(); });
    AoSinalJa(btEdic, &BotaoImagem::pressionado, [this] { VaiAoEditor(); });
    AoSinalJa(btGraf, &BotaoImagem::pressionado, [this] { VaiAsFotos(); });
    AoSinalJa(btWork, &BotaoImagem::pressionado, [this] { VaiAoWorkshop(); });
    AoSinalJa(BtMin, &BotaoImagem::solto, [this] { showMinimized(); });
    AoSinalJa(btFim, &BotaoImagem::solto, [this] { Encerra(); });
    LigaBiblioteca();
}

void JanelaPrincipal::LigaBiblioteca()
{
    Biblioteca& b = *biblioteca;
    AoSinal(Principal->btNorv, &BotaoImagem::pressionado, [&b] { b.BaixaCatalogo(); });
    AoSinal(Principal->btInfo, &BotaoImagem::pressionado, [&b] { b.AlternaInfo(); });
    // A click on a catalogue item selects it first, then runs the click's handler.
    auto ligaItem = [this](auto sinal, const std::function<void()>& clique) {
        connect(Principal->ItensCatalogo, sinal, this, [this, clique](QTreeWidgetItem* item) {
            // The item is read now: a click may wait for a round to end before it runs.
            Protege([this, indice = Principal->IndiceDoItem(item), clique] {
                biblioteca->ItemSelecionado = indice;
                clique();
            });
        });
    };
    // The selection is the selection however it was made (a click, the keyboard).
    connect(Principal->ItensCatalogo, &QTreeWidget::itemSelectionChanged, this, [this] {
        biblioteca->ItemSelecionado = Principal->IndiceDoItem(Principal->ItensCatalogo->selectedItems().value(0));
    });
    ligaItem(&QTreeWidget::itemClicked, [&b] { b.AvisaCliqueDuplo(); });
    // A book downloaded takes the editor's text: unsaved changes are asked about first.
    ligaItem(&QTreeWidget::itemDoubleClicked, [this, &b] {
        if (PodeDeixarOTexto())
            b.BaixaLivroSelecionado();
    });
    connect(&b, &Biblioteca::navegaInfo, Principal, &AbaPrincipal::NavegaInfo);
    connect(&b, &Biblioteca::paraInfo, Principal, &AbaPrincipal::ParaInfo);
    connect(&b, &Biblioteca::falhou, this, [this](const QString& mensagem) {
        RedesenhaBiblioteca(); // the title or status line says it behind the box
        avisaFalha(mensagem);
    });
    // The download status follows every piece, the rest of the window each handler's end.
    connect(&b.CanalLivros, &CanalHttp::mudou, this, [this] {
        MostraCanal(biblioteca->CanalLivros, Principal->LuzLivros, Principal->MedidorLivros, Principal->StatusLivros);
    });
}

void JanelaPrincipal::LigaCaixa(QLineEdit* caixa, QString Configuracao::*campo)
{
    caixa->setText(Campos.*campo);
    connect(caixa, &QLineEdit::textChanged, this, [this, campo](const QString& t) { Campos.*campo = t; });
}

void JanelaPrincipal::Protege(const std::function<void()>& acao)
{
    // A fight lets events through while it waits between its frames; a click that would enter
    // the game then waits for it to end, so no handler runs inside another and none is lost. A
    // download or a publishing holds no handler while its transfer runs: its start returns, and
    // its end comes here as a handler of its own.
    if (emHandler_) {
        fila_.push_back(acao);
        return;
    }
    emHandler_ = true;
    Executa(acao);
    emHandler_ = false;
    mundo.Retoma();
    Redesenha();
    // Given a turn of the event loop, so what was asked meanwhile runs after what is shown now.
    if (!fila_.empty())
        QMetaObject::invokeMethod(this, &JanelaPrincipal::RodaFila, Qt::QueuedConnection);
}

void JanelaPrincipal::ProtegeJa(const std::function<void()>& acao)
{
    if (!emHandler_) {
        Protege(acao);
        return;
    }
    Executa(acao);
    Redesenha();
}

void JanelaPrincipal::Executa(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const ErroRelatado& e) {
        Redesenha();
        relataErro(e.texto());
    } catch (const RodadaAbandonada&) {
        fila_.clear(); // the window is closing: what waited for the round goes with it
    }
}

void JanelaPrincipal::RodaFila()
{
    if (fila_.empty() || emHandler_)
        return;
    const std::function<void()> acao = fila_.front();
    fila_.erase(fila_.begin());
    Protege(acao);
}

void JanelaPrincipal::Redesenha()
{
    const Jogo& j = *jogo;
    QPalette pal = Caderno->palette();
    pal.setColor(QPalette::Window, ParaQColor(j.corCaderno()));
    Caderno->setPalette(pal);
    Principal->RotuloTitulo->setText(j.vista().Titulo.texto);
    Principal->Mostra(*biblioteca);
    MostraCampos();
    if (abertura_)
        abertura_->Atualiza(j);
    if (abaDoJogo_)
        abaDoJogo_->Atualiza(j);
    if (fotos_)
        fotos_->Atualiza();
    if (janelaVariaveis_)
        janelaVariaveis_->Atualiza(j.variaveis());
}

// What a library failure changed, shown behind its box: the title line, the settings boxes, the
// catalogue and the club's list.
void JanelaPrincipal::RedesenhaBiblioteca()
{
    Principal->RotuloTitulo->setText(jogo->vista().Titulo.texto);
    MostraCampos();
    Principal->Mostra(*biblioteca);
    if (fotos_)
        fotos_->MostraClub();
}

JanelaVariaveis* JanelaPrincipal::JanelaDeVariaveis()
{
    if (!janelaVariaveis_) {
        janelaVariaveis_ = new JanelaVariaveis;
        janelaVariaveis_->setAttribute(Qt::WA_QuitOnClose, false); // the program ends with its main window
        janelaVariaveis_->Atualiza(jogo->variaveis());
    }
    return janelaVariaveis_;
}

JanelaSalvos* JanelaPrincipal::JanelaDeSalvos()
{
    if (janelaSalvos_)
        return janelaSalvos_;
    janelaSalvos_ = new JanelaSalvos;
    janelaSalvos_->setAttribute(Qt::WA_QuitOnClose, false);
    Jogo& j = *jogo;
    connect(janelaSalvos_, &JanelaSalvos::salvar, this,
            [this, &j](const QString& nome) { NoSalvo([&j, nome] { j.SalvaComNome(nome); }); });
    connect(janelaSalvos_, &JanelaSalvos::abrir, this,
            [this, &j](const QString& nome) { NoSalvo([&j, nome] { j.AbreSalvo(nome); }, true); });
    connect(janelaSalvos_, &JanelaSalvos::renomear, this,
            [this, &j](const QString& nome, const QString& novo) { NoSalvo([&j, nome, novo] { j.RenomeiaSalvo(nome, novo); }); });
    connect(janelaSalvos_, &JanelaSalvos::apagar, this,
            [this, &j](const QString& nome) { NoSalvo([&j, nome] { j.ApagaSalvo(nome); }); });
    return janelaSalvos_;
}

void JanelaPrincipal::NoSalvo(const std::function<void()>& acao, bool fecha)
{
    // One handler, holding what it needs: asked for during a round, it runs whole after it.
    Protege([this, acao, fecha] {
        try {
            acao();
        } catch (const ErroRelatado&) {
            janelaSalvos_->Mostra(jogo->Salvos());
            throw;
        }
        if (fecha)
            janelaSalvos_->hide();
        else
            janelaSalvos_->Mostra(jogo->Salvos());
    });
}

void JanelaPrincipal::MostraSalvos()
{
    JanelaSalvos* janela = JanelaDeSalvos();
    janela->Mostra(jogo->Salvos());
    janela->show();
    janela->raise();
    janela->activateWindow();
}

AbaFotos* JanelaPrincipal::Fotos()
{
    if (fotos_)
        return fotos_;
    fotos_ = new AbaFotos(nullptr, *jogo, *biblioteca, ParaQColor(CorAbaPadrao),
                          [this](const std::function<void()>& acao) { Protege(acao); });
    fotos_->MostraClub();
    ColocaAba(Aba::Fotos, fotos_);
    return fotos_;
}

void JanelaPrincipal::MostraAba(Aba aba)
{
    switch (aba) {
    case Aba::Abertura: Abertura(); break;
    case Aba::Jogo: AbaDoJogo(); break;
    case Aba::Ebook: Ebook(); break;
    case Aba::Edicao: Editor(); break;
    case Aba::Fotos: Fotos(); break;
    case Aba::Workshop: Workshop(); break;
    case Aba::Extra:
    case Aba::Principal: break;
    }
    jogo->AnotaAba(aba);
    Caderno->setCurrentIndex(int(aba));
}

bool JanelaPrincipal::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        AtivaJanela();
    else if (e->type() == QEvent::Show) // without a window manager no activation ever comes
        QMetaObject::invokeMethod(this, &JanelaPrincipal::AtivaJanela, Qt::QueuedConnection);
    return QWidget::event(e);
}

// Runs when the window first becomes active, or soon after it is first shown if it never does.
// Running it again on every activation would put the default album and strips back over a
// loaded book's, so it runs once.
void JanelaPrincipal::AtivaJanela()
{
    if (ativada_)
        return;
    ativada_ = true;
    jogo->MudaCorAba(DeQColor(Pele.pixelColor(6, 5)));
    jogo->VoltaACorDaAba();
    jogo->MudaGaleria(AlbumPadrao());
    jogo->MudaMatDadAt(FaixaDadoPadrao());
    jogo->MudaMatDadDf(FaixaDadoPadrao());
    if (const std::optional<Contorno> indice = LeArquivoContorno(DirProg + QStringLiteral("indice.txt"))) {
        indiceEbook_ = *indice;
        if (indice->erro)
            relataErro(ErroContorno);
    }
    if (ebook_)
        PreparaEbook();
    Redesenha();
}

void JanelaPrincipal::PreparaEbook()
{
    ebook_->Navega(QUrl::fromLocalFile(DirProg + QStringLiteral("0000.htm")).toString());
    ebook_->MostraIndice(indiceEbook_);
}

std::vector<std::pair<QLineEdit*, QString Configuracao::*>> JanelaPrincipal::CaixasCampos() const
{
    std::vector<std::pair<QLineEdit*, QString Configuracao::*>> caixas = {{Principal->Server, &Configuracao::Server},
                                                                          {Principal->Proxy, &Configuracao::Proxy},
                                                                          {Principal->PrPort, &Configuracao::PrPort},
                                                                          {Principal->Login, &Configuracao::Login},
                                                                          {Principal->Senha, &Configuracao::Senha}};
    if (workshop_)
        caixas.push_back({workshop_->Nick, &Configuracao::Nick});
    return caixas;
}

// Operations change `Campos` (a server address gains its "/"); the boxes follow. Only a box
// whose text differs is set, so the caret of the box being typed in stays where it is.
void JanelaPrincipal::MostraCampos()
{
    for (const auto& [caixa, campo] : CaixasCampos())
        if (caixa->text() != Campos.*campo)
            caixa->setText(Campos.*campo);
}

void JanelaPrincipal::CarregaConfig()
{
    CarregaConfiguracao(DirProg + NomeConfiguracao, Campos);
    const bool senhaNoArquivo = !Campos.Senha.isEmpty();
    if (const QString aviso = senha_.Carrega(Campos); !aviso.isEmpty())
        jogo->MostraNoTitulo(aviso);
    jogo->MudaRitmoDosDados(Campos.Dados);
    MostraCampos();
    // A password in clear in the file moves to the keyring now: the file is not left holding it
    // until the program ends.
    if (!senhaNoArquivo)
        return;
    const Configuracao arquivo = CamposParaOArquivo();
    if (arquivo.Senha.isEmpty()) {
        try {
            GravaConfiguracao(DirProg + NomeConfiguracao, arquivo);
        } catch (const ErroRelatado& e) {
            relataErro(e.texto());
        }
    }
}

Configuracao JanelaPrincipal::CamposParaOArquivo()
{
    QString aviso;
    Configuracao arquivo = senha_.ParaOArquivo(Campos, aviso);
    if (!aviso.isEmpty())
        jogo->MostraNoTitulo(aviso);
    return arquivo;
}

void JanelaPrincipal::GravaConfig()
{
    chat->Fecha();
    try {
        GravaConfiguracao(DirProg + NomeConfiguracao, CamposParaOArquivo());
    } catch (const ErroRelatado&) {
        // The program is ending: the settings typed in this run are lost, nothing else to do.
    }
}

void JanelaPrincipal::GravaConfigJa()
{
    try {
        GravaConfiguracao(DirProg + NomeConfiguracao, CamposParaOArquivo());
    } catch (const ErroRelatado& e) {
        relataErro(e.texto());
    }
}

void JanelaPrincipal::GravaFonteDoEditor(int pontos)
{
    Campos.FonteEditor = pontos;
    GravaConfigJa();
}

void JanelaPrincipal::MudaRitmoDados(RitmoDados ritmo)
{
    Campos.Dados = ritmo;
    jogo->MudaRitmoDosDados(ritmo);
    GravaConfigJa();
}

void JanelaPrincipal::AbortaDownload()
{
    biblioteca->InterrompeDownload();
}

void JanelaPrincipal::InterrompeDownloadEmCurso()
{
    if (jogo->baixandoJogo())
        AbortaDownload();
}

void JanelaPrincipal::AbaPedida(Aba aba)
{
    MostraAba(aba);
}

void JanelaPrincipal::LivroVaiRodar()
{
    InterrompeDownloadEmCurso();
}

void JanelaPrincipal::NavegadorDaPaginaAbre()
{
    biblioteca->CanalLivros.Aborta();
}

void JanelaPrincipal::VaiAoPrincipal()
{
    jogo->VoltaACorDaAba();
    MostraAba(Aba::Principal);
}

void JanelaPrincipal::VaiAsInstrucoes()
{
    jogo->VoltaACorDaAba();
    mundo.FechaJogador(1);
    mundo.FechaJogador(2);
    InterrompeDownloadEmCurso();
    mundo.ParaNavegadores();
    MostraAba(Aba::Ebook);
}

void JanelaPrincipal::VaiAoEditor()
{
    Jogo& j = *jogo;
    j.VoltaACorDaAba();
    InterrompeDownloadEmCurso();
    if (livro->NumLinhas() == 0) {
        MostraAba(Aba::Principal);
        j.MostraNoTitulo(QStringLiteral("Não há texto para edição!!! "));
        return;
    }
    if (!livro->EhTextoPadrao()) {
        MostraAba(Aba::Principal);
        j.MostraNoTitulo(QStringLiteral("Texto não é padrão VORPEK!!! "));
        return;
    }
    MostraPastaNoEditor(j.dirJogo());
    MostraAba(Aba::Edicao);
}

void JanelaPrincipal::VaiAsFotos()
{
    jogo->VoltaACorDaAba();
    if (livro->NumLinhas() == 0) {
        MostraAba(Aba::Principal);
        jogo->MostraNoTitulo(QStringLiteral("Não há jogo em edição!!! "));
        return;
    }
    MostraAba(Aba::Fotos);
}

void JanelaPrincipal::VaiAoWorkshop()
{
    MostraAba(Aba::Workshop);
    chat->AbreOficina();
}

void JanelaPrincipal::Encerra()
{
    if (!PodeDeixarOTexto())
        return;
    InterrompeDownloadEmCurso();
    biblioteca->Encerra(); // no transfer outlives the window, nor a book download's next file
    envio->Aborta();
    close();
    QCoreApplication::quit();
}

void JanelaPrincipal::NovoLivro()
{
    if (!PodeDeixarOTexto())
        return;
    InterrompeDownloadEmCurso();
    ColocaModelo(*jogo, *documento, DirProg);
    MostraPastaNoEditor(DirProg);
}

void JanelaPrincipal::AbreLivro()
{
    if (!PodeDeixarOTexto())
        return;
    InterrompeDownloadEmCurso();
    QString caminho = escolheLivro();
    if (caminho.isEmpty())
        return;
    mundo.FechaJogador(1);
    mundo.FechaJogador(2);
    if (caminho.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) {
        // A package becomes a book folder of its own beside the program's books.
        const LivroDesempacotado livro = DesempacotaArquivo(caminho, DirProg);
        if (!livro.recusa.isEmpty()) {
            jogo->MostraNoTitulo(QStringLiteral("Pacote recusado: %1 ").arg(livro.recusa));
            return;
        }
        caminho = livro.texto;
    }
    CarregaPasta(*jogo, *documento, caminho, DirProg);
    MostraPastaNoEditor(jogo->dirJogo());
}

QString JanelaPrincipal::ArquivoDoLivro() const
{
    return jogo->NomeLivro().isEmpty() ? QString()
                                       : QDir::cleanPath(jogo->dirJogo() + jogo->NomeLivro() + QStringLiteral(".txt"));
}

bool JanelaPrincipal::GravaEm(const QString& arquivo)
{
    for (QTextBlock b = documento->begin(); b.isValid(); b = b.next())
        if (const qsizetype p = ForaDeWindows1252(b.text()); p >= 0) {
            relataErro(QStringLiteral("O livro não foi gravado: o caractere \"%1\" da linha %2 não cabe no arquivo do "
                                      "livro (Windows-1252). Troque-o por outro e grave de novo.")
                           .arg(b.text()[p])
                           .arg(b.blockNumber() + 1));
            return false;
        }
    const QByteArray bytes = BytesDoLivro(*documento);
    const bool guardouVersao = versoes.GuardaAntesDeGravar(arquivo, bytes);
    GravaBytes(arquivo, bytes);
    documento->setModified(false);
    if (!guardouVersao)
        avisa(QStringLiteral("O livro foi gravado, mas a versão que ele substituiu não pôde ser guardada em %1. Confira "
                             "o espaço livre e as permissões dessa pasta.")
                  .arg(QDir::toNativeSeparators(versoes.PastaDoLivro(arquivo))));
    return true;
}

bool JanelaPrincipal::GravaTexto()
{
    const QString arquivo = ArquivoDoLivro();
    if (arquivo.isEmpty())
        return GravaTextoComo();
    if (!GravaEm(arquivo))
        return false;
    copias.Descarta(arquivo);
    return true;
}

bool JanelaPrincipal::GravaTextoComo()
{
    const QString antes = ArquivoDoLivro();
    const QString sugestao = antes.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                                   QStringLiteral("/livro.txt")
                                             : antes;
    QString arquivo = escolheArquivoGravar(sugestao);
    if (arquivo.isEmpty())
        return false;
    if (!arquivo.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".txt");
    arquivo = QFileInfo(arquivo).absoluteFilePath();
    if (arquivo != antes && QFileInfo::exists(arquivo) &&
        !confirma(QStringLiteral("O arquivo %1 já existe. Gravar o livro por cima dele?").arg(arquivo)))
        return false;
    if (!GravaEm(arquivo))
        return false;
    copias.Descarta(antes);
    const QFileInfo info(arquivo);
    jogo->MudaDirJogo(QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/')));
    jogo->NomeiaLivro(info.completeBaseName());
    jogo->MostraNoTitulo(jogo->NomeLivro() + QLatin1Char(' '));
    MostraPastaNoEditor(jogo->dirJogo());
    if (!NomePublicavel(jogo->NomeLivro()))
        avisa(QStringLiteral("O livro foi gravado, mas com este nome não pode ser publicado numa biblioteca. %1")
                  .arg(NomeImpublicavel));
    return true;
}

bool JanelaPrincipal::PodeDeixarOTexto()
{
    if (!documento->isModified())
        return true;
    const QString arquivo = ArquivoDoLivro();
    switch (perguntaAlteracoes(arquivo.isEmpty() ? QStringLiteral("O livro novo") : QFileInfo(arquivo).fileName())) {
    case Alteracoes::Gravar: return GravaTexto();
    case Alteracoes::Descartar:
        copias.Descarta(arquivo);
        documento->setModified(false);
        return true;
    case Alteracoes::Cancelar: break;
    }
    return false;
}

void JanelaPrincipal::GuardaCopia()
{
    if (!documento->isModified())
        return;
    copias.Guarda(ArquivoDoLivro(), LinhasDoDocumento(*documento));
}

void JanelaPrincipal::OfereceCopias()
{
    for (const CopiaDeSeguranca::Copia& c : copias.Copias()) {
        QTextDocument arquivo;
        const bool temArquivo = !c.arquivoDoLivro.isEmpty() && CarregaLivro(c.arquivoDoLivro, arquivo);
        const QStringList antes = temArquivo ? LinhasDoDocumento(arquivo) : QStringList();
        const bool aceita = antes != c.linhas && ofereceCopia(c.arquivoDoLivro, DiferencasDeLinhas(antes, c.linhas));
        // Taken back or not, the copy has been offered: it is not asked about again.
        copias.Descarta(c.arquivoDoLivro);
        if (!aceita)
            continue;
        if (temArquivo)
            CarregaPasta(*jogo, *documento, c.arquivoDoLivro, DirProg);
        else
            ColocaModelo(*jogo, *documento, DirProg);
        PoeLinhas(*documento, c.linhas);
        documento->setModified(true); // taken back, not yet saved
        MostraPastaNoEditor(jogo->dirJogo());
        GuardaCopia();
        return; // one text in the editor at a time; any other copy waits for the next start
    }
}

void JanelaPrincipal::closeEvent(QCloseEvent* e)
{
    if (PodeDeixarOTexto()) {
        // A round under way is left where it stands: its next wait ends it, and the game is
        // called no more.
        if (emHandler_)
            mundo.Abandona();
        fila_.clear();
        e->accept();
        return;
    }
    e->ignore();
}

void JanelaPrincipal::MostraEstadoDoTexto()
{
    if (editor_)
        editor_->MostraEstado(ArquivoDoLivro(), documento->isModified());
}

void JanelaPrincipal::AlternaVariaveis()
{
    JanelaDeVariaveis()->AlternaVisivel();
}
