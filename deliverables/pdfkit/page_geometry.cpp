/*
 * Turns a page's box and rotation attributes into lower-left-plus-size boxes and a quarter turn,
 * and writes boxes back as corner arrays. Reading replaces an unusable value with a fallback
 * instead of failing. The media box is settled first, because the crop box is both cut to it and
 * replaced by it. A box without area counts as unusable, so the boxes read have positive width and
 * height.
 */
#include "deliverables/pdfkit/page_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tessary::pdfkit {
namespace {

constexpr Box kLetter{0, 0, 612, 792};

std::optional<Box> boxOf(QPDFObjectHandle array) {
    if (!array.isArray() || array.getArrayNItems() != 4) return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i)
        if (!array.getArrayItem(i).getValueAsNumber(v[i]) || !std::isfinite(v[i]))
            return std::nullopt;
    // Corners given as 612 792 0 0 become x 0, y 0, w 612, h 792.
    const Box box{std::min(v[0], v[2]), std::min(v[1], v[3]), std::fabs(v[2] - v[0]),
                  std::fabs(v[3] - v[1])};
    if (box.w <= 0 || box.h <= 0) return std::nullopt;
    return box;
}

std::optional<Box> intersectionOf(const Box& a, const Box& b) {
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Boxes that only share an edge do not overlap.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Box{x0, y0, x1 - x0, y1 - y0};
}

QPDFObjectHandle arrayOf(const Box& b) {
    auto n = [](double v) { return QPDFObjectHandle::newReal(v, 3, true); };
    return QPDFObjectHandle::newArray({n(b.x), n(b.y), n(b.x + b.w), n(b.y + b.h)});
}

} // namespace

PageGeometry readPageGeometry(QPDFPageObjectHelper page) {
    PageGeometry g;
    const std::optional<Box> media = boxOf(page.getAttribute("/MediaBox", false));
    g.media = media.value_or(kLetter);
    g.crop = g.media;
    if (const std::optional<Box> crop = boxOf(page.getAttribute("/CropBox", false)))
        g.crop = intersectionOf(*crop, g.media).value_or(g.media);
    double angle = 0;
    // The bound keeps the cast to long long defined. The cast drops the fraction, so 44.9 becomes
    // 44 and then snaps to 0.
    if (!page.getAttribute("/Rotate", false).getValueAsNumber(angle) || !std::isfinite(angle) ||
        std::fabs(angle) > 1e9)
        angle = 0;
    g.rotation = normalizedRotation(static_cast<long long>(angle));
    return g;
}

void writePageBoxes(QPDFPageObjectHelper page, const Box& media, const Box& crop) {
    page.getObjectHandle().replaceKey("/MediaBox", arrayOf(media));
    page.getObjectHandle().replaceKey("/CropBox", arrayOf(crop));
}

Box unionOf(const Box& a, const Box& b) {
    const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const double x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace tessary::pdfkit
