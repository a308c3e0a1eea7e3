// Drawing on a sheet as it is displayed: origin at the top-left corner of the crop box as
// shown after the page's rotation, x to the right and y downward, in points. Every view
// position is mapped to page space, and text and images are turned with the rotation so they
// read upright on the displayed sheet.
#pragma once

#include <string_view>

#include "deliverables/pdfkit/page_canvas.hpp"

namespace tessary::pdfkit {

struct Box {
    double x = 0, y = 0, w = 0, h = 0; // lower-left corner, width, height (page space)
};

struct Point {
    double x = 0, y = 0;
};

class SheetPainter {
public:
    // `rotation` is one of 0, 90, 180 and 270.
    SheetPainter(PageCanvas& canvas, Box crop, int rotation);

    double viewWidth() const;
    double viewHeight() const;
    Point toPage(double x, double y) const;

    // The page-space rectangle spanned by the mapped corners (x, y) and (x + w, y + h).
    void rect(double x, double y, double w, double h, const ShapeStyle& style);
    void line(double x0, double y0, double x1, double y1, const Stroke& stroke);
    void text(const TextStyle& style, double x, double y, std::string_view text);
    // Text ending at view x `right`.
    void textRightAligned(const TextStyle& style, double right, double y, std::string_view text);
    // Lower-left corner at the mapped (x, y + h), w × h.
    void image(const EmbeddedImage& image, double x, double y, double w, double h);

private:
    PageCanvas& canvas_;
    Box crop_;
    int rotation_;
};

// The page rotation brought into 0, 90, 180 or 270; an angle that is not a multiple of 90
// snaps to the nearest one, as the renderer the product uses shows it.
int normalizedRotation(long long angle);

// Text of width `width` centred on the page-space point (px, py) as the rotated sheet shows
// it, with its baseline 0.35 × size below the point.
void centredLabel(PageCanvas& canvas, const TextStyle& style, double px, double py, double width,
                  std::string_view text, int rotation);

} // namespace tessary::pdfkit
