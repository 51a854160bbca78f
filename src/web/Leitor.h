// The web reader: answers every request below "/ler/" from the library's catalogue and books.
// It keeps no reader's game between requests: the game travels sealed with each request, so
// any process holding the same key answers any request of any game.
#pragma once
#include "web/Acervo.h"
#include "web/MemoriaWeb.h"
#include "web/Partida.h"
#include "web/Pedido.h"
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

struct Resposta {
    int status = 200;
    QByteArray tipo = "text/html; charset=utf-8";
    QByteArray corpo;
    QList<std::pair<QByteArray, QByteArray>> cabecalhos;
};

struct OpcoesLeitor {
    QString biblioteca;               // the library folder
    QByteArray chave;                 // seals the games' state
    std::optional<uint64_t> semente;  // every new game draws from this seed (tests); else at random
    qint64 memoriaPaginas = 48 << 20; // bytes of pages presented again kept; 0 keeps none
};

// The most a request body may carry: a game's state and a saved game are far smaller.
inline constexpr int MaximoCorpo = 64 * 1024;

class Leitor {
public:
    explicit Leitor(OpcoesLeitor opcoes);
    Resposta Atende(const Pedido& pedido);

    // A picture as a PNG, encoded once per distinct picture.
    QByteArray Png(const QImage& figura);

private:
    // The PNG kept under `chave`, encoded from `figura` when missing.
    QByteArray PngGuardado(const QByteArray& chave, const QImage& figura);
    // The portrait and the dice strips as the answer's JSON object of PNGs, made once per `nome`,
    // their three names by their pixels (`pixels`, from `ChaveDosPixels`) joined.
    QByteArray FigurasJson(const QByteArray& nome, const QByteArray (&pixels)[3], const Jogo& jogo);
    // A screen picture's name: a keyed hash of the book and of the pixels (`ChaveDosPixels`), which no asker can
    // make for a picture this server did not draw for them, nor move to another book.
    QByteArray NomeDaTela(const QString& local, const QByteArray& pixels) const;
    Resposta Livro(const Pedido& pedido, const LivroDoAcervo& livro);
    // A click: the game it plays on, then its action.
    Resposta Joga(const Jogada& jogada, const LivroDoAcervo& livro);
    // The game a click plays on, new or the state's, put in `partida` and `estado`; the refusal
    // when the state does not open, or belongs to an older version of the book that the click
    // does not carry on.
    std::optional<Resposta> PoeEmJogo(const Jogada& jogada, const LivroDoAcervo& livro, Partida& partida, EstadoWeb& estado);
    // The page as it stands after a click: everything the page shows, the screen's picture and
    // the portrait and dice strips only when they may have changed (`tudo`: the page is drawn anew).
    Resposta RespostaDaPagina(Partida& partida, const EstadoWeb& estado, const LivroDoAcervo& livro,
                              const QByteArray& figurasDaPagina, bool tudo);
    Resposta HtmlDoLivro(const LivroDoAcervo& livro, const QString& origem);
    Resposta AberturaDoLivro(const LivroDoAcervo& livro);
    // The picture the author chose as the cover, as a PNG; the opening picture without one.
    Resposta CapaDoLivro(const LivroDoAcervo& livro);
    // The index page of the catalogue as it stands.
    Resposta Indice();
    Resposta ArquivoDoLivro(const LivroDoAcervo& livro, const QString& nome);
    // The screen's picture named in `tela`, for a state of the book; drawn again from its state
    // when this process lacks it.
    Resposta TelaDoJogo(const TelaPedida& tela, const LivroDoAcervo& livro);
    // The sealed state as sent, opened, when it is this book's.
    std::optional<EstadoWeb> AbreEstado(const QByteArray& selado, const LivroDoAcervo& livro) const;
    // A state of an older version of the book as a saved game of its character and values, read
    // over the book as it is now; the page it stood on, when that page is still in the book.
    struct JogoDeOutraVersao {
        QByteArray salvo;
        uint64_t gerador = 0;
        int pagina = 0;
    };
    std::optional<JogoDeOutraVersao> DeOutraVersao(const EstadoWeb& estado, const LivroDoAcervo& livro);
    // A state of an older version of the book put in `partida` when the click carries it on
    // (`continua`) and its page is still in the book; else the refusal that offers it.
    std::optional<Resposta> PoeDeOutraVersao(const EstadoWeb& lido, const LivroDoAcervo& livro, Partida& partida, bool continua);
    // A named game of the game as it stands: the saved game's bytes, its page, character and a
    // small picture of its screen, and the state once its place was noted.
    Resposta Salvo(Partida& partida, const QString& nome, const EstadoWeb& estado);

    OpcoesLeitor opcoes_;
    Acervo acervo_;
    MemoriaWeb memoria_;
    MemoriaPaginas paginas_;
    QMutex travaPng_;
    QHash<QByteArray, QByteArray> pngs_;        // by a hash of the pixels, a screen's by its book and name
    QHash<QByteArray, QByteArray> figurasJson_; // by the three pictures' names
    QMutex travaIndice_;
    std::pair<QByteArray, QByteArray> indice_; // the catalogue's reading and its index page
};

// An error page as the answer.
Resposta RespostaDeErro(int status, const QString& mensagem);
// An answer of the game or of publishing, which no cache may keep.
Resposta RespostaSemCache(int status, const QByteArray& tipo, const QByteArray& corpo);
