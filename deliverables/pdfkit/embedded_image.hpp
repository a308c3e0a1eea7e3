// A PNG embedded in one PDF document as an RGB image XObject, its alpha kept as a soft mask.
#pragma once

#include <qpdf/QPDF.hh>

#include <string_view>

namespace tessary::pdfkit {

struct EmbeddedImage {
    QPDFObjectHandle xobject;
    int width = 0;
    int height = 0;
};

// Throws KitError with one plain sentence when the bytes are not a readable PNG.
EmbeddedImage embedPng(QPDF& pdf, std::string_view png);

} // namespace tessary::pdfkit
