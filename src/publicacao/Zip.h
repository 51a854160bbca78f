// libzip's handles, each closed or freed however its scope ends.
#pragma once
#include <zip.h>
#include <memory>

struct FechaZip {
    void operator()(zip_t* z) const { zip_discard(z); }
    void operator()(zip_source_t* s) const { zip_source_free(s); }
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Zip = std::unique_ptr<zip_t, FechaZip>;
using FonteZip = std::unique_ptr<zip_source_t, FechaZip>;
using ArquivoZip = std::unique_ptr<zip_file_t, FechaZip>;
