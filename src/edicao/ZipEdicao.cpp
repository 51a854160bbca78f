// Files zipped in memory.
#include "edicao/ZipEdicao.h"
#include "publicacao/Zip.h"

namespace {

bool Adiciona(zip_t* zip, const ArquivoZipado& a)
{
    // With a free flag of 0, libzip does not take or copy the bytes, so `a.bytes` must stay alive
    // until `zip_close`. That holds here, since the list is held for the whole of `Zipa`.
    zip_source_t* fonte = zip_source_buffer(zip, a.bytes.constData(), zip_uint64_t(a.bytes.size()), 0);
    if (!fonte)
        return false;
    const zip_int64_t i = zip_file_add(zip, a.nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
    if (i < 0) {
        // On a failed add, libzip does not own the source, so it is freed here.
        zip_source_free(fonte);
        return false;
    }
    const zip_uint64_t indice = zip_uint64_t(i);
    // Every entry gets the same time, date and attributes, so equal inputs give equal bytes.
    return zip_set_file_compression(zip, indice, a.guardado ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) == 0 &&
           zip_file_set_dostime(zip, indice, HoraFixa, DataFixa, 0) == 0 &&
           zip_file_set_external_attributes(zip, indice, 0, ZIP_OPSYS_UNIX, AtributosFixos) == 0;
}

} // namespace

QByteArray Zipa(const QList<ArquivoZipado>& arquivos)
{
    zip_error_t erro;
    zip_error_init(&erro);
    // An empty in-memory source that the archive is written into.
    FonteZip destino(zip_source_buffer_create(nullptr, 0, 0, &erro));
    Zip zip(destino ? zip_open_from_source(destino.get(), ZIP_TRUNCATE, &erro) : nullptr);
    zip_error_fini(&erro);
    if (!zip)
        return {};
    // Without the extra reference, `zip_close` would free the buffer before its bytes could be
    // read.
    zip_source_keep(destino.get()); // read back after the archive lets it go
    for (const ArquivoZipado& a : arquivos)
        if (!Adiciona(zip.get(), a))
            return {};
    if (zip_close(zip.get()) != 0)
        return {};
    // A successful `zip_close` has freed the archive, so the wrapper must not free it again.
    zip.release();
    return BytesDaFonte(destino.get());
}
