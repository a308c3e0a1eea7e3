// Text made safe for an embedded font, wrapped or fitted to a width with the font's advances.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "deliverables/pdfkit/font_metrics.hpp"

namespace tessary::pdfkit {

// Curly quotes become straight ones; white space the font lacks becomes a plain space; any
// other character the font has no glyph for (control characters, emoji, scripts it does not
// cover, bytes that are not UTF-8) becomes "?".
std::string cleanText(const FontMetrics& font, std::string_view text);

// Cleaned text in lines no wider than `width` at `size`, filled greedily word by word; a word
// wider than the width stands alone on its line.
std::vector<std::string> wrapText(const FontMetrics& font, std::string_view text, double size,
                                  double width);

// Cleaned text, shortened from its end and closed with "…" when it is wider than `width`.
std::string fitText(const FontMetrics& font, std::string_view text, double size, double width);

} // namespace tessary::pdfkit
