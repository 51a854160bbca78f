// A book's request read once into what it asks: each route, each click's action, and each
// refusal with the status and words the reader answers with.
#include "web/Pedido.h"
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Texto(const QString& t)
{
    return t.toStdString();
}

// An absent field prints as "-", so "estado=-" in the table means no estado was sent, while
// "estado=" means it was sent empty.
std::string Texto(const std::optional<QByteArray>& b)
{
    return b ? b->toStdString() : "-";
}

// There is one lambda for each alternative of Acao. Names are printed in brackets so the spaces
// trimmed from them can be seen.
std::string DescreveAcao(const Acao& acao)
{
    return std::visit(
        PorTipo{[](const Abrir&) { return std::string("abrir"); },
                [](const Escolher& a) { return "escolha " + std::to_string(a.escolha); },
                [](const Mostrar&) { return std::string("mostra"); }, [](const Mudar&) { return std::string("muda"); },
                [](const Gravar&) { return std::string("grava"); },
                [](const Recuperar& a) { return "recupera arquivo=" + a.arquivo.toStdString(); },
                [](const Salvar& a) { return "salva [" + Texto(a.nome) + "]"; },
                [](const Importar& a) { return "importa [" + Texto(a.nome) + "] arquivo=" + a.arquivo.toStdString(); },
                [](const Continuar&) { return std::string("continua"); }},
        acao);
}

// What a request was read as, in words a table holds.
std::string Descreve(const PedidoDoLivro& lido)
{
    // A Recusa is printed as its status and message, so refusals compare equal to the constants
    // below.
    return std::visit(
        PorTipo{[](const LeitorPedido& q) { return "página " + Texto(q.origem); },
                [](const ArquivoPedido& q) { return "arquivo " + Texto(q.nome); },
                [](const AberturaPedida&) { return std::string("abertura"); },
                [](const CapaPedida&) { return std::string("capa"); },
                [](const TelaPedida& q) { return "tela " + q.nome.toStdString() + " estado=" + q.estado.toStdString(); },
                [](const Jogada& j) {
                    // In the table, " novo" appears for every abrir, and for recupera and importa
                    // only when no estado field is sent.
                    return DescreveAcao(j.acao) + " estado=" + Texto(j.estado) + " figuras=" + j.figuras.toStdString() +
                           (j.ComecaDoZero() ? " novo" : "");
                },
                [](const NomePedido& q) { return "nome [" + Texto(q.nome) + "]"; },
                [](const Recusa& r) { return std::to_string(r.status) + " " + Texto(r.mensagem); }},
        lido);
}

const std::string Invalido = "400 Pedido inválido.";
const std::string NaoEncontrado = "404 Não encontrei esta página na biblioteca.";
// The table checks this rule at its limits: 60 characters are accepted and 61 refused, and a name
// is trimmed before it is checked.
const std::string NomeInvalido = "400 Nome inválido para um jogo salvo: use de 1 a 60 caracteres, sem / \\ : * ? \" < > | e "
                                 "sem ponto no início.";
// The reserved name is matched without regard to case: " Jogo " is trimmed and refused, and the
// message quotes "Jogo" as it was given.
const std::string NomeDoGravado = "400 O nome \"jogo\" é do jogo gravado com GRV: escolha outro.";

// A request is given by its method and its fields by name; `lido` is what Descreve must print for
// it.
struct Caso {
    QByteArray metodo;
    QHash<QString, QByteArray> campos;
    std::string lido;
};

} // namespace

