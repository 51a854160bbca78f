// The game: the state record, the screen pictures and the controls' data, and every
// operation of the book runtime and the markup interpreter. Widgets only show this data.
#pragma once
#include "motor/ArquivosDoLivro.h"
#include "motor/EstadoJogo.h"
#include "motor/Historico.h"
#include "motor/JogosSalvos.h"
#include "motor/Mundo.h"
#include "motor/ObservadorDoJogo.h"
#include "motor/Pinceladas.h"
#include "motor/RitmoDados.h"
#include "motor/Tags.h"
#include "motor/TextoLivro.h"
#include "motor/Vista.h"
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <QRect>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class ErroRelatado;

// A picture with its canvas's fill (brush) and outline (pen) colours.
struct Quadro {
    QImage imagem;
    uint32_t corPincel = 0xFFFFFF;
    uint32_t corCaneta = 0x000000;
};

// A picture placed on a notebook page.
struct Figura {
    QImage imagem;
    QPoint pos;
};

// The notebook's pages, by index.
enum class Aba : int { Abertura = 0, Jogo = 1, Extra = 2, Ebook = 3, Principal = 4, Edicao = 5, Fotos = 6, Workshop = 7 };

// What the variables window shows; it never reads the game state itself.
struct Variaveis {
    int ForcaMax = 0, ForcaAtual = 0, PoderMax = 0, PoderAtual = 0, SorteMax = 0, SorteAtual = 0;
    int Sorteado = 0;
    bool operator==(const Variaveis&) const = default;
};

// The workbench's rehearsal of a book: the screen pictures are measured but not painted, and
// each picture file is read once for every game that shares it. The program never sets it.
struct Ensaio {
    QHash<QString, QImage> figuras; // by reading rule and path
    QHash<QString, QString> falhas; // the error text of a picture that could not be read
    // Why the picture at `caminho` could not be read, by either rule; empty if it could.
    QString FalhaDe(const QString& caminho) const;
};

// Decoded pictures kept across games by a program that plays many of them (the web reader,
// whose threads share it). The key is the reading rule, ":" and the path.
class MemoriaFiguras {
public:
    virtual ~MemoriaFiguras() = default;
    virtual QImage Lembra(const QString& chave, const std::function<QImage()>& le) = 0;
};

// The game's pictures but the screen.
struct FigurasDoJogo {
    QImage buf, aber, painel, foto, dadoAt, dadoDf, matDadAt, matDadDf, galeria, folha;
};

inline constexpr int LarguraTela = 640;
inline constexpr int AlturaTela = 425;
inline constexpr int TopoEscolhas = 345;
// Page colour of the shipped skin: red 148, green 162, blue 181.
inline constexpr uint32_t CorAbaPadrao = 0xB5A294;

class Jogo {
public:
    Jogo(TextoLivro& texto, Mundo& mundo);

    // --- Data the widgets show, read through these -----------------------------------
    const EstadoJogo& estado() const { return estado_; }
    // The current book's folder, where its pictures, sounds and "jogo.rec" are.
    const QString& dirJogo() const { return dirJogo_; }
    void MudaDirJogo(const QString& dir) { dirJogo_ = dir; }
    // The current book's name, its text being dirJogo() + NomeLivro() + ".txt": the file it was
    // opened from, downloaded as or saved as; empty for a new book not yet saved. The title line
    // may say other things.
    const QString& NomeLivro() const { return nomeLivro_; }
    void NomeiaLivro(const QString& nome) { nomeLivro_ = nome; }
    // While the library downloads a book into the current folder.
    bool baixandoJogo() const { return baixandoJogo_; }
    void MarcaBaixandoJogo(bool baixando) { baixandoJogo_ = baixando; }
    // The skin's page colour.
    uint32_t corAba() const { return corAba_; }
    void MudaCorAba(uint32_t cor) { corAba_ = cor; }

