// quelar-verifica: checks a book, play-tests it at random, or writes its map.
#include "runtime/ArquivoLivro.h"
#include "runtime/TextoLivro.h"
#include "runtime/Verificador.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <optional>

namespace {

constexpr const char* Uso = "uso: quelar-verifica LIVRO\n";

struct Pedido {
    QString livro;
};

[[noreturn]] void Falha(const QString& mensagem)
{
    std::fprintf(stderr, "quelar-verifica: %s\n%s", qPrintable(mensagem), Uso);
    std::exit(2);
}

Pedido LeArgumentos(const QStringList& args)
{
    Pedido p;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.startsWith(QLatin1String("--")))
            Falha(QStringLiteral("opcao desconhecida: %1").arg(a));
        else if (p.livro.isEmpty())
            p.livro = a;
        else
            Falha(QStringLiteral("um livro só: %1").arg(a));
    }
    if (p.livro.isEmpty())
        Falha(QStringLiteral("falta o LIVRO"));
    return p;
}

void Escreve(const QString& texto)
{
    std::fputs(texto.toUtf8().constData(), stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Pedido pedido = LeArgumentos(app.arguments());

    QTextDocument documento;
    if (!CarregaLivro(pedido.livro, documento))
        Falha(QStringLiteral("nao consegui ler o livro '%1'").arg(pedido.livro));
    TextoLivro texto(&documento);
    const QString pasta = QFileInfo(pedido.livro).absolutePath() + QDir::separator();

    const Verificacao v = VerificaLivro(texto, pasta);
    for (const Problema& p : v.problemas)
        Escreve(FormataProblema(pedido.livro, p) + QLatin1Char('\n'));
    return v.TemErro() ? 1 : 0;
}
