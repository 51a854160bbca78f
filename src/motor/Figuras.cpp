// Loading a book's pictures: JPEG through libjpeg-turbo, BMP through Qt's own reader.
#include "motor/Figuras.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// Pages, album cells and dice faces are a few hundred pixels a side; a photo sheet may be a
// camera photo the author cuts down (a 50-megapixel one is 8160 x 6120). A picture declaring
// more is refused before its pixels are allocated.
constexpr qint64 LadoMaximo = 8192;
constexpr qint64 PixelsMaximos = PixelsMaximosFigura;
// The densest honest coding: a JPEG's 8 x 8 block in one bit. A header declaring more pixels
// than that for its file's bytes lies, and its decoder would only invent the missing data.
constexpr qint64 PixelsPorByte = 512;
// A progressive picture is held whole as coefficients while its scans arrive: two bytes for
// each sample of three full-resolution components of the largest picture accepted, and room.
constexpr long MemoriaJpeg = 3 * 2 * PixelsMaximos + 16'000'000;
// Every scan is a pass over the whole picture; encoders write about ten.
constexpr int VarredurasMaximas = 100;

bool TamanhoAceito(qint64 largura, qint64 altura, qint64 bytes)
{
    return largura <= LadoMaximo && altura <= LadoMaximo && largura * altura <= PixelsMaximos &&
           largura * altura <= bytes * PixelsPorByte;
}

struct ErroJpeg {
    jpeg_error_mgr base;
    std::jmp_buf salto;
    char mensagem[JMSG_LENGTH_MAX];
};

[[noreturn]] void SaiComErro(j_common_ptr info)
{
    auto* erro = reinterpret_cast<ErroJpeg*>(info->err);
    (*info->err->format_message)(info, erro->mensagem);
    std::longjmp(erro->salto, 1);
}

// Ends the decoding with the program's own reason, as a decoder error would.
[[noreturn]] void Recusa(j_common_ptr info, const char* motivo)
{
    auto* erro = reinterpret_cast<ErroJpeg*>(info->err);
    std::snprintf(erro->mensagem, JMSG_LENGTH_MAX, "%s", motivo);
    std::longjmp(erro->salto, 1);
}

void ContaVarreduras(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > VarredurasMaximas)
        Recusa(info, "Too many scans");
}

void SemAviso(j_common_ptr, int) {}

// The most bytes a picture file of at most `pixels` pixels is read up to: those pixels as an
// uncompressed 32-bit bitmap, and room for its header and colour table or a JPEG's extra data.
qint64 BytesMaximos(qint64 pixels)
{
    return 4 * pixels + (1 << 20);
}

ErroRelatado ErroAbrir(const QString& caminho)
{
    return ErroRelatado(QStringLiteral("Cannot open file \"%1\"").arg(caminho));
}

ErroRelatado ErroBmp(const QString& nome)
{
    return ErroRelatado(QStringLiteral("Bitmap image is not valid: \"%1\"").arg(nome));
}

// A picture sound in itself but with more pixels than the reader decodes (the web reader's
// bound is lower than the program's). Its tag fails silently, as for a missing picture, so the
// world is told why.
class ErroFiguraGrande : public ErroRelatado {
public:
    ErroFiguraGrande(const QString& nome, qint64 largura, qint64 altura, qint64 pixels)
        : ErroRelatado(QStringLiteral("A figura \"%1\" tem %2 x %3 pixels, mais que os %4 que este leitor abre.")
                           .arg(nome)
                           .arg(largura)
                           .arg(altura)
                           .arg(pixels))
    {
    }
};

bool AlemDoLimite(qint64 largura, qint64 altura, qint64 pixels)
{
    return largura * altura > pixels;
}

