// The book's pictures for an edition.
#include "edicao/FigurasEdicao.h"
#include "motor/Erro.h"
#include "motor/Figuras.h"
#include <QBuffer>

namespace {

// 64 MiB, the largest picture file LeArquivoDoLivro is asked to read.
constexpr qint64 MaximoFigura = 64 << 20;

FiguraEdicao Le(const QString& nome, const QString& dirJogo)
{
    const QString caminho = dirJogo + nome;
    // Only the name's ending is tested, case-sensitively.
    const bool bitmap = nome.endsWith(QLatin1String("bmp"));
    FiguraEdicao f;
    f.imagem = LeFigura(caminho, bitmap, {dirJogo});
    // Bitmaps are re-encoded as PNG from the decoded image; every other name keeps its file bytes
    // and is labelled JPEG.
    if (bitmap) {
        QBuffer buffer(&f.bytes);
        buffer.open(QIODevice::WriteOnly);
        f.imagem.save(&buffer, "PNG");
        f.tipo = QStringLiteral("image/png");
        f.extensao = QStringLiteral("png");
    } else {
        // A failed read leaves the bytes empty, so the picture is rejected below.
        f.bytes = LeArquivoDoLivro(caminho, MaximoFigura, dirJogo).value_or(QByteArray());
        f.tipo = QStringLiteral("image/jpeg");
        f.extensao = QStringLiteral("jpg");
    }
    return f;
}

} // namespace

QMap<QString, FiguraEdicao> LeFigurasDaEdicao(const QStringList& nomes, const QString& dirJogo, QStringList& avisos)
{
    QMap<QString, FiguraEdicao> figuras;
    for (const QString& nome : nomes) {
        // The reason given when nothing throws but the image is null or the bytes are empty.
        QString falha = QStringLiteral("o arquivo está vazio");
        try {
            const FiguraEdicao f = Le(nome, dirJogo);
            // A picture is kept only with both a decoded image and bytes to embed; otherwise a
            // warning is added and it is left out.
            if (!f.imagem.isNull() && !f.bytes.isEmpty()) {
                figuras.insert(nome, f);
                continue;
            }
        } catch (const ErroRelatado& e) {
            falha = e.texto();
        }
        avisos << QStringLiteral("a figura \"%1\" não pode ser lida (%2): fica fora da edição").arg(nome, falha);
    }
    return figuras;
}