    const Quadro& telao() const { return telao_; } // the screen picture, with the page-text font below
    const Fonte& fonteTela() const { return fonteTela_; }
    const Quadro& buf() const { return buf_; } // the page background
    const Figura& aber() const { return aber_; }
    const QImage& painel() const { return painel_; } // the character panel's picture
    const QImage& foto() const { return foto_; }
    const QImage& dadoAt() const { return dadoAt_; }
    const QImage& dadoDf() const { return dadoDf_; }
    const QImage& matDadAt() const { return matDadAt_; }
    const QImage& matDadDf() const { return matDadDf_; }
    const QImage& galeria() const { return galeria_; }
    const QImage& folha() const { return folha_; } // the photo sheet the album takes its portraits from
    // The pictures the shell draws in code, the book's folder and the 'Fotos' page put in.
    void MudaAbertura(const QImage& imagem) { aber_.imagem = imagem; }
    void MudaPainel(const QImage& imagem) { painel_ = imagem; }
    void MudaGaleria(const QImage& imagem) { galeria_ = imagem; }
    void MudaFolha(const QImage& imagem) { folha_ = imagem; }
    void MudaMatDadAt(const QImage& imagem) { matDadAt_ = imagem; }
    void MudaMatDadDf(const QImage& imagem) { matDadDf_ = imagem; }
    // Every picture but the screen, as the web reader keeps a presented page, and put back so.
    FigurasDoJogo figuras() const;
    void VesteFiguras(const FigurasDoJogo& f);
    // Where each die's picture was last cut from its strip, with both pictures' cache keys then:
    // the web reader shows the strip itself at that place, and need not search for it.
    struct CorteDeDado {
        qint64 dado = 0, faixa = 0;
        int x = -1;
    };
    const CorteDeDado& CorteDoAtaque() const { return corteAt_; }
    const CorteDeDado& CorteDaDefesa() const { return corteDf_; }

    const Vista& vista() const { return vista_; }
    // A message or the book's name on the main page's title line: the one label that code
    // outside the engine sets.
    void MostraNoTitulo(const QString& texto) { vista_.Titulo.texto = texto; }

    // The notebook's page shown and its colour.
    Aba aba() const { return caderno_.aba; }
    uint32_t corCaderno() const { return caderno_.cor; }
    // The page the window shows now, as the window says: nobody is told (compare `MudaAba`).
    void AnotaAba(Aba aba) { caderno_.aba = aba; }
    // The notebook back in the page colour, as leaving a game does.
    void VoltaACorDaAba() { caderno_.cor = corAba_; }

    const Variaveis& variaveis() const { return vars_; }

    // The page whose body the last presentation drew; -1 before any, or since it was forgotten:
    // the workbench forgets it to see whether a click presents a page.
    int paginaMostrada() const { return paginaMostrada_; }
    void EsquecePaginaMostrada() { paginaMostrada_ = -1; }
    // No page in the record: the editor's page forgets it to see whether a preview found one.
    void EsquecePagina() { estado_.Pagina = -1; }
    // The workbench checks or play-tests the book; see `Ensaio`.
    void Ensaia(Ensaio& ensaio) { ensaio_ = &ensaio; }
    // The workbench's check of one page's body, line by line: the pen at the top margin and the
    // marks of the marker at `linha` applied, then each body line run from its own line.
    void EnsaiaMarcas(int linha);
    void EnsaiaLinhaDoCorpo(int linha);
    // The web reader's way of playing: pictures decoded once in `memoria` for every game; no
    // steps kept for "Voltar", since each of its steps is a request and the browser keeps the
    // sealed state from before it; the screen's strokes kept (`AdiaTela`).
    void JogaComoNaWeb(MemoriaFiguras* memoria);
    // Strokes on the screen kept instead of painted: the web reader names a page's picture by
    // them (`TracosDaTela`) and paints them only when the picture is asked for.
    void AdiaTela() { adiaTela_ = true; }
    // How the dice's animation waits: the reader's setting. The web reader's page does its own
    // waiting, so it leaves this as it is.
    RitmoDados RitmoDosDados() const { return ritmoDados_; }
    void MudaRitmoDosDados(RitmoDados ritmo) { ritmoDados_ = ritmo; }
    // The screen with every kept stroke painted.
    const QImage& TelaPintada();
    // The strokes kept since the screen's picture was last set; empty unless `AdiaTela` was called.
    const QList<Pincelada>& TracosDaTela() const { return tracos_; }
    // The screen set to a picture, with the strokes still to be painted on it.
    void PoeTela(const QImage& imagem, QList<Pincelada> tracos = {});
    // A picture tag's line run again as it ran once: with the background's colours and the
    // character of then (the web reader's pages put back the pictures earlier pages set).
    void RefazFigura(const QString& linha, uint32_t pincel, uint32_t caneta, int personagem);
    // The portrait put back as the current character's; the panel and the variables stay.
    void RefazRetrato();
    // The characters' records as a saved game holds them, each one's place searched from the
    // start of the pages (the saved lines were another text's), then shown.
    void RetomaFichas(const std::array<FichaPers, 9>& fichas);
    // What the book's pictures and saved game may be; the web reader narrows it.
    const LimitesDoLivro& limites() const { return limites_; }
    void MudaLimites(const LimitesDoLivro& limites) { limites_ = limites; }

