// Small drawing symbols shared by the dense sheets: tags, dimensions, centred text.
#include "dense_parts.hpp"

#include <cmath>
#include <fmt/format.h>

namespace planset::dense {

// Builds the small symbols from a position, a text size and the measured width of the label.
// Canvas text starts at its left baseline point, so centring means moving left by half that width,
// and the tags also drop the baseline by 0.35 of the size to centre the label vertically. Apart
// from planTitle, which sets a line width, these helpers leave the pen alone, so callers set
// width, dash and colour first.
void centeredText(Canvas& page, double x, double y, double size, std::string_view s,
                  Font font) {
    page.text(x - textWidth(font, s, size) / 2, y, size, s, 0, font);
}

void circleTag(Canvas& page, double x, double y, double size, std::string_view s) {
    const double radius =
        std::max(size * 0.9, textWidth(Font::Helvetica, s, size) / 2 + size * 0.3);
    page.circle({x, y}, radius);
    centeredText(page, x, y - size * 0.35, size, s);
}

void hexagonTag(Canvas& page, double x, double y, double size, std::string_view s) {
    // Short labels fall back to the 0.9 floor: at size 5 half is at least 4.5 and rise is 4, so
    // the side tips reach 6.9 from the centre.
    const double half = std::max(size * 0.9, textWidth(Font::Helvetica, s, size) / 2 + size * 0.4);
    const double rise = size * 0.8;
    page.polyline({{x - half - rise * 0.6, y},
                   {x - half, y + rise},
                   {x + half, y + rise},
                   {x + half + rise * 0.6, y},
                   {x + half, y - rise},
                   {x - half, y - rise}},
                  true);
    centeredText(page, x, y - size * 0.35, size, s);
}

void dimension(Canvas& page, Point a, Point b, std::string_view s, double size) {
    // Only picks the text's side and direction; the text is offset from a alone, so a and b must
    // share an x or a y.
    const bool vertical = std::abs(b.x - a.x) < std::abs(b.y - a.y);
    const double tick = size * 0.6;
    page.line(a, b);
    page.line({a.x - tick, a.y - tick}, {a.x + tick, a.y + tick});
    page.line({b.x - tick, b.y - tick}, {b.x + tick, b.y + tick});
    const double half = textWidth(Font::Helvetica, s, size) / 2;
    if (vertical) {
        const double midY = (a.y + b.y) / 2;
        page.text(a.x - size * 0.4, midY - half, size, s, 90);
    } else {
        const double midX = (a.x + b.x) / 2;
        page.text(midX - half, a.y + size * 0.4, size, s);
    }
}

void planTitle(Canvas& page, const SheetInfo& sheet) {
    // Drops the area suffix: "GRADING PLAN - AREA 3" becomes "GRADING PLAN". Without a separator
    // find gives npos and substr keeps the whole title.
    const std::string title = sheet.title.substr(0, sheet.title.find(" - "));
    page.text(kPlanArea.x0 + 16, kPlanArea.y0 + 22, 14, title, 0, Font::HelveticaBold);
    page.lineWidth(1);
    page.line({kPlanArea.x0 + 16, kPlanArea.y0 + 18},
              {kPlanArea.x0 + 16 + textWidth(Font::HelveticaBold, title, 14), kPlanArea.y0 + 18});
    page.text(kPlanArea.x0 + 16, kPlanArea.y0 + 8, 8, "SCALE: " + sheet.scale);
}

std::vector<std::string> wrapWords(std::string_view text, Font font, double size, double width) {
    std::vector<std::string> lines;
    std::string current;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        std::string candidate =
            current.empty() ? std::string(word) : current + " " + std::string(word);
        // The empty check lets a word wider than the limit stand on its own line instead of
        // pushing an empty line before it.
        if (!current.empty() && textWidth(font, candidate, size) > width) {
            lines.push_back(std::move(current));
            candidate = std::string(word);
        }
        current = std::move(candidate);
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

std::string feetInches(double feet) {
    // Rounding to whole inches before splitting keeps the inches below 12: 9.99 feet gives 120
    // inches and 10'-0". The sign is dropped.
    const long inches = std::lround(std::abs(feet) * 12);
    return fmt::format("{}'-{}\"", inches / 12, inches % 12);
}

} // namespace planset::dense
