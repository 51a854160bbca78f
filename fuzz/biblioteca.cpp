// Fuzz target: any bytes as a list from the library server (catalogue, information file,
// "fotos.txt"): every line read as an entry, as a local file name and as a sheet name, and
// every book name checked against the program's own names.
#include "biblioteca/Biblioteca.h"
#include "fuzz/Alvo.h"
#include "motor/ArquivoLivro.h"
#include <QDir>
#include <algorithm>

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

// A sheet lands in the program's folder: a plain picture name that is none of the program's.
void ConfereFolha(const QString& nome)
{
    if (!NomeDeFolha(nome))
        return;
    const QString base = QStringLiteral("/pasta/");
    const QString minusculo = nome.toLower();
    if (!NomeLocalSeguro(nome) || nome.contains(u'/') || NomeDoPrograma(nome) || QDir::cleanPath(base + nome) != base + nome ||
        !(minusculo.endsWith(QStringLiteral(".bmp")) || minusculo.endsWith(QStringLiteral(".jpg")) ||
          minusculo.endsWith(QStringLiteral(".jpeg"))))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const QStringList linhas = DivideLinhas(DeWindows1252(QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho))));
    for (const ItemContorno& item : LeContorno(linhas).itens)
        if (const std::optional<LocalLivro> local = LocalDoItem(item.texto)) {
            if (local->nome.contains(u'/') || local->pasta.size() + local->nome.size() > 100)
                __builtin_trap();
            ConfereNome(local->nome);
            // The program's names are the same in any case.
            const QString& nome = local->nome;
            if (std::all_of(nome.begin(), nome.end(), [](QChar c) { return c.unicode() < 0x80; }) &&
                NomeDoPrograma(nome) != NomeDoPrograma(nome.toUpper()))
                __builtin_trap();
        }
    for (const QString& linha : linhas) {
        ConfereNome(linha);
        ConfereFolha(linha);
        const qsizetype p = linha.indexOf(u':');
        if (p >= 0)
            ConfereFolha(linha.mid(p + 1, 100));
    }
    return 0;
}