    // --- Handlers ------------------------------------------------------------------------
    // The run button and the editor's test button: the opening picture of the book in the editor.
    void RodaLivro();
    void ComecaJogo();
    void Escolhe(int k);
    void MostraPaginaDaLinha(int linhaCursor);
    void VoltaAoEditor();
    void TrocaPersonagem();
    void GravaJogo();
    void CarregaJogoGravado();
    // The saved game "jogo.rec" as bytes, and a load of such bytes as `CarregaJogoGravado` does it;
    // false when the file was refused or its numbers did not all read.
    QByteArray JogoSalvo() const;
    bool RecuperaJogo(const QByteArray& dados);
    // The current character's values and place noted in its record first, as "<prs*0>" does (the
    // saved game keeps each character's place as of its last switch or note), then those bytes:
    // a named game opens where the reader saved it, and GRV right after writes the same bytes.
    QByteArray JogoSalvoNoLugar();

    // A named game's exact state (FormatoJogoSalvo.h) for the saved game `salvo` written with it,
    // and the game put back as that state says, without the page run again (no draw, no sound,
    // no value changed twice). False, with the game untouched, when the bytes were written for
    // another book text or another saved game, by another version, or are damaged.
    QByteArray EstadoExato(const QByteArray& salvo) const;
    bool RepoeEstadoExato(const QByteArray& dados, const QByteArray& salvo);
    // The state's fields alone, without the file's head and checks.
    QByteArray CamposExatos() const;
    bool RepoeCamposExatos(const QByteArray& campos);

    // Named games, besides "jogo.rec": each a saved game in its format in the book folder's
    // "salvos/", with a small picture of its screen and its exact state. Opening one puts back
    // that state; one without it (an older version's), or whose state does not read, opens as
    // REC does. A bad name, a name in use (renaming), a missing or damaged saved game raise an
    // error report; opening one starts the history there.
    void SalvaComNome(const QString& nome);
    void AbreSalvo(const QString& nome);
    void RenomeiaSalvo(const QString& nome, const QString& novo);
    void ApagaSalvo(const QString& nome);
    // The named games, the newest first; their characters named as this game names them.
    QList<SalvoComNome> Salvos() const;

    // --- Taking steps back ---------------------------------------------------------------
    // A step is a choice (a move, a fight exchange, a dice test) or a press of Muda. `Volta`
    // puts the game back as it stood before the last step, its random draws included, so the
    // same step taken again draws the same; `Avanca` takes again a step taken back, until a new
    // step is taken. Each is false, and does nothing, when there is no such step or one runs.
    // Starting, previewing or loading a game forgets the steps.
    bool Volta();
    bool Avanca();
    int Voltas() const { return historico_.Voltas(); }
    int Avancos() const { return historico_.Avancos(); }

    // --- Runtime operations --------------------------------------------------------------
    // The opening lines from `LinhaBusca` on, and the header lines from `LinhaBusca` on;
    // each leaves `LinhaBusca` on the line after them, or on the line whose tag failed.
    void RodaAberturas();
    void RodaCabecalhos();
    void MostraPagina();
    // The page's background (`Buf`) put on the screen.
    void PoeFundo();
    // The body line at `LinhaVarre`, by its kind; false when the page ends there.
    bool LinhaDoCorpo();
    void MostraDados();
    void MostraPers();
    void Luta();
    void TesteDado();
    void RolaDado();
    // The die's picture cut from its strip at `x`, and the cut noted.
    void CortaDado(QImage& dado, CorteDeDado& corte, const QImage& faixa, int x);
    int ContaGiros(int faixa, int base);
    void PausaPasso();
    // A wait of the dice's animation, as long as the dice's pace makes it.
    void PausaDosDados(int ms);

