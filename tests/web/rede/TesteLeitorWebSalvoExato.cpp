// The web reader's named games open exactly where they were saved: on the sample's page 3, whose
// random jump is not drawn again, with the same page, panel, values and screen.
#include "web/ServidorWebTeste.h"
#include <QJsonArray>

namespace {

// What the page shows of a game: all of the answer but its sealed state.
QJsonObject Mostrado(QJsonObject o)
{
    o.remove(QStringLiteral("estado"));
    o.remove(QStringLiteral("linhaDoTempo"));
    o.remove(QStringLiteral("esperaFinal"));
    return o;
}

} // namespace

TEST(LeitorWebSalvoExato, PaginaDoSaltoAleatorioAbreIgual)
{
    int vezes = 0;
    for (uint64_t semente = 1; vezes < 5; ++semente) {
        ASSERT_LT(semente, 60u);
        ServidorWebTeste servidor(BibliotecaExemplo, ChaveTeste, semente);
        ClienteWeb cliente(servidor.porta);
        QJsonObject r = Json(cliente.Joga(Caverna, "abrir"));
        for (int i = 0; i < 2; ++i)
            r = Json(cliente.Joga(Caverna, "escolha:1", r.value("estado").toString().toStdString()));
        if (r.value("pagina").toInt() != 3)
            continue;
        ++vezes;
        auto salva = cliente.http.Post(
            Caverna,
            httplib::Params{{"acao", "salva"}, {"nome", "Salão"}, {"estado", r.value("estado").toString().toStdString()}});
        ASSERT_TRUE(salva);
        ASSERT_EQ(salva->status, 200) << salva->body;
        // The state the browser keeps with the named game.
        const std::string salvo = Json(salva).value("estado").toString().toStdString();
        const QJsonObject aberto = Json(cliente.Joga(Caverna, "mostra", salvo));
        EXPECT_EQ(aberto.value("pagina").toInt(), 3) << semente;
        EXPECT_EQ(aberto.value("texto"), r.value("texto"));
        EXPECT_EQ(aberto.value("escolhas"), r.value("escolhas"));
        EXPECT_EQ(aberto.value("variaveis"), r.value("variaveis"));
        EXPECT_EQ(Tela(cliente, aberto), Tela(cliente, r));

        // Opened again after the reader played on, and by a server whose new games draw otherwise:
        // the same answer every time.
        Json(cliente.Joga(Caverna, "escolha:2", salvo));
        ServidorWebTeste outro(BibliotecaExemplo, ChaveTeste, semente + 1000);
        ClienteWeb outroCliente(outro.porta);
        for (ClienteWeb* c : {&cliente, &outroCliente}) {
            const QJsonObject deNovo = Json(c->Joga(Caverna, "mostra", salvo));
            EXPECT_EQ(Mostrado(deNovo), Mostrado(aberto)) << semente;
        }
    }
}
