// Fuzz target: any bytes as a book, checked and played at random by the workbench.
#include "bancada/JogosAoAcaso.h"
#include "bancada/Verificador.h"
#include "fuzz/Alvo.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QDir>
#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    QTextDocument documento;
    PoeLinhas(documento, DivideLinhas(DeWindows1252(QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho)))));
    TextoLivro texto(&documento);
    const QString pasta = QDir::tempPath() + QStringLiteral("/quelar-fuzz-inexistente/");
    VerificaLivro(texto, pasta);
    JogaAoAcaso(texto, pasta, 3, uint32_t(tamanho));
    return 0;
}
