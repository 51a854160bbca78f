// The main window: borderless, shaped from its skin, with the notebook of eight pages.
// It owns the book text, the game and the seam, and turns clicks into the game's handlers.
#pragma once
#include "arquivos/Chaveiro.h"
#include "arquivos/Configuracao.h"
#include "biblioteca/Biblioteca.h"
#include "biblioteca/IndiceEbook.h"
#include "editor/CopiaDeSeguranca.h"
#include "editor/Versoes.h"
#include "motor/Jogo.h"
#include "motor/TextoLivro.h"
#include "principal/MundoQt.h"
#include "publicacao/DadosPublicacao.h"
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Arrasto;
class EnvioLivro;
class BotaoImagem;
class AbaChat;
class AbaEbook;
class AbaEditor;
class AbaFotos;
class AbaAbertura;
class AbaJogo;
class AbaPrincipal;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QTextDocument;
class SalaChat;
class JanelaVariaveis;
class JanelaSalvos;

// It hears the game as its observer: the notebook page the game asks for, a book run, the
// in-page browser, each of which stops what the window has under way.
class JanelaPrincipal : public QWidget, private ObservadorDoJogo {
    Q_OBJECT
public:
    // `dirProg` is the program's folder, ending in a separator; empty means the executable's.
    // `chaveiro` keeps the club's password; none: no keyring (the password stays in the file).
    explicit JanelaPrincipal(const QString& dirProg = {}, QWidget* pai = nullptr, std::unique_ptr<Chaveiro> chaveiro = {});
    ~JanelaPrincipal() override;

    const QString DirProg;
    const QImage Pele; // the skin
    MundoQt mundo;
    // The book's text: the editor page shows it, the game and the library read it.
    std::unique_ptr<QTextDocument> documento;
    std::unique_ptr<TextoLivro> livro;
    std::unique_ptr<Jogo> jogo;
    // The variables window, made on its first use: most sessions never open it.
    JanelaVariaveis* JanelaDeVariaveis();
    // The named games window, made on its first use.
    JanelaSalvos* JanelaDeSalvos();
    // The six settings boxes' values; the boxes show them and write what is typed back.
    Configuracao Campos;
    std::unique_ptr<Biblioteca> biblioteca;
    // Publishing the edited book to the library's server, from the editor page.
    std::unique_ptr<EnvioLivro> envio;

    QStackedWidget* Caderno;
    AbaPrincipal* Principal;
    // The pages not shown at start are made on their first use, through these: making them with
    // the window cost the start most of its time. The notebook keeps each one's place with an
    // empty page until then.
    AbaAbertura* Abertura();
    AbaJogo* AbaDoJogo();
    AbaEditor* Editor();
    AbaEbook* Ebook();
    AbaFotos* Fotos();
    AbaChat* Workshop();
    std::unique_ptr<SalaChat> chat;
    BotaoImagem *btEdic, *btGraf, *btInstr, *btPrinc, *btWork, *BtMin, *btFim;
    QLabel* FundoPele;
    QLabel* LogoDaBarra;

    // The general error report; a message box unless a test replaces it.
    std::function<void(const QString&)> relataErro;
    // Whether the club's password may go in clear (http) to `servidor`: a question box unless
    // a test replaces it. Asked once per server; the answer is kept in the settings file.
    std::function<bool(const QString& servidor)> perguntaSenha;
    // What the library shows of a book being published: the editor's "Publicar…" dialog unless a
    // test replaces it.
    std::function<std::optional<DadosPublicacao>(const DadosPublicacao&, const QStringList& figuras)> perguntaPublicacao;

    // Runs a handler: a reported failure ends it and shows its text; the window redraws after.
    // A handler asked for while another runs (a fight round waits between its frames) waits
    // for it to end and runs next, in the order asked. A download's or a publishing's end is
    // such a handler.
    void Protege(const std::function<void()>& acao);
    // Runs a handler that never enters the game (a page change, the variables window, the end
    // button) at once, even while another runs; a reported failure is shown the same way.
    void ProtegeJa(const std::function<void()>& acao);
    // Shows the game's data in every widget.
    void Redesenha();
    void MostraAba(Aba aba);

    // Navigation and the main page's buttons.
    void VaiAoPrincipal();
    void VaiAsInstrucoes();
    void VaiAoEditor();
    void VaiAsFotos();
    void VaiAoWorkshop();
    void Encerra();
    void NovoLivro();
    void AbreLivro();

    // The file the book being edited is saved to: the one it was loaded from, downloaded to or
    // last saved as; empty for a new book not yet saved. Never the title line's words.
    QString ArquivoDoLivro() const;
    // Saves the book to its file, asking for a folder and a name first when it has none.
    // Whether it was saved.
    bool GravaTexto();
    // Asks for a folder and a name and saves the book there: its file from then on. Whether it
    // was saved.
    bool GravaTextoComo();
    // With changes not saved, asks whether to save them, drop them or stay. Whether the text may
    // be left (replaced or closed).
    bool PodeDeixarOTexto();
    // Keeps the unsaved text in the user's data folder; every 30 s while there are changes.
    void GuardaCopia();
    // At start: offers back, one by one, the texts a crash or a kill left unsaved, with what
    // differs from their files.
    void OfereceCopias();
    // Where the copies are kept.
    CopiaDeSeguranca copias{CopiaDeSeguranca::PastaPadrao()};
    // Where each save keeps the version it replaces; the editor page lists them.
    Versoes versoes{Versoes::PastaPadrao()};

