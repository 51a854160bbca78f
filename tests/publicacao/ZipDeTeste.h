// Zips made entry by entry with libzip, hostile ones included, for the package tests.
#pragma once
#include "publicacao/Zip.h"
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zip_de_teste {

struct Entrada {
    std::string nome;
    QByteArray bytes;
    std::optional<zip_uint32_t> modo; // a Unix mode with its type bits
    zip_int32_t compressao = ZIP_CM_DEFLATE;
};

// A source of `tamanho` zero bytes made as they are read, so a huge file takes no memory.
class Zeros {
public:
    explicit Zeros(zip_uint64_t tamanho) : tamanho_(tamanho) {}

    static zip_int64_t Responde(void* eu, void* dados, zip_uint64_t n, zip_source_cmd_t comando)
    {
        Zeros& z = *static_cast<Zeros*>(eu);
        switch (comando) {
        case ZIP_SOURCE_OPEN: z.lidos_ = 0; return 0;
        case ZIP_SOURCE_READ: {
            const zip_uint64_t k = std::min(n, z.tamanho_ - z.lidos_);
            std::fill_n(static_cast<char*>(dados), k, '\0');
            z.lidos_ += k;
            return zip_int64_t(k);
        }
        case ZIP_SOURCE_STAT: {
            zip_stat_t* st = static_cast<zip_stat_t*>(dados);
            zip_stat_init(st);
            st->size = z.tamanho_;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: return 0;
        }
    }

private:
    zip_uint64_t tamanho_;
    zip_uint64_t lidos_ = 0;
};

// The entries in order, with `zeros` (name and size) last when given.
inline QByteArray Monta(const std::vector<Entrada>& entradas, std::optional<std::pair<std::string, zip_uint64_t>> zeros = {})
{
    zip_error_t erro;
    zip_error_init(&erro);
    FonteZip destino(zip_source_buffer_create(nullptr, 0, 0, &erro));
    Zip zip(zip_open_from_source(destino.get(), ZIP_TRUNCATE, &erro));
    zip_source_keep(destino.get());
    for (const Entrada& e : entradas) {
        const bool pasta = !e.nome.empty() && e.nome.back() == '/';
        const zip_int64_t i = pasta ? zip_dir_add(zip.get(), e.nome.c_str(), ZIP_FL_ENC_RAW)
                                    : zip_file_add(
                                          zip.get(), e.nome.c_str(),
                                          zip_source_buffer(zip.get(), e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0),
                                          ZIP_FL_ENC_RAW);
        if (i < 0)
            return {};
        zip_set_file_compression(zip.get(), zip_uint64_t(i), e.compressao, 0);
        if (e.modo)
            zip_file_set_external_attributes(zip.get(), zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, *e.modo << 16);
    }
    Zeros fonteDeZeros(zeros ? zeros->second : 0);
    if (zeros) {
        const zip_int64_t i = zip_file_add(zip.get(), zeros->first.c_str(),
                                           zip_source_function(zip.get(), &Zeros::Responde, &fonteDeZeros), 0);
        zip_set_file_compression(zip.get(), zip_uint64_t(i), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(zip.get()) != 0)
        return {};
    zip.release();
    zip_stat_t st;
    zip_source_stat(destino.get(), &st);
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    zip_source_open(destino.get());
    zip_source_read(destino.get(), bytes.data(), st.size);
    zip_source_close(destino.get());
    return bytes;
}

// A book text that passes for one in a package.
inline Entrada Texto(const std::string& nome = "livro.txt")
{
    return {nome, "@000\r\nOi\r\n@FIM\r\n", {}, ZIP_CM_DEFLATE};
}

// Writes `tamanho` over the first entry's declared size, in its local header and in the
// central directory alike.
inline QByteArray MenteTamanho(QByteArray zip, quint32 tamanho)
{
    const auto poe = [&](qsizetype onde) {
        for (int k = 0; k < 4; ++k)
            zip[onde + k] = char((tamanho >> (8 * k)) & 0xFF);
    };
    poe(22);
    poe(zip.indexOf("PK\x01\x02") + 24);
    return zip;
}

} // namespace zip_de_teste
