// quelar-roteiro: plays a book from a script of actions and prints the game state as JSON.
#include "runtime/ArquivoLivro.h"
#include "runtime/Despejo.h"
#include "runtime/Erro.h"
#include "runtime/Jogo.h"
#include "runtime/MundoGravador.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTextDocument>
#include <cstdio>
#include <functional>

namespace {

constexpr const char* Uso =
    "uso: quelar-roteiro LIVRO [--sorteios N,N,...] [--semente N] [--tela SAIDA.png] ACAO...\n"
    "acoes: rodar, abrir, escolha:K (1 a 4), ver:L (linha a partir de 0), muda, grava, recupera\n";

struct Roteiro {
    QString livro;
    std::optional<std::vector<int>> sorteios;
    std::optional<uint32_t> semente;
    QString tela;
    QStringList acoes;
};

[[noreturn]] void Falha(const QString& mensagem, int status)
{
    std::fprintf(stderr, "quelar-roteiro: %s\n", qPrintable(mensagem));
    if (status == 2)
        std::fputs(Uso, stderr);
    std::exit(status);
}

int Numero(const QString& texto, const char* oque)
{
    bool ok = false;
    const int v = texto.toInt(&ok);
    if (!ok)
        Falha(QStringLiteral("%1 invalido: '%2'").arg(QLatin1String(oque), texto), 2);
    return v;
}

Roteiro LeArgumentos(const QStringList& args)
{
    Roteiro r;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto valor = [&]() -> QString {
            if (i + 1 >= args.size())
                Falha(QStringLiteral("falta o valor de %1").arg(a), 2);
            return args[++i];
        };
        if (a == QLatin1String("--sorteios")) {
            std::vector<int> lista;
            for (const QString& v : valor().split(u',', Qt::SkipEmptyParts))
                lista.push_back(Numero(v, "sorteio"));
            r.sorteios = lista;
        } else if (a == QLatin1String("--semente")) {
            r.semente = uint32_t(Numero(valor(), "semente"));
        } else if (a == QLatin1String("--tela")) {
            r.tela = valor();
        } else if (a.startsWith(QLatin1String("--"))) {
            Falha(QStringLiteral("opcao desconhecida: %1").arg(a), 2);
        } else if (r.livro.isEmpty()) {
            r.livro = a;
        } else {
            r.acoes << a;
        }
    }
    if (r.livro.isEmpty())
        Falha(QStringLiteral("falta o LIVRO"), 2);
    return r;
}

// Turns one action word into the handler it stands for; an unknown word is a usage error.
std::function<void(Jogo&)> Acao(const QString& acao)
{
    if (acao == QLatin1String("rodar"))
        return [](Jogo& j) { j.btRodarMouseDown(); };
    if (acao == QLatin1String("abrir"))
        return [](Jogo& j) { j.AberClick(); };
    if (acao == QLatin1String("muda"))
        return [](Jogo& j) { j.MudaClick(); };
    if (acao == QLatin1String("grava"))
        return [](Jogo& j) { j.btGrvClick(); };
    if (acao == QLatin1String("recupera"))
        return [](Jogo& j) { j.btRecClick(); };
    if (acao.startsWith(QLatin1String("escolha:"))) {
        const int k = Numero(acao.mid(8), "escolha");
        if (k < 1 || k > 4)
            Falha(QStringLiteral("escolha deve ser de 1 a 4: %1").arg(acao), 2);
        return [k](Jogo& j) { j.AcClick(k); };
    }
    if (acao.startsWith(QLatin1String("ver:"))) {
        const int linha = Numero(acao.mid(4), "linha");
        if (linha < 0)
            Falha(QStringLiteral("linha deve ser 0 ou mais: %1").arg(acao), 2);
        return [linha](Jogo& j) {
            // The release is an event of its own: it runs even when the press raised an error report.
            try {
                j.btVerMouseDown(linha);
            } catch (const ErroRelatado&) {
                j.btVerMouseUp();
                throw;
            }
            j.btVerMouseUp();
        };
    }
    Falha(QStringLiteral("acao desconhecida: %1").arg(acao), 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Roteiro roteiro = LeArgumentos(app.arguments());
    std::vector<std::function<void(Jogo&)>> acoes;
    for (const QString& a : roteiro.acoes)
        acoes.push_back(Acao(a));

    QTextDocument documento;
    if (!CarregaLivro(roteiro.livro, documento))
        Falha(QStringLiteral("nao consegui ler o livro '%1'").arg(roteiro.livro), 2);
    TextoLivro texto(&documento);
    MundoGravador mundo;
    if (roteiro.sorteios)
        mundo.DefineSorteios(*roteiro.sorteios);
    else if (roteiro.semente)
        mundo.DefineSemente(*roteiro.semente);

    Jogo jogo(texto, mundo);
    jogo.DirJogo = QFileInfo(roteiro.livro).absolutePath() + QDir::separator();

    QJsonValue erro = QJsonValue::Null;
    for (const auto& acao : acoes) {
        try {
            acao(jogo);
        } catch (const ErroRelatado& e) {
            // As in the program: the error box ends this action, the next one goes on.
            erro = e.texto();
        } catch (const SorteiosEsgotados& e) {
            Falha(QString::fromStdString(e.what()), 3);
        }
    }

    if (!roteiro.tela.isEmpty()) {
        const QImage tela = jogo.Telao.imagem.size() == QSize(LarguraTela, AlturaTela)
                                ? jogo.Telao.imagem
                                : jogo.Telao.imagem.scaled(LarguraTela, AlturaTela);
        if (!tela.save(roteiro.tela, "PNG"))
            Falha(QStringLiteral("nao consegui gravar '%1'").arg(roteiro.tela), 2);
    }

    QJsonObject saida = DespejaJogo(jogo);
    const QJsonObject doMundo = DespejaMundo(mundo);
    for (auto it = doMundo.begin(); it != doMundo.end(); ++it)
        saida[it.key()] = it.value();
    saida["erro"] = erro;
    std::fputs(QJsonDocument(saida).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}
