/*
 * Turns drawing calls in sheet coordinates into calls on a page builder or raw PDF operators.
 * Points pass through toPage and angles through toPageAngle, so the page turn is handled in a few
 * places and callers never deal with it. Colours, pen and clipping are state of the page and last
 * until changed.
 */
#include "canvas.hpp"

#include <fmt/format.h>

#include <iterator>

#include "raster.hpp"

namespace planset::example {

namespace {
// The run box of the page reader: 0.22 size below the baseline to 0.85 size above it.
constexpr double kBoxMiddle = (0.85 - 0.22) / 2;
} // namespace

double textWidthOf(std::string_view s, double size, Font font) {
    return planset::textWidth(font, s, size);
}

Point Canvas::toPage(Vec p) const {
    // Turns the sheet a quarter counter-clockwise: its lower-left corner lands at (1584, 0) and
    // its upper-right corner (2448, 1584) at (0, 2448).
    if (turn_ == PageTurn::Quarter) return {kSheetHeight - p.y, p.x};
    return {p.x, p.y};
}

double Canvas::toPageAngle(double angleDeg) const {
    return turn_ == PageTurn::Quarter ? angleDeg + 90 : angleDeg;
}

void Canvas::text(Vec origin, double size, std::string_view s, double angleDeg, Font font) {
    const Point p = toPage(origin);
    page_.text(p.x, p.y, size, s, toPageAngle(angleDeg), font);
}

void Canvas::textCentred(Vec centre, double size, std::string_view s, double angleDeg, Font font) {
    const Vec along = direction(angleDeg);
    const Vec up = leftNormal(along);
    const double w = textWidthOf(s, size, font);
    // The baseline lies below the centre by 0.315 of the size, which is 3.15 for size 10.
    text(centre - along * (w / 2) - up * (kBoxMiddle * size), size, s, angleDeg, font);
}

void Canvas::pen(const Pen& p) {
    page_.strokeColor(p.color);
    page_.lineWidth(p.width);
    // Set even when empty, so that a solid pen ends an earlier dash.
    page_.dash(p.dash);
}

void Canvas::fillColor(Rgb c) {
    page_.fillColor(c);
}

void Canvas::line(Vec a, Vec b) {
    page_.line(toPage(a), toPage(b));
}

void Canvas::polyline(const Polyline& pts, bool closed) {
    std::vector<Point> mapped;
    mapped.reserve(pts.size());
    for (Vec p : pts)
        mapped.push_back(toPage(p));
    page_.polyline(mapped, closed);
}

void Canvas::explodedDashes(const Polyline& pts, double on, double off) {
    const double total = polylineLength(pts);
    // The sum of on and off must be positive or the loop never ends. With 8 on and 4 off, a length
    // of 25 gives 0-8, 12-20 and a cut dash 24-25. A dash across a vertex is drawn straight.
    for (double s = 0; s < total; s += on + off) {
        Vec a = pointAlong(pts, s);
        Vec b = pointAlong(pts, std::min(total, s + on));
        line(a, b);
    }
}

std::string Canvas::pathOps(const Polyline& pts, bool close) const {
    std::string ops;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point p = toPage(pts[i]);
        fmt::format_to(std::back_inserter(ops), "{:.3f} {:.3f} {}\n", p.x, p.y, i == 0 ? 'm' : 'l');
    }
    if (close) ops += "h\n";
    return ops;
}

void Canvas::fillPolygon(const Polyline& pts) {
    if (pts.size() < 3) return;
    page_.raw(pathOps(pts, true) + "f\n");
}

void Canvas::rect(double x, double y, double w, double h, bool fill, bool stroke) {
    if (turn_ == PageTurn::Quarter) {
        // The corner nearest the page origin is now the sheet's lower right in y terms, and width
        // and height swap: (100, 200, 300, 50) becomes (1334, 100, 50, 300).
        page_.rect(kSheetHeight - y - h, x, h, w, fill, stroke);
    } else {
        page_.rect(x, y, w, h, fill, stroke);
    }
}

void Canvas::circle(Vec c, double r, bool fill) {
    page_.circle(toPage(c), r, fill);
}

void Canvas::beginClip(double x, double y, double w, double h) {
    // The q saves the graphics state that Q in endClip restores, so the calls must be paired, and
    // pen or colour changes made in between end with the clip.
    page_.raw("q\n" + pathOps({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true) + "W n\n");
}

void Canvas::endClip() {
    page_.raw("Q\n");
}

void Canvas::image(const Raster& raster, double x, double y, double w, double h) {
    page_.raw(inlineImageOps(raster, x, y, w, h));
}

} // namespace planset::example
