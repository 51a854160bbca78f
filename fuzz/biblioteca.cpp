// Fuzz target: any bytes as a list from the library server (catalogue, information file,
// "fotos.txt"): every line read as an entry and as a local file name.
#include "fuzz/Alvo.h"
#include "online/Biblioteca.h"
#include "runtime/ArquivoLivro.h"
#include <QDir>

namespace {

// A name taken as safe stays inside its folder and names something below it.
void ConfereNome(const QString& nome)
{
    if (!NomeLocalSeguro(nome))
        return;
    const QString base = QStringLiteral("/pasta/");
    const QString limpo = QDir::cleanPath(base + nome);
    if (!limpo.startsWith(base) || limpo.size() <= base.size() || nome.contains(u'\\') || nome.contains(u':'))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const QStringList linhas =
        DivideLinhas(DeWindows1252(QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho))));
    for (const ItemContorno& item : LeContorno(linhas).itens)
        if (const std::optional<LocalLivro> local = LocalDoItem(item.texto)) {
            if (local->nome.contains(u'/') || local->pasta.size() + local->nome.size() > 100)
                __builtin_trap();
            ConfereNome(local->nome);
        }
    for (const QString& linha : linhas)
        ConfereNome(linha);
    return 0;
}
