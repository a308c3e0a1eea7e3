// WOFF 1.0 fonts unpacked into the plain sfnt form that font subsetting and PDF embedding need.
#pragma once

#include <string>
#include <string_view>

namespace tessary::pdfkit {

// The sfnt bytes of a WOFF font; any other font is returned as it is. Throws
// KitError with one plain sentence when the WOFF data is damaged.
std::string sfntFromWoff(std::string_view font);

} // namespace tessary::pdfkit
