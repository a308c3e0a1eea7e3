/*
 * Maps positions on the displayed sheet to page space and passes the drawing on to a PageCanvas.
 * Positions go through toPage; text and images also hand the rotation to the canvas, which turns
 * them. The canvas is held by reference, so it must outlive the painter, and calling its finish()
 * is left to the caller. centredLabel works directly in page space.
 */
#include "deliverables/pdfkit/sheet_painter.hpp"

#include <algorithm>
#include <cmath>

namespace tessary::pdfkit {

int normalizedRotation(long long angle) {
    // A negative angle leaves a negative remainder, so 360 is added: -90 becomes 270.
    const long long r = ((angle % 360) + 360) % 360;
    // Adding 45 rounds to the nearest quarter turn, halves upward; the last remainder folds 350,
    // rounded to 360, back to 0.
    return static_cast<int>(((r + 45) / 90) * 90 % 360);
}

SheetPainter::SheetPainter(PageCanvas& canvas, Box crop, int rotation)
    : canvas_(canvas), crop_(crop), rotation_(rotation) {}

double SheetPainter::viewWidth() const {
    return rotation_ == 90 || rotation_ == 270 ? crop_.h : crop_.w;
}

double SheetPainter::viewHeight() const {
    return rotation_ == 90 || rotation_ == 270 ? crop_.w : crop_.h;
}

Point SheetPainter::toPage(double x, double y) const {
    const Box& b = crop_;
    switch (rotation_) {
    case 90:
        return {b.x + y, b.y + x};
    case 180:
        return {b.x + b.w - x, b.y + y};
    case 270:
        return {b.x + b.w - y, b.y + b.h - x};
    default:
        return {b.x + x, b.y + b.h - y};
    }
}

void SheetPainter::rect(double x, double y, double w, double h, const ShapeStyle& style) {
    // Rotation can swap the corners' order and the sides: at 90, a 100 × 20 view rectangle is 20 ×
    // 100 on the page.
    const Point a = toPage(x, y), b = toPage(x + w, y + h);
    canvas_.rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y),
                 style);
}

void SheetPainter::line(double x0, double y0, double x1, double y1, const Stroke& stroke) {
    const Point a = toPage(x0, y0), b = toPage(x1, y1);
    canvas_.line(a.x, a.y, b.x, b.y, stroke);
}

void SheetPainter::text(const TextStyle& style, double x, double y, std::string_view text) {
    const Point p = toPage(x, y);
    canvas_.text(style, p.x, p.y, text, rotation_);
}

void SheetPainter::textRightAligned(const TextStyle& style, double right, double y,
                                    std::string_view text) {
    this->text(style, right - style.font->width(text, style.size), y, text);
}

void SheetPainter::image(const EmbeddedImage& image, double x, double y, double w, double h) {
    // View y grows downward, so the lower edge is at y + h. The size stays unswapped because the
    // canvas turns the image.
    const Point p = toPage(x, y + h);
    canvas_.image(image, p.x, p.y, w, h, rotation_);
}

void centredLabel(PageCanvas& canvas, const TextStyle& style, double px, double py, double width,
                  std::string_view text, int rotation) {
    const Matrix turn = rotationAt(rotation, 0, 0);
    const double cosine = turn[0], sine = turn[1];
    // Offset from the centre to the baseline start, before turning. Width 40 and size 10 give
    // (-20, -3.5), which a 90 degree turn makes (3.5, -20).
    const double c = -width / 2, d = -0.35 * style.size;
    canvas.text(style, px + c * cosine - d * sine, py + c * sine + d * cosine, text, rotation);
}

} // namespace tessary::pdfkit
