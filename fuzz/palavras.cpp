// Fuzz target: any bytes as a book whose words are counted and spell-checked, as a list of the
// author's words (Windows-1252, one a line), and as a file of the dictionary's kept answers.
#include "editor/Contagem.h"
#include "editor/Ortografia.h"
#include "fuzz/Alvo.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    static Ortografia ortografia; // the dictionary is read once
    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    QTextDocument documento;
    PoeLinhas(documento, DivideLinhas(DeWindows1252(bytes)));
    TextoLivro texto(&documento);
    const ProsaLivro prosa = ProsaDoLivro(texto);
    ContaLivro(texto, prosa);
    const QList<PalavraErrada> erradas = ortografia.Erradas(texto, prosa);
    if (!erradas.isEmpty())
        ortografia.Sugestoes(erradas.first().palavra);
    for (const QString& palavra : LePalavrasPessoais(bytes)) {
        ortografia.Correta(palavra);
        ortografia.Ignora(palavra);
    }
    const QHash<QString, RespostaDicionario> respostas = LeRespostas(bytes);
    if (LeRespostas(BytesDasRespostas(respostas)) != respostas)
        __builtin_trap();
    return 0;
}
