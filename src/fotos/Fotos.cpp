// The photo album's picture logic: portraits copied from a sheet, sheets loaded by the
// name tests of the picture dialog, and pictures written as 24-bit BMP files.
#include "fotos/Fotos.h"
#include "motor/Erro.h"
#include "motor/Figuras.h"
#include <QPainter>
#include <QSaveFile>

// Pairs of description and patterns, each separated by '|', with patterns joined by ';'; FiltroQt
// turns this into Qt's form.
const QString FiltroFiguras = QStringLiteral(
    "Todos (dib, jpg, jpeg, bmp)|*.dib;*.jpg;*.jpeg;*.bmp|Device Independent Bitmap (*.dib)|*.dib|"
    "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");

QString FiltroQt(const QString& filtro)
{
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList filtros;
    // Steps through the parts two at a time; a trailing description without patterns is dropped.
    // Example: "Bitmaps (*.bmp)|*.bmp" gives "Bitmaps (*.bmp) (*.bmp)".
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2)
        filtros << partes[i] + QStringLiteral(" (") + QString(partes[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QLatin1Char(')');
    return filtros.join(QStringLiteral(";;"));
}

void CopiaRetrato(QImage& album, int celulaAlbum, const QImage& folha, QPoint ponto)
{
    // Integer division snaps the point down to its cell's corner; for example, with cells 37 wide,
    // x = 80 gives 74.
    const QPoint origem(LarguraRetrato * (ponto.x() / LarguraRetrato), AlturaRetrato * (ponto.y() / AlturaRetrato));
    QImage celula(LarguraRetrato, AlturaRetrato, QImage::Format_RGB32);
    celula.fill(Qt::black);
    // Drawn over black, so the part of the cell past the sheet stays black.
    QPainter(&celula).drawImage(-origem, folha);
    QPainter p(&album);
    // Source mode replaces the album's pixels outright instead of blending over them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(celulaAlbum, 0), celula);
}

QImage CarregaFolha(const QString& nome, const QImage& atual)
{
    const struct {
        QLatin1String extensao;
        QImage (*carrega)(const QString&);
    } testes[] = {
        {QLatin1String(".bmp"), CarregaBmp},
        {QLatin1String(".dib"), CarregaBmp},
        {QLatin1String(".jpg"), static_cast<QImage (*)(const QString&)>(DecodificaJpeg)},
    };
    QImage folha = atual;
    // There is no break, so a later match wins: "a.bmp.jpg" is decoded as JPEG.
    for (const auto& t : testes)
        if (nome.contains(t.extensao))
            folha = t.carrega(nome);
    return folha;
}

void GravaBmp24(const QImage& imagem, const QString& caminho)
{
    QSaveFile arquivo(caminho);
    // The temporary file replaces the target only when commit succeeds; any failed step throws.
    if (!arquivo.open(QIODevice::WriteOnly) || !Em24Bits(imagem).save(&arquivo, "BMP") || !arquivo.commit())
        throw ErroCriarArquivo(caminho);
}
