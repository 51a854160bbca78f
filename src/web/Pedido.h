// A request to the web reader as the HTTP glue hands it over, and what it asks of a book, read
// once at the edge: the route its fields choose and, for a click, the action as a type.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <variant>

// A request as the HTTP glue hands it over: the path below "/ler/" already percent-decoded,
// the query's and the body's fields together (a multipart body's file among them).
struct Pedido {
    QByteArray metodo; // "GET", "HEAD" or "POST"
    QString caminho;   // below "/ler/", "" for the index
    QHash<QString, QByteArray> campos;
    // "http://HOST" or "https://HOST" as the client named this server, for the addresses a
    // shared link carries; empty when its Host did not read as one (see OrigemDoPedido).
    QString origem = {};
};

// Fixed texts of the reader's refusals, the HTTP glue's among them.
extern const QString ErroNaoEncontrado;
extern const QString ErroPedido;
extern const QString ErroMetodo;

// A request refused for what it says alone: the HTTP status and why, for the reader.
struct Recusa {
    int status = 400;
    QString mensagem;
};

// What a click ("acao") asks of the game, one type each.
struct Abrir {};     // "abrir": a new game, whatever state came with it
struct Escolher {    // "escolha:K"
    int escolha = 0; // 1 to 4
};
struct Mostrar {}; // "mostra": the state's page presented again
struct Mudar {};   // "muda": the next character, when the book allows it
struct Gravar {};  // "grava": the saved game as a file ("jogo.rec")
struct Recuperar { // "recupera": a saved game's file loaded
    QByteArray arquivo;
};
struct Salvar {   // "salva": the game as a named game
    QString nome; // valid, as the desktop takes it
};
struct Importar { // "importa": a saved game's file as a named game
    QString nome;
    QByteArray arquivo;
};
struct Continuar {}; // "continua": a game of an older version of the book carried on
using Acao = std::variant<Abrir, Escolher, Mostrar, Mudar, Gravar, Recuperar, Salvar, Importar, Continuar>;

// A click: its action, the sealed state it plays from as sent, and the name of the pictures
// the page already holds.
struct Jogada {
    Acao acao;
    std::optional<QByteArray> estado;
    QByteArray figuras;
    // A new game, not the state's: always for "abrir"; a saved game may be loaded, or
    // imported, with no game under way.
    bool ComecaDoZero() const;
};

// A book's routes besides the click, by the field that names them.
struct LeitorPedido { // no field: the reader page
    QString origem;   // Pedido::origem
};
struct ArquivoPedido { // "arquivo": one of the book's files
    QString nome;
};
struct AberturaPedida {}; // "abertura": the opening picture
struct CapaPedida {};     // "capa": the cover
struct TelaPedida {       // "tela", posted with the state alone: a screen's picture
    QByteArray nome;
    QByteArray estado;
};
struct NomePedido { // "acao=nomeia": a named game's new name, checked
    QString nome;
};
using PedidoDoLivro =
    std::variant<LeitorPedido, ArquivoPedido, AberturaPedida, CapaPedida, TelaPedida, Jogada, NomePedido, Recusa>;

// What a request below a book's location asks, or why it is refused.
PedidoDoLivro LePedidoDoLivro(const Pedido& pedido);

// A visit of a variant by one lambda per alternative.
template <typename... Casos>
struct PorTipo : Casos... {
    using Casos::operator()...;
};
// Spelt out for compilers without C++20's deduction from an aggregate's bases (clang 14, which
// checks the names).
template <typename... Casos>
PorTipo(Casos...) -> PorTipo<Casos...>;