TEST(PedidoDoLivro, CadaRotaEAcaoLidaUmaVez)
{
    // Going by the rows below, HEAD is read as GET and ignores figuras. arquivo is chosen over
    // capa, and abertura over capa. A tela is only read from a POST that has no acao and at least
    // one field besides tela.
    const Caso casos[] = {
        // The routes besides the click, by the field that names them; a picture's only when posted
        // with its state alone.
        {"GET", {}, "página http://livros.exemplo"},
        {"HEAD", {{"figuras", "x"}}, "página http://livros.exemplo"},
        {"GET", {{"arquivo", "caverna.htm"}, {"capa", ""}}, "arquivo caverna.htm"},
        {"GET", {{"arquivo", "ação.wav"}}, "arquivo ação.wav"},
        {"GET", {{"abertura", ""}, {"capa", ""}}, "abertura"},
        {"HEAD", {{"capa", ""}}, "capa"},
        {"POST", {{"tela", "abc"}, {"estado", "E"}}, "tela abc estado=E"},
        {"POST", {{"tela", "abc"}, {"outro", "E"}}, "tela abc estado="},
        {"POST", {{"tela", "abc"}}, NaoEncontrado},
        {"POST", {{"tela", "abc"}, {"estado", "E"}, {"acao", "abrir"}}, NaoEncontrado},
        {"GET", {{"tela", "abc"}, {"estado", "E"}}, NaoEncontrado},
        // Every click is posted; a posted file is a click's.
        {"POST", {{"arquivo", "caverna.htm"}}, Invalido},
        {"POST", {}, Invalido},
        {"POST", {{"acao", "abrir"}}, "abrir estado=- figuras= novo"},
        {"POST", {{"acao", "abrir"}, {"estado", "E"}, {"figuras", "F"}}, "abrir estado=E figuras=F novo"},
        {"POST", {{"acao", "mostra"}, {"estado", "E"}}, "mostra estado=E figuras="},
        {"POST", {{"acao", "mostra"}}, "mostra estado=- figuras="},
        {"POST", {{"acao", "muda"}, {"estado", "E"}, {"figuras", "F"}}, "muda estado=E figuras=F"},
        {"POST", {{"acao", "grava"}, {"estado", "E"}}, "grava estado=E figuras="},
        {"POST", {{"acao", "continua"}, {"estado", ""}}, "continua estado= figuras="},
        {"POST", {{"acao", "recupera"}, {"arquivo", "R"}}, "recupera arquivo=R estado=- figuras= novo"},
        {"POST", {{"acao", "recupera"}, {"arquivo", "R"}, {"estado", "E"}}, "recupera arquivo=R estado=E figuras="},
        {"POST", {{"acao", "recupera"}, {"estado", ""}}, "recupera arquivo= estado= figuras="},
        // The choice: 1 to 4, as QString::toInt reads the number.
        {"POST", {{"acao", "escolha:1"}, {"estado", "E"}, {"figuras", "F"}}, "escolha 1 estado=E figuras=F"},
        {"POST", {{"acao", "escolha:4"}}, "escolha 4 estado=- figuras="},
        {"POST", {{"acao", "escolha:02"}}, "escolha 2 estado=- figuras="},
        {"POST", {{"acao", "escolha:+3"}}, "escolha 3 estado=- figuras="},
        {"POST", {{"acao", "escolha:0"}}, Invalido},
        {"POST", {{"acao", "escolha:5"}}, Invalido},
        {"POST", {{"acao", "escolha:-1"}}, Invalido},
        {"POST", {{"acao", "escolha:"}}, Invalido},
        {"POST", {{"acao", "escolha:x"}}, Invalido},
        {"POST", {{"acao", "escolha:2x"}}, Invalido},
        {"POST", {{"acao", "escolha"}}, Invalido},
        // Unknown words, and the known ones otherwise written.
        {"POST", {{"acao", "apaga"}, {"estado", "E"}}, Invalido},
        {"POST", {{"acao", "Abrir"}}, Invalido},
        {"POST", {{"acao", "abrir "}}, Invalido},
        {"POST", {{"acao", "ESCOLHA:1"}}, Invalido},
        {"POST", {{"acao", QByteArray("abrir\0", 6)}}, Invalido},
        // Named games: the name as the desktop takes it, or the desktop's refusal.
        {"POST", {{"acao", "salva"}, {"nome", "  Antes do troll "}, {"estado", "E"}}, "salva [Antes do troll] estado=E figuras="},
        {"POST", {{"acao", "salva"}, {"estado", "E"}}, NomeInvalido},
        {"POST", {{"acao", "salva"}, {"nome", "a/b"}, {"estado", "E"}}, NomeInvalido},
        {"POST", {{"acao", "salva"}, {"nome", ".oculto"}}, NomeInvalido},
        {"POST", {{"acao", "salva"}, {"nome", QByteArray(61, 'a')}}, NomeInvalido},
        {"POST", {{"acao", "salva"}, {"nome", " Jogo "}}, "400 O nome \"Jogo\" é do jogo gravado com GRV: escolha outro."},
        {"POST", {{"acao", "importa"}, {"nome", "ação"}, {"arquivo", "R"}}, "importa [ação] arquivo=R estado=- figuras= novo"},
        {"POST",
         {{"acao", "importa"}, {"nome", "x"}, {"arquivo", "R"}, {"estado", "E"}},
         "importa [x] arquivo=R estado=E figuras="},
        {"POST", {{"acao", "importa"}, {"nome", "a:b"}, {"arquivo", "R"}}, NomeInvalido},
        {"POST", {{"acao", "nomeia"}, {"nome", " Novo "}}, "nome [Novo]"},
        {"POST", {{"acao", "nomeia"}, {"nome", QByteArray(60, 'a')}}, "nome [" + std::string(60, 'a') + "]"},
        {"POST", {{"acao", "nomeia"}, {"nome", "jogo"}, {"estado", "E"}}, NomeDoGravado},
        {"POST", {{"acao", "nomeia"}}, NomeInvalido},
    };
    // Every row uses the same book path and origin, and the origin is what the page route prints
    // back.
    for (const Caso& c : casos) {
        const Pedido pedido{c.metodo, QStringLiteral("exemplos/caverna/caverna"), c.campos,
                            QStringLiteral("http://livros.exemplo")};
        // The message gives the method, the field names and the acao value, so a failing row can
        // be found in the table.
        EXPECT_EQ(Descreve(LePedidoDoLivro(pedido)), c.lido)
            << c.metodo.toStdString() << " " << QStringList(c.campos.keys()).join(u',').toStdString() << " "
            << c.campos.value(QStringLiteral("acao")).toStdString();
    }
}
