/*
 * Turns contours and points given in site coordinates into sheet strokes and text. Vertices pass
 * through toSheet just before drawing, while pen widths, dash lengths and text offsets are sheet
 * units. Labels find their line by exact elevation, so labelContours must get the contours it is
 * meant to write on.
 */
#include "contour_drawing.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace planset::example {

ContourGrid drawingAreaGrid(const Viewport& view, double step) {
    // Site y grows down the sheet, so the top left corner gives the grid's lowest x and y and the
    // bottom right its highest.
    const Vec a = view.siteAt({kDrawLeft, kDrawTop});
    const Vec b = view.siteAt({kDrawRight, kDrawBottom});
    return {a, b, step};
}

void drawProposedContours(Canvas& canvas, const Viewport& view,
                          const std::vector<ContourLine>& lines) {
    for (const ContourLine& line : lines) {
        // The remainder test is exact: 645 gets the heavy pen, 642 the light one.
        const bool index = std::fmod(line.elevation, 5.0) == 0;
        canvas.pen({ink::kBlack, index ? 1.1 : 0.45});
        canvas.polyline(view.toSheet(line.pts), line.closed);
    }
    canvas.pen({ink::kBlack, 0.5});
}

void drawExistingContours(Canvas& canvas, const Viewport& view,
                          const std::vector<ContourLine>& lines) {
    for (const ContourLine& line : lines) {
        const bool index = std::fmod(line.elevation, 5.0) == 0;
        canvas.pen({ink::kLight, index ? 0.9 : 0.45});
        Polyline pts = view.toSheet(line.pts);
        // explodedDashes is given no closed flag, so repeating the first point draws the ring's
        // last side.
        if (line.closed) pts.push_back(pts.front());
        canvas.explodedDashes(pts, 7, 4);
    }
    canvas.pen({ink::kBlack, 0.5});
}

void labelContours(Canvas& canvas, const Viewport& view, const std::vector<ContourLine>& lines,
                   const std::vector<ContourLabel>& labels, double size) {
    for (const ContourLabel& label : labels) {
        const ContourLine* best = nullptr;
        std::size_t at = 0;
        double bestDistance = std::numeric_limits<double>::max();
        for (const ContourLine& line : lines) {
            if (line.elevation != label.elevation) continue;
            for (std::size_t i = 0; i < line.pts.size(); ++i) {
                const double d = length(line.pts[i] - label.near);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = &line;
                    at = i;
                }
            }
        }
        if (!best || best->pts.size() < 3) continue;
        const std::size_t n = best->pts.size();
        // The vertices on either side give the line's direction here. A ring wraps round its ends;
        // an open line falls back on its end vertex, leaving a one-sided direction.
        const Vec before = best->pts[at > 0 ? at - 1 : (best->closed ? n - 1 : 0)];
        const Vec after = best->pts[at + 1 < n ? at + 1 : (best->closed ? 0 : n - 1)];
        double angle = view.angleOf(after - before);
        // Folding the angle keeps text from running upside down: 135 becomes -45, and -90 becomes
        // 90.
        if (angle > 90) angle -= 180;
        if (angle <= -90) angle += 180;
        angle = std::round(angle);
        maskedText(canvas, view.toSheet(best->pts[at]), size,
                   fmt::format("{}", static_cast<int>(label.elevation)), angle);
    }
}

void spotElevations(Canvas& canvas, const Viewport& view, const std::vector<Vec>& points,
                    double (*ground)(Vec), double size) {
    canvas.fillColor(ink::kBlack);
    for (Vec p : points) {
        const Vec s = view.toSheet(p);
        canvas.pen({ink::kBlack, 0.5});
        canvas.line({s.x - 2.5, s.y - 2.5}, {s.x + 2.5, s.y + 2.5});
        canvas.line({s.x - 2.5, s.y + 2.5}, {s.x + 2.5, s.y - 2.5});
        canvas.text({s.x + 4, s.y + 1}, size, fmt::format("{:.2f}", ground(p)));
    }
}

} // namespace planset::example
