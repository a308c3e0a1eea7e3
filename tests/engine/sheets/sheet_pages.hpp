// Page models built straight from lines, for sheet-index tests: no PDF needed.
#pragma once

#include <string>
#include <vector>

#include "common/text.hpp"
#include "page/page_model.hpp"

namespace tessary::testing {

// Sheet size in page units: 36 x 24 in.
constexpr double kSheetWidth = 2592, kSheetHeight = 1728;

// A line with the box a reader would give it, 0.55 x size long per character.
inline TextLine textLine(std::string text, double x, double y, double size, double angle = 0) {
    TextLine line;
    line.w = 0.55 * size * static_cast<double>(codePointLength(text));
    line.text = std::move(text);
    line.x = x;
    line.y = y;
    line.size = size;
    line.angle = angle;
    Box box = runBox(x, y, line.w, size, angle);
    line.x0 = box.x0;
    line.y0 = box.y0;
    line.x1 = box.x1;
    line.y1 = box.y1;
    return line;
}

inline PageModel sheetPage(std::vector<TextLine> lines, int index = 0, int rotate = 0,
                           double width = kSheetWidth, double height = kSheetHeight) {
    PageModel page;
    page.page = index;
    page.width = width;
    page.height = height;
    page.rotate = rotate;
    for (TextLine& line : lines)
        line.page = index;
    page.lines = std::move(lines);
    return page;
}

} // namespace tessary::testing
