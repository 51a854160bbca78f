// The editor page 'Edicao': the book text, tag menu, colour palettes, find, and the
// buttons that save, test and preview the book.
#pragma once
#include "bancada/Verificador.h"
#include "editor/janelas/CaixaTexto.h"
#include "motor/TextoLivro.h"
#include "publicacao/DadosPublicacao.h"
#include "publicacao/EnvioLivro.h"
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class BarraMedidor;
class BotaoImagem;
class BotaoPele;
class JanelaMapa;
class JanelaRelatorio;
class JanelaTexto;
class JanelaVersoes;
class Versoes;
class QComboBox;
class PainelBusca;
class QSpinBox;
class QTimer;
class BotaoQuadros;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextDocument;
class RevisaoAoVivo;

class AbaEditor : public QWidget {
    Q_OBJECT
public:
    // `documento` holds the book's text and outlives the page; make it with `NovoDocumento`.
    AbaEditor(QWidget* pai, QTextDocument* documento, const QImage& btUp, const QImage& btDw, const QColor& corAba);
    // An empty document the page can show.
    static std::unique_ptr<QTextDocument> NovoDocumento();

    CaixaTexto* Texto;
    // The book's pages, to go to one's marker line.
    QComboBox* Paginas;
    // The text in a window of its own (F11), made when first asked for.
    QPushButton* btJanelaPropria;
    JanelaTexto* JanelaPropria = nullptr;
    QLabel* RotuloPasta;
    // The book's file and whether the text has changes not saved.
    QLabel* EstadoGravacao;
    BotaoPele* btGravarComo;
    // "Versões…": the versions the saves replaced, beside today's text, and their restoring.
    BotaoPele* btVersoes;
    JanelaVersoes* JanelaDeVersoes = nullptr;
    // Set by the shell: where the saves keep the versions they replace.
    const Versoes* versoes = nullptr;
    void AbreVersoes();
    QLabel* Espectro;
    QLabel* Amostras;
    QLabel* AmostraCor;
    QLineEdit* CampoTag;
    QListWidget* MenuModelos;
    QPushButton* BotaoVariaveis;
    BotaoQuadros *btPesq, *btIns, *btSave, *btVer;
    BotaoImagem* TesJog;
    // Find and replace, over the bottom of the text (Ctrl+F, Ctrl+H, btPesq), and renumbering.
    PainelBusca* Procura;
    BotaoPele* btRenumerar;

    // The author's workbench: the checker's list beside the text, the random play-tester's
    // report and the map, all following the book in `Texto`.
    QPushButton *btVerificar, *btJogar, *btMapa;
    QSpinBox* Vezes; // how many games "Jogar N vezes" plays
    QWidget* PainelProblemas;
    QLabel* ResumoProblemas;
    QListWidget* Problemas; // one item per problem; its data is the line, from 0
    JanelaMapa* Mapa = nullptr;
    JanelaRelatorio* Relatorio = nullptr;

    // Publishing: the book sent to the library's server, its progress, and the reader's link
    // shown in the list's panel with a button that copies it.
    BotaoPele *btPublicar, *btRetirar, *btCopiarLink;
    BarraMedidor* MedidorEnvio;
    QLineEdit* LinkPublicado;
    // Set by the shell: the client that sends (with the main page's server and the club's
    // login), and the file of the book being edited, "NOME.txt" in its folder.
    EnvioLivro* envio = nullptr;
    std::function<QString()> arquivoDoLivro;
    // Runs the publishing's clicks and its end, so a reported failure in them is shown as the
    // shell shows its handlers'; set by the shell.
    Protecao protege;
    // Asks what the library shows of the book ("Publicar…"), from the fields last published and
    // the pictures the book shows; nothing when the author gives up. Set by the shell to the
    // dialog; unset, the fields last published go again as they are.
    using PerguntaPublicacao = std::function<std::optional<DadosPublicacao>(const DadosPublicacao&, const QStringList& figuras)>;
    PerguntaPublicacao perguntaPublicacao;
    // How long the list of pages waits after the last keystroke before following the text.
    int esperaEdicao = 300;
    // The text checked, spell-checked and counted as the author types; the list, the map and
    // the status line below the text follow it.
    RevisaoAoVivo* Revisao;
    QLabel* Contagem;
    BotaoPele* btEstatisticas;
    // "Edição…": the book as a PDF or an EPUB (DialogoEdicao); a book never saved has no folder
    // for its numbering, so the author is asked to save it first.
    BotaoPele* btEdicao;
    void AbreEdicao();
    // Each page's words, choices, endings, fights, dice tests and pictures, in a table.
    void MostraEstatisticas();
    // The page under the caret as the engine draws it, beside the text, following the caret and
    // the typing; a click on one of its choices takes the caret to that page.
    BotaoPele* btPagina;
    QWidget* PainelPagina;
    QLabel *TelaPagina, *TituloPagina;
    QListWidget* EscolhasPagina;
    void MostraPaginaAoLado(bool visivel);
    // Shows a dialog the page made and waits for it; a test may look at it instead.
    std::function<void(QDialog&)> abreDialogo;

