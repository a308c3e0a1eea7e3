// The brand palette and the category colours the PDF deliverables draw with.
#pragma once

#include <string_view>

namespace tessary::pdfkit {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

namespace palette {
inline constexpr Rgb ink{0.078, 0.078, 0.078};
inline constexpr Rgb ink2{0.29, 0.318, 0.306};
inline constexpr Rgb ink3{0.412, 0.447, 0.431};
inline constexpr Rgb rule{0.902, 0.882, 0.839};
inline constexpr Rgb gold{0.69, 0.553, 0.247};
inline constexpr Rgb goldSoft{0.953, 0.918, 0.839};
inline constexpr Rgb ivory{0.969, 0.957, 0.925};
inline constexpr Rgb flag{0.478, 0.361, 0.102};
inline constexpr Rgb white{1, 1, 1};
} // namespace palette

// The colour of a category key; a key outside the category table gets the colour of "other".
Rgb categoryColour(std::string_view category);

} // namespace tessary::pdfkit
