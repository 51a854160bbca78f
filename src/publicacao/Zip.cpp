// libzip's handles and a buffer's bytes.
#include "publicacao/Zip.h"

// Reads a buffer source's whole content in one read of the size its stat reports, closing it
// afterwards; a failed stat or open, or a short read, gives an empty array.
QByteArray BytesDaFonte(zip_source_t* fonte)
{
    zip_stat_t st;
    if (zip_source_stat(fonte, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(fonte) != 0)
        return {};
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t lidos = zip_source_read(fonte, bytes.data(), st.size);
    zip_source_close(fonte);
    return lidos == zip_int64_t(st.size) ? bytes : QByteArray();
}