    // The answers a person gives; message boxes and file dialogs unless a test replaces them.
    enum class Alteracoes { Gravar, Descartar, Cancelar };
    std::function<Alteracoes(const QString& livro)> perguntaAlteracoes;
    // The file to save as, starting from `sugestao`; empty when cancelled.
    std::function<QString(const QString& sugestao)> escolheArquivoGravar;
    // A yes-or-no question, such as whether to replace another file.
    std::function<bool(const QString& pergunta)> confirma;
    std::function<void(const QString& aviso)> avisa;
    // What the person asked of the network (the catalogue, a book, the club, publishing) failed:
    // a message box with why and what to do, unless a test replaces it.
    std::function<void(const QString& mensagem)> avisaFalha;
    // Whether to take back the unsaved text of `livro` (its file, or empty), told what differs.
    std::function<bool(const QString& livro, const QString& diferencas)> ofereceCopia;
    void AlternaVariaveis();
    // Shows the named games of the book being played.
    void MostraSalvos();
    void AbortaDownload();
    // The file the load dialog returns; a test may replace the dialog.
    std::function<QString()> escolheLivro;

    // The application's name where the desktop shows it: "Quelar".
    static void TituloDaAplicacao();
    // The region of the skin's pixels that are not magenta, row by row.
    static QRegion RegiaoDaPele(const QImage& pele);

protected:
    bool event(QEvent* e) override;
    // With changes not saved, asks first; the window stays when the person says so.
    void closeEvent(QCloseEvent* e) override;

private:
    // What the game tells the window.
    void AbaPedida(Aba aba) override;
    void LivroVaiRodar() override;
    void NavegadorDaPaginaAbre() override;
    // A book download's file in flight stops, when a download runs; it goes on with its next file.
    void InterrompeDownloadEmCurso();
    void MontaBarra();
    void MontaAbas();
    // Puts a page made on its first use in the place kept for it, shown if that place was.
    void ColocaAba(Aba aba, QWidget* pagina);
    void Liga();
    // Mirrors a settings box and its value both ways.
    void LigaCaixa(QLineEdit* caixa, QString Configuracao::*campo);
    // The folder the editor page shows above the text: the book's, where its files must be.
    void MostraPastaNoEditor(const QString& pasta);
    // A named game's action, then the list as it stands; `fecha` hides the window when it worked.
    void NoSalvo(const std::function<void()>& acao, bool fecha = false);
    // Runs `acao` through `Protege` on every `sinal` of `emissor`.
    template <typename Emissor, typename Sinal>
    void AoSinal(Emissor* emissor, Sinal sinal, std::function<void()> acao)
    {
        connect(emissor, sinal, this, [this, acao] { Protege(acao); });
    }
    // The same through `ProtegeJa`, for handlers that never enter the game.
    template <typename Emissor, typename Sinal>
    void AoSinalJa(Emissor* emissor, Sinal sinal, std::function<void()> acao)
    {
        connect(emissor, sinal, this, [this, acao] { ProtegeJa(acao); });
    }
    // Runs `acao`, showing a reported failure; a round left as the window closes ends it quietly.
    void Executa(const std::function<void()>& acao);
    // Runs the handlers asked for while another ran, in order, once none runs.
    void RodaFila();
    // The dice's pace chosen on the game page: the game follows it and the settings file keeps it.
    void MudaRitmoDados(RitmoDados ritmo);
    // Opens the e-book's first page and shows its index, once the window has been activated.
    void PreparaEbook();
    void LigaBiblioteca();
    void RedesenhaBiblioteca();
    void AtivaJanela();
    void CarregaConfig();
    void GravaConfig();
    // The settings as the file keeps them: the password moved to the keyring when there is one;
    // the title line says once when there is none.
    Configuracao CamposParaOArquivo();
    // Writes the settings file now; a failure is reported.
    void GravaConfigJa();
    // The editor's font size kept at once, as the author sets it.
    void GravaFonteDoEditor(int pontos);
    // Each settings box with the value it shows.
    std::vector<std::pair<QLineEdit*, QString Configuracao::*>> CaixasCampos() const;
    void MostraCampos();
    // Saves the text to `arquivo` when every character fits its file; the text is then saved.
    bool GravaEm(const QString& arquivo);
    // Shows on the editor page whether the text has changes not saved.
    void MostraEstadoDoTexto();

    std::unique_ptr<Chaveiro> chaveiro_;
    GuardaSenha senha_;
    Arrasto* arrasto_;
    AbaAbertura* abertura_ = nullptr;
    AbaJogo* abaDoJogo_ = nullptr;
    AbaEditor* editor_ = nullptr;
    AbaEbook* ebook_ = nullptr;
    AbaFotos* fotos_ = nullptr;
    AbaChat* workshop_ = nullptr;
    QString pastaEditor_;
    QTimer* relogioCopia_;
    // The e-book's index, read at the first activation.
    Contorno indiceEbook_;
    JanelaVariaveis* janelaVariaveis_ = nullptr;
    JanelaSalvos* janelaSalvos_ = nullptr;
    bool ativada_ = false;
    bool appAtiva_ = false;
    bool emHandler_ = false;
    // The handlers asked for while another ran, waiting for it to end.
    std::vector<std::function<void()>> fila_;
    int cursorEscondido_ = 0;
};