// Plain C-style decoding: longjmp leaves this frame, so it holds nothing with a destructor.
// The picture lives in the caller's frame.
// A picture past `pixels` stops before decompression with `declarado` set and no message.
bool DecodificaEm(const unsigned char* dados, unsigned long tamanho, qint64 pixels, QImage* saida, QSize* declarado,
                  char* mensagem)
{
    jpeg_decompress_struct info{};
    ErroJpeg erro{};
    jpeg_progress_mgr progresso{};
    progresso.progress_monitor = ContaVarreduras;
    info.err = jpeg_std_error(&erro.base);
    erro.base.error_exit = SaiComErro;
    erro.base.emit_message = SemAviso;
    if (setjmp(erro.salto)) {
        jpeg_destroy_decompress(&info);
        std::snprintf(mensagem, JMSG_LENGTH_MAX, "%s", erro.mensagem);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progresso;
    jpeg_mem_src(&info, dados, tamanho);
    jpeg_read_header(&info, TRUE);
    // Decided before decompression starts: that is when a progressive picture's buffers are taken.
    if (!TamanhoAceito(info.image_width, info.image_height, qint64(tamanho)))
        Recusa(reinterpret_cast<j_common_ptr>(&info), "Declared image size is too large");
    if (AlemDoLimite(info.image_width, info.image_height, pixels)) {
        *declarado = QSize(int(info.image_width), int(info.image_height));
        Recusa(reinterpret_cast<j_common_ptr>(&info), "");
    }
    info.mem->max_memory_to_use = MemoriaJpeg;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *saida = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (saida->isNull())
        Recusa(reinterpret_cast<j_common_ptr>(&info), "picture too large");
    while (info.output_scanline < info.output_height) {
        JSAMPROW linha = saida->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &linha, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool BitmapPelaExtensao(const QString& caminho)
{
    const QString sufixo = QFileInfo(caminho).suffix().toLower();
    return sufixo == QLatin1String("bmp") || sufixo == QLatin1String("dib");
}

namespace {

// A picture read by the picture-file rule, or by its extension.
QString ChaveDaFigura(bool porExtensao, const QString& caminho)
{
    return (porExtensao ? QStringLiteral("extensao:") : QStringLiteral("regra:")) + caminho;
}

} // namespace

QImage DecodificaJpeg(const QByteArray& dados, const QString& nomeParaErro, qint64 pixels)
{
    QImage imagem;
    QSize declarado;
    char mensagem[JMSG_LENGTH_MAX] = {};
    if (!DecodificaEm(reinterpret_cast<const unsigned char*>(dados.constData()), (unsigned long)dados.size(), pixels, &imagem,
                      &declarado, mensagem)) {
        if (declarado.isValid())
            throw ErroFiguraGrande(nomeParaErro, declarado.width(), declarado.height(), pixels);
        throw ErroRelatado(QStringLiteral("JPEG error in \"%1\": %2").arg(nomeParaErro, QString::fromLatin1(mensagem)));
    }
    return imagem;
}

QImage DecodificaJpeg(const QString& caminho)
{
    return LeFigura(caminho, false);
}

QImage CarregaBmp(QIODevice& dados, const QString& nomeParaErro, qint64 pixels)
{
    QImageReader leitor(&dados, "BMP");
    leitor.setAutoDetectImageFormat(false);
    const QSize declarado = leitor.size();
    if (!declarado.isValid() || !TamanhoAceito(declarado.width(), declarado.height(), dados.size()))
        throw ErroBmp(nomeParaErro);
    if (AlemDoLimite(declarado.width(), declarado.height(), pixels))
        throw ErroFiguraGrande(nomeParaErro, declarado.width(), declarado.height(), pixels);
    QImage imagem;
    if (!leitor.read(&imagem))
        throw ErroBmp(nomeParaErro);
    return imagem;
}

QImage CarregaBmp(const QString& caminho)
{
    return LeFigura(caminho, true);
}

QImage LeFigura(const QString& caminho, bool bitmap, const LimitesDoLivro& limites)
{
    // A file refused (no regular file, too big, outside the book's folder) fails as a missing one.
    std::optional<QByteArray> dados = LeArquivoDoLivro(caminho, BytesMaximos(limites.pixels), limites.pasta);
    if (!dados)
        throw bitmap ? ErroBmp(caminho) : ErroAbrir(caminho);
    if (!bitmap)
        return DecodificaJpeg(*dados, caminho, limites.pixels);
    QBuffer buffer(&*dados);
    buffer.open(QIODevice::ReadOnly);
    return CarregaBmp(buffer, caminho, limites.pixels);
}

QImage CarregaFigura(const QString& caminho)
{
    return LeFigura(caminho, BitmapPelaExtensao(caminho));
}

QImage Jogo::Lembrada(const QString& chave, const std::function<QImage()>& le) const
{
    if (!ensaio_) {
        try {
            return memoria_ ? memoria_->Lembra(chave, le) : le();
        } catch (const ErroFiguraGrande& e) {
            Avisa(&ObservadorDoJogo::FiguraRecusada, e.texto());
            throw;
        }
    }
    if (const auto falha = ensaio_->falhas.constFind(chave); falha != ensaio_->falhas.constEnd())
        throw ErroRelatado(*falha);
    if (const auto figura = ensaio_->figuras.constFind(chave); figura != ensaio_->figuras.constEnd())
        return *figura;
    try {
        const QImage figura = le();
        ensaio_->figuras.insert(chave, figura);
        return figura;
    } catch (const ErroRelatado& e) {
        ensaio_->falhas.insert(chave, e.texto());
        throw;
    }
}

QImage Jogo::CarregaPorRegra(const QString& nome) const
{
    const QString caminho = dirJogo_ + nome;
    const bool bitmap = nome.right(3) == QLatin1String("bmp");
    return Lembrada(ChaveDaFigura(false, caminho), [&] { return LeFigura(caminho, bitmap, limites_); });
}

QImage Jogo::CarregaPorExtensao(const QString& nome) const
{
    const QString caminho = dirJogo_ + nome;
    return Lembrada(ChaveDaFigura(true, caminho), [&] { return LeFigura(caminho, BitmapPelaExtensao(caminho), limites_); });
}

QString Ensaio::FalhaDe(const QString& caminho) const
{
    return falhas.value(ChaveDaFigura(false, caminho), falhas.value(ChaveDaFigura(true, caminho)));
}
