// libzip's handles, each closed or freed however its scope ends.
#pragma once
#include <QByteArray>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

struct FechaZip {
    void operator()(zip_t* z) const { zip_discard(z); }
    void operator()(zip_source_t* s) const { zip_source_free(s); }
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Zip = std::unique_ptr<zip_t, FechaZip>;
using FonteZip = std::unique_ptr<zip_source_t, FechaZip>;
using ArquivoZip = std::unique_ptr<zip_file_t, FechaZip>;

// 1 January 1980, the first day a zip can tell, at midnight: no clock or time zone shows.
inline constexpr zip_uint16_t HoraFixa = 0;
inline constexpr zip_uint16_t DataFixa = (1 << 5) | 1;
inline constexpr zip_uint32_t AtributosFixos = zip_uint32_t(S_IFREG | 0644) << 16;

// The bytes a buffer source holds; empty when they cannot be read.
QByteArray BytesDaFonte(zip_source_t* fonte);
