// Item boxes and numbered badges.
#include <fmt/format.h>

#include <algorithm>

#include "deliverables/overlay/sheet_marks.hpp"
#include "deliverables/pdfkit/sheet_painter.hpp"

namespace tessary::overlay {

using namespace pdfkit;

// Draws a tinted box around each item location and a round numbered badge on one of its corners.
// Box margins, line widths and type sizes are multiples of u, which is 1 when the longer crop side
// is 2448, so marks keep their proportions on other sheet sizes.
double sheetUnit(const PageGeometry& geometry) {
    return std::max(geometry.crop.w, geometry.crop.h) / 2448;
}

void markItems(PageCanvas& canvas, BrandFontSet& fonts, const std::vector<ItemMark>& marks,
               int rotation, double u) {
    for (const ItemMark& mark : marks) {
        const Location& loc = *mark.loc;
        const Rgb colour = categoryColour(mark.item->category);
        const double cx = (loc.x0 + loc.x1) / 2, cy = (loc.y0 + loc.y1) / 2;
        // The corners may come in either order, hence fabs. The minimum keeps a tiny location
        // visible: at u = 1 a width of 5 becomes 13, then 16.
        const double w = std::max(std::fabs(loc.x1 - loc.x0) + 8 * u, 16 * u);
        const double h = std::max(std::fabs(loc.y1 - loc.y0) + 8 * u, 14 * u);
        const double left = cx - w / 2, right = cx + w / 2, bottom = cy - h / 2, top = cy + h / 2;
        canvas.rect(left, bottom, w, h, {colour, 0.1, Stroke{colour, 1.4 * u, 0.95, {}}});

        // The corner that is top-left on the displayed sheet.
        const double bx = rotation == 180 || rotation == 270 ? right : left;
        // Page coordinates do not turn with the sheet: at rotation 90 the displayed top-left is
        // the box's left bottom corner.
        const double by = rotation == 90 || rotation == 180 ? bottom : top;
        const bool verify = mark.item->status == "VERIFY";
        canvas.circle(bx, by, 8.5 * u,
                      {verify ? palette::white : colour, 1, Stroke{colour, 1.4 * u, 1, {}}});

        const std::string number = fmt::format("{}", mark.item->n);
        const TextStyle style{&fonts.sansBold, (number.size() > 2 ? 7 : 8.5) * u,
                              verify ? colour : palette::white};
        centredLabel(canvas, style, bx, by, fonts.sansBold.width(number, style.size), number,
                     rotation);
    }
}

} // namespace tessary::overlay
