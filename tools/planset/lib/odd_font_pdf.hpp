// One-page PDFs in a font whose metrics or Unicode map are odd in the ways real writers get
// wrong: stated widths unlike the outlines a reader substitutes, or a ToUnicode map that
// yields a code no UTF-8 text can hold.
#pragma once

#include <string>
#include <vector>

namespace planset {

enum class OddFont {
    ZeroWidths,    // Helvetica, not embedded, /Widths all 0
    Widths500,     // Helvetica, not embedded, /Widths 500 for every character
    LoneSurrogate, // Helvetica whose ToUnicode maps '~' to a lone UTF-16 surrogate (D800)
};

struct ShownText {
    double x = 0, y = 0, size = 10;
    std::string bytes; // shown with one Tj, as written (no escaping: avoid ( ) and \)
};

std::string oddFontPdf(OddFont font, const std::vector<ShownText>& texts, double width = 612,
                       double height = 792);

} // namespace planset