    // --- Markup interpreter --------------------------------------------------------------
    // The tag at `PosLinha` in `LinhaAtual`, `PosLinha` moved past it; nothing when none follows.
    std::optional<TagLida> ProximaTag();
    // The tag's effect, a guarded tag's failure swallowed.
    void Executa(const TagLida& t);
    // The next tag of the line read and carried out.
    void ExecutaTag();
    // Runs every tag of `linha`; text outside tags is ignored.
    void RodaTags(const QString& linha);
    void DesenhaLinha();
    int MedeLinha();
    void TocaSom(const QString& nome);
    void AplicaMarcas();

    void AtualizaVariaveis(); // all six gauge values
    void MudaAba(Aba aba);
    // Loads a picture by the picture-file rule: "bmp" as a bitmap, anything else as JPEG.
    QImage CarregaPorRegra(const QString& nome) const;
    // Loads a picture choosing the format by the file's extension.
    QImage CarregaPorExtensao(const QString& nome) const;

    // The book text and the world outside the game: neither is the game's to own.
    TextoLivro& texto() const { return texto_; }
    Mundo& mundo() const { return mundo_; }
    // `o` hears what the game tells its observers from now on, for as long as it lives.
    void Anexa(ObservadorDoJogo& o) { observadores_.push_back(&o); }

private:
    friend struct TabelaTags;
    // The tests' one door to set a game's data directly (tests/AcessoDeTeste.h).
    friend struct AcessoDeTeste;
    friend void EnsaiaInicio(Jogo& jogo, const std::function<void(int linha, const ErroRelatado& erro)>& falha);
    // The parts of the game a step may change (Historico.cpp), and the pictures a named game
    // keeps (JogoExato.cpp).
    template <typename J, typename I, typename Par>
    friend void PartesDoPasso(J& j, I& i, Par par);
    template <typename F, typename J>
    friend void FigurasExatas(F& f, J& j);
    // The one list of the game's fields (CamposDoJogo.h) reaches the private ones too.
    template <typename F, typename J>
    friend void CamposDoJogo(F& f, J& j, int versao);
    // One step for the history: the moment before it when none is kept yet, and the moment
    // after it, however it ends. A rehearsal keeps none.
    class Passo {
    public:
        explicit Passo(Jogo& jogo);
        ~Passo();
        Passo(const Passo&) = delete;
        Passo& operator=(const Passo&) = delete;

    private:
        Jogo& jogo_;
    };
    std::shared_ptr<Instante> Captura() const;
    // A rehearsal and the web reader keep no steps.
    // A screen whose strokes are kept is never a step: the steps keep painted screens.
    bool GuardaPassos() const { return guardaPassos_ && !ensaio_ && !adiaTela_; }
    void Repoe(const Instante& instante);
    // The step `i` restored, when there is one; whether there was.
    bool RepoeSeHouver(const Instante* i);

    // The gauge for "frc", "pdr", "srt" and the like, by character index 0, 1, 2.
    Medidor& MedidorDe(int i);
    void MontaEscolhas();
    void LeEscolha(int k);
    int Sorteio(int n);
    bool SaltoAleatorio(const QString& marcador);

    // Tag effects
    void TagFonte(const TagLida& t);
    void TagEstilo(const TagLida& t);
    void TagAln(const TagLida& t);
    void TagMgl(const TagLida& t);
    void TagMgt(const TagLida& t);
    void TagEtl(const TagLida& t);
    void TagBkg(const TagLida& t);
    void TagCls(const TagLida& t);
    void TagFnd(const TagLida& t);
    void TagAbr(const TagLida& t);
    void TagPan(const TagLida& t);
    void TagNrv(const TagLida& t);
    void TagMedidor(int i, const TagLida& t);
    void TagPrs(const TagLida& t);
    void TagPts(const TagLida& t);
    void TagStd(const TagLida& t);
    void TagVdd(const TagLida& t);
    void TagFaixaDado(QImage& faixa, const TagLida& t);
    void TagDf(const TagLida& t);
    void TagDfs(const TagLida& t);
    void TagSom(const TagLida& t);
    void TagWeb(const TagLida& t);
    void TagSlp(const TagLida& t);

