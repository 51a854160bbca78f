// One game of one request: made from the book, brought to where the sealed state says the reader
// stands, played one step, and sealed again. Nothing of it outlives the request.
#pragma once
#include "motor/Jogo.h"
#include "web/Acervo.h"
#include "web/MemoriaWeb.h"
#include "web/MundoWeb.h"
#include <QTextDocument>
#include <QVarLengthArray>
#include <memory>
#include <optional>

// What the browser carries between requests, sealed: the book and its text's fingerprint, the
// game's data before the page on screen was presented (so it can be drawn again, pixel for
// pixel) and the data now.
struct EstadoWeb {
    QString local;
    QByteArray impressao;
    QByteArray antes; // empty before any page
    QByteArray agora;
};
QByteArray EscreveEstado(const EstadoWeb& e);
std::optional<EstadoWeb> LeEstado(const QByteArray& bytes);

// The most pixels of a picture the web reader decodes: four screens' worth (1280 x 850). Every
// picture of a book is drawn on one screen, and its pixels are memory all readers share.
inline constexpr qint64 PixelsPorFiguraWeb = 4 * LarguraTela * AlturaTela;

// A book as one thread last read it: its text, and the game as its opening lines left it.
struct LivroAberto {
    QByteArray impressao; // of the text it was made from
    QByteArray geracao;   // of the book's folder it was made from
    std::shared_ptr<QTextDocument> documento;
    // Its reader, which remembers each line's kind: the text never changes once laid out.
    std::shared_ptr<TextoLivro> texto;
    QString dirJogo;
    std::shared_ptr<const PaginaRefeita> inicio; // empty until a game of it was made
};

class Partida {
    const LivroAberto aberto_; // first: the text below is its document

public:
    // The book loaded and its opening lines run, as the run button does; the title line (`vista().Titulo`) tells why
    // when the text is no standard one (then `Pronta` is false).
    Partida(const LivroDoAcervo& livro, MemoriaFiguras* memoria);
    bool Pronta() const { return pronta_; }

    // A new game: the opening picture clicked.
    void Abre(uint64_t semente);
    // Back to where the state stands; false when its data do not read. With `paginas`, a page
    // presented again is kept there, and taken from there instead of being presented again.
    bool Retoma(const EstadoWeb& estado, MemoriaPaginas* paginas = nullptr);
    // The state after what was played.
    EstadoWeb Estado(const EstadoWeb& anterior) const;
    // The screen's name: its picture's pixels (`ChaveDosPixels`) and the strokes still to be
    // painted on it. The same page presented from the same data has the same name in any process.
    QByteArray ChaveDaTela();
    // A picture's name by its pixels (`ChaveDosPixels`), read once per picture of this game.
    QByteArray PixelsDe(const QImage& figura);

    // Runs a handler as the window does: an error report ends it and is kept to be shown, as
    // is the reason a picture was refused for its pixels.
    void Protege(const std::function<void()>& acao);

    std::shared_ptr<QTextDocument> documento = aberto_.documento;
    TextoLivro& texto = *aberto_.texto;
    MundoWeb mundo;
    Jogo jogo{texto, mundo};
    QString erro; // the last error report, empty when none

private:
    // The data the thread's book kept as its opening lines left them, if it kept them.
    void LeInicio();
    bool RefazPagina(const EstadoWeb& estado, MemoriaPaginas* paginas);
    void RepoeFiguras();
    PaginaRefeita Fotografa();
    void Veste(const PaginaRefeita& pagina);
    bool pronta_ = false;
    // Pictures named so far, held so that their pixels cannot change under their names.
    QVarLengthArray<std::pair<QImage, QByteArray>, 8> nomeadas_;
};

// The page on screen as text: its text lines without tags, from its marker to its choices.
QStringList TextoDaPagina(const Jogo& jogo);