    // Shows the book's file (empty: a new book, never saved) and whether the text has changes
    // not saved.
    void MostraEstado(const QString& arquivo, bool alterado);

    // Puts the colour of a palette pixel into the tag field.
    void PegaCor(QLabel* paleta, QPoint ponto);
    void EscolheModelo(int entrada);
    void Insere();
    // The line of the caret, counted from 0.
    int LinhaDoCursor() const;

    // Checks the book and shows the list beside the text.
    void Verifica();
    // Plays the book `Vezes` times at random and shows the report.
    void JogaVezes();
    void AbreMapa();
    // Puts the caret at the start of a line (from 0) and shows it.
    void VaiParaLinha(int linha);
    // The marker line the presenter finds for a page, or -1.
    int LinhaDaPagina(int pagina) const;
    // Fills the list of pages from the text.
    void ListaPaginas();
    void AbreJanelaPropria();
    // Asks for the fields, remembers them beside the book, then checks, packages and sends the
    // book; shows the link, or why not with the lines it names.
    void Publica();
    // The pictures the book's text shows and its folder holds, each once, in name order.
    QStringList FigurasDoLivro(const QString& arquivo) const;
    // Removes the book from the server.
    void Retira();

signals:
    void testar();
    void verPressionado();
    void verSolto();
    void salvar();
    void salvarComo();
    void alternaVariaveis();
    // A book was published or removed: the catalogue shown elsewhere is out of date.
    void publicacaoMudou();
    // Publishing or removing failed: `mensagem` says why, for the shell's message box.
    void envioFalhou(const QString& mensagem);
    // The author changed the text's font size, in either box.
    void tamanhoFonteMudou(int pontos);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void MontaBancada();
    // The book's folder, where its pictures and sounds must be: the folder shown above the text.
    QString PastaDoLivro() const;
    void MontaRevisao();
    // Shows the last revision in whichever of the list and the map is showing.
    void SegueTexto();
    void MostraContagem();
    // The checker's problems as marks in the text box's gutter.
    void MarcaAMargem();
    void MontaPaginaAoLado();
    void DesenhaPaginaAoLado();
    void MostraProblemas(const Verificacao& v);
    void MostraPainel(bool visivel);
    // Shows `painel` beside the text (the problems or the page under the caret), the other
    // hidden; none gives the text its whole width.
    void MostraAoLado(QWidget* painel);
    void MontaGravacao();
    void MontaPublicacao();
    void MontaPaginas();
    // The caret and the focus back from the own window.
    void FechaJanelaPropria();
    void MontaBusca();
    // Starts one publishing action, `inicia` given what its end does; the buttons are held and
    // the gauge follows it until then.
    void Envia(const std::function<void(FimEnvio)>& inicia, const QString& feito);
    // The action ended: the buttons and the gauge back, and what came of it shown.
    void TerminaEnvio(const ResultadoEnvio& r, const QString& feito);
    void MostraEnvio(const ResultadoEnvio& r, const QString& feito);

    std::unique_ptr<TextoLivro> livro_;
    QMetaObject::Connection progressoEnvio_; // the gauge following the publishing under way
    // The panel holds a publishing's report: the live check's next result leaves it until the text
    // changes or the author asks for a check.
    bool relatoDeEnvio_ = false;
    QTimer* paginaAoLado_;
    QTimer* paginas_;
};