    // The roll at the heart of each half of an exchange and of a test, between two pauses.
    void RolaEntrePausas(int base, bool umDado);
    // A strike back: the other side rolls next, after a longer pause.
    void Revida(const QString& som, const QString& palavra, bool umDado, uint8_t vez);
    // Fight exchanges: each half returns whether the exchange goes on (`VezOgro` says with whom).
    bool AtaqueJogador();
    bool AtaqueOgro();
    // Copies the live gauges and place into the current character's record.
    void GuardaPers();
    // Captions of the dice: white for the die whose turn it is, dark red (blue-green-red) otherwise.
    static constexpr uint32_t CorLegendaVez = 0xFFFFFF;
    static constexpr uint32_t CorLegendaEspera = 0x000080;

    Fonte* FonteDoOperador(QChar oper);
    void PreencheRetangulo(Quadro& q, const QRect& r);
    // Paints a stroke on the screen, or keeps it while `adiaTela_`.
    void TracaNaTela(Pincelada t);
    // Reads a picture once per rehearsal (`chave` names the reading rule and the path).
    QImage Lembrada(const QString& chave, const std::function<QImage()>& le) const;
    const QFontMetrics& Metricas();
    // The advance of one character in the page-text font.
    int Avanco(QChar c);

    EstadoJogo estado_;
    QString dirJogo_;
    QString nomeLivro_;
    bool baixandoJogo_ = false;
    uint32_t corAba_ = CorAbaPadrao;
    Quadro telao_;
    Fonte fonteTela_;
    Quadro buf_;
    Figura aber_;
    QImage painel_;
    QImage foto_;
    QImage dadoAt_, dadoDf_;
    QImage matDadAt_, matDadDf_;
    QImage galeria_;
    QImage folha_;
    Vista vista_;
    struct {
        Aba aba = Aba::Principal;
        uint32_t cor = CorAbaPadrao;
    } caderno_;
    Variaveis vars_;
    int paginaMostrada_ = -1;
    Ensaio* ensaio_ = nullptr;
    LimitesDoLivro limites_;
    int espacos_ = 0; // the interpreter's
    TextoLivro& texto_;
    Mundo& mundo_;
    CorteDeDado corteAt_, corteDf_;
    MemoriaFiguras* memoria_ = nullptr; // without it every picture is read from its file
    bool guardaPassos_ = true;
    bool adiaTela_ = false;
    RitmoDados ritmoDados_ = RitmoDados::Animados;
    QFont fonteQt_;
    std::optional<QFontMetrics> metricas_;
    QRawFont fonteCrua_; // fonteQt_'s glyphs, for drawing a line's characters in one call
    Fonte fonteMedida_;
    std::array<int, 256> avancos_; // by character code, -1 until measured
    bool emAcao_ = false;
    int restoDaPausa_ = 0; // the milliseconds (0 to 3) the quick pace has carried, not yet waited
    Historico historico_;
    QString navegado_;        // the address the in-page browser was last sent to
    QList<Pincelada> tracos_; // strokes kept for the screen, in order
    // A die's pictures cut from a strip, by place: a roll shows the same few dozen again and again.
    struct CortesDeFaixa {
        QImage faixa; // held, so that no other picture's pixels come under its key
        std::array<QImage, 3 * 48> cortes;
    };
    std::array<CortesDeFaixa, 2> cortes_; // the attack die's, the defence die's
    std::vector<ObservadorDoJogo*> observadores_;
    // Tells every observer `evento`.
    template <typename... Param, typename... Arg>
    void Avisa(void (ObservadorDoJogo::*evento)(Param...), const Arg&... arg) const
    {
        for (ObservadorDoJogo* o : observadores_)
            (o->*evento)(arg...);
    }
};
