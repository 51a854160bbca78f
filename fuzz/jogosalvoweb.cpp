// Fuzz target: any bytes as a saved game uploaded to the web reader, on a game under way (REC)
// and as a named game imported with no game under way.
#include "fuzz/LeitorAlvo.h"
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    Leitor& leitor = LeitorDeExemplo();
    const QString livro = QStringLiteral("exemplos/caverna/caverna");
    static const QByteArray estado = QJsonDocument::fromJson(
                                         leitor.Atende(Pedido{"POST", livro, {{QStringLiteral("acao"), "abrir"}}}).corpo)
                                         .object()
                                         .value("estado")
                                         .toString()
                                         .toLatin1();
    leitor.Atende(Pedido{"POST",
                         livro,
                         {{QStringLiteral("acao"), "recupera"},
                          {QStringLiteral("estado"), estado},
                          {QStringLiteral("arquivo"), Bytes(dados, tamanho)}}});
    leitor.Atende(Pedido{"POST",
                         livro,
                         {{QStringLiteral("acao"), "importa"},
                          {QStringLiteral("nome"), "x"},
                          {QStringLiteral("arquivo"), Bytes(dados, tamanho)}}});
    return 0;
}
