/*
 * Decodes a PNG to 8-bit RGBA with libpng and splits it in two, because a PDF image holds colour
 * and transparency in separate streams. The colour stream becomes the image, and the alpha stream
 * its soft mask when some pixel needs one.
 */
#include "deliverables/pdfkit/embedded_image.hpp"

#include <png.h>

#include <cstring>
#include <string>

#include "deliverables/pdfkit/kit_error.hpp"

namespace tessary::pdfkit {
namespace {

// The pixels must be packed rows of 8-bit samples, width times height times the number of channels
// in colourSpace.
QPDFObjectHandle imageStream(QPDF& pdf, std::string pixels, int width, int height,
                             const char* colourSpace) {
    QPDFObjectHandle image = pdf.newStream(std::move(pixels));
    QPDFObjectHandle dict = image.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(colourSpace));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    return image;
}

} // namespace

EmbeddedImage embedPng(QPDF& pdf, std::string_view png) {
    png_image decoded;
    // libpng requires the structure to be zeroed, with the version set, before reading begins.
    std::memset(&decoded, 0, sizeof decoded);
    decoded.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&decoded, png.data(), png.size()))
        throw KitError("The product mark could not be read: it is not a PNG image.");
    // Setting the format makes libpng convert palette, grey and 16-bit images as well, so the loop
    // below handles one layout.
    decoded.format = PNG_FORMAT_RGBA;
    std::string rgba(PNG_IMAGE_SIZE(decoded), '\0');
    if (!png_image_finish_read(&decoded, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&decoded);
        throw KitError("The product mark could not be read: its PNG data is damaged.");
    }
    const auto width = static_cast<int>(decoded.width), height = static_cast<int>(decoded.height);
    const std::size_t pixels = std::size_t(decoded.width) * decoded.height;
    std::string rgb(pixels * 3, '\0'), alpha(pixels, '\0');
    bool opaque = true;
    for (std::size_t i = 0; i < pixels; ++i) {
        // Pixel 2 has its colour in RGBA bytes 8 to 10, which go to RGB bytes 6 to 8; its alpha is
        // byte 11.
        std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
        alpha[i] = rgba[i * 4 + 3];
        // Without the cast, 255 would read as -1 where char is signed, and opaque images would get
        // a needless mask.
        opaque = opaque && static_cast<unsigned char>(alpha[i]) == 255;
    }
    QPDFObjectHandle image = imageStream(pdf, std::move(rgb), width, height, "/DeviceRGB");
    if (!opaque)
        image.getDict().replaceKey(
            "/SMask", imageStream(pdf, std::move(alpha), width, height, "/DeviceGray"));
    return {image, width, height};
}

} // namespace tessary::pdfkit
