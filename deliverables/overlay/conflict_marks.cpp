// Dashed conflict boxes and their id tags, drawn over the item marks.
#include <algorithm>
#include <cmath>

#include "deliverables/overlay/sheet_marks.hpp"
#include "deliverables/pdfkit/sheet_painter.hpp"
#include "deliverables/pdfkit/text_aids.hpp"

namespace tessary::overlay {

using namespace pdfkit;

// Draws a box and a tag for each mark in unrotated page coordinates, with `u` scaling the sizes.
// At 90 or 270 degrees the reading direction runs along the page's y axis, so widths and heights
// swap roles.
void markConflicts(PageCanvas& canvas, BrandFontSet& fonts, const std::vector<ConflictMark>& marks,
                   int rotation, double u) {
    const bool upright = rotation == 0 || rotation == 180;
    for (const ConflictMark& mark : marks) {
        const Location& loc = *mark.loc;
        const double along = 5 * u, across = 1.5 * u;
        const double cx = (loc.x0 + loc.x1) / 2, cy = (loc.y0 + loc.y1) / 2;
        // fabs allows for corners given in either order, and the minimum keeps tiny text visible.
        // Upright with u = 1, a 30 by 8 text gives a width of 40, while its height of 11 is raised
        // to 12.
        const double w =
            std::max(std::fabs(loc.x1 - loc.x0) + 2 * (upright ? along : across), 22 * u);
        const double h =
            std::max(std::fabs(loc.y1 - loc.y0) + 2 * (upright ? across : along), 12 * u);
        const double left = cx - w / 2, right = cx + w / 2, bottom = cy - h / 2, top = cy + h / 2;
        canvas.rect(left, bottom, w, h,
                    {std::nullopt, 1, Stroke{palette::flag, 1.5 * u, 1, {5 * u, 3 * u}}});

        const std::string id = cleanText(fonts.sansBold, mark.conflict->id);
        const TextStyle style{&fonts.sansBold, 8 * u, palette::white};
        const double textWidth = fonts.sansBold.width(id, style.size);
        // The tag stays centred on one axis and moves past one edge on the other: the edge that
        // lies on the right once the page is turned.
        double tx = cx, ty = cy;
        switch (rotation) {
        case 90:
            ty = top + 14 * u;
            break;
        case 180:
            tx = left - 14 * u - 8 * u;
            break;
        case 270:
            ty = bottom - 14 * u;
            break;
        default:
            tx = right + 14 * u + 8 * u;
            break;
        }
        const double tagLong = textWidth + 8 * u, tagShort = 12 * u;
        const double tw = upright ? tagLong : tagShort, th = upright ? tagShort : tagLong;
        canvas.rect(tx - tw / 2, ty - th / 2, tw, th, {palette::flag, 1, std::nullopt});
        centredLabel(canvas, style, tx, ty, textWidth, id, rotation);
    }
}

} // namespace tessary::overlay
