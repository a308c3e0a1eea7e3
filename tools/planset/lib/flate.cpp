// Flate (zlib) compression of stream data.
#include "pdf_internal.hpp"

#include <stdexcept>
#include <zlib.h>

namespace planset::detail {

std::string deflateBytes(std::string_view data) {
    // Fastest level: large generated sets stay quick to write, and readers inflate any level
    // equally fast.
    constexpr int kLevel = Z_BEST_SPEED;
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    const int status = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                                 reinterpret_cast<const Bytef*>(data.data()),
                                 static_cast<uLong>(data.size()), kLevel);
    if (status != Z_OK) throw std::runtime_error("cannot compress a PDF stream");
    out.resize(size);
    return out;
}

} // namespace planset::detail
