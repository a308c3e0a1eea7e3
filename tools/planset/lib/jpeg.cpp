/*
 * Compresses grey samples in memory with libjpeg and returns the encoded bytes as a string. Fatal
 * encoder errors travel from libjpeg's callback by longjmp back into greyJpeg, which frees what it
 * holds and throws there, so no C++ exception passes through the C library.
 */
#include "jpeg.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace planset {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: jump back out.
struct ErrorJump {
    // Must stay the first member: jumpBack casts libjpeg's pointer to the manager back to the
    // whole ErrorJump.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1);
}

} // namespace

std::string greyJpeg(std::string_view samples, int width, int height, int quality) {
    if (width <= 0 || height <= 0 ||
        samples.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::runtime_error("JPEG samples do not match the image size");
    jpeg_compress_struct info{};
    ErrorJump error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Set before jpeg_create_compress, since that call can already report an error.
    if (setjmp(error.back) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw std::runtime_error("cannot encode a JPEG image");
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on the colour space set above and would overwrite a quality set earlier.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // The exact integer transform: the same bytes on every processor.
    info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);
    const auto* rows = reinterpret_cast<const unsigned char*>(samples.data());
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<unsigned char*>(rows) +
            static_cast<std::size_t>(info.next_scanline) * static_cast<std::size_t>(width);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Completes buffer and size; the memory is the caller's, so it is copied and then freed.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string jpeg(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return jpeg;
}

} // namespace planset
