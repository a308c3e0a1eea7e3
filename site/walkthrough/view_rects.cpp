#include <algorithm>
#include <cmath>

#include "site/walkthrough/shot_list.hpp"

namespace tessary::site {

namespace {

constexpr double kPictureAspect = double(kFrameWidth) / kPictureHeight;

} // namespace

ViewRect focusRect(const Location& loc, double leastSize) {
    const double s = std::max(leastSize, 2.2 * std::abs(loc.x1 - loc.x0));
    const double px = loc.inX * 72;
    const double py = loc.inY * 72;
    return {px - s / 2, py - 0.28 * s, s, 0.56 * s};
}

ViewRect fitFrame(const ViewRect& rect, double pageWidth, double pageHeight) {
    ViewRect r = rect;
    if (r.w > r.h * kPictureAspect) {
        const double h = r.w / kPictureAspect;
        r.y += (r.h - h) / 2;
        r.h = h;
    } else {
        const double w = r.h * kPictureAspect;
        r.x += (r.w - w) / 2;
        r.w = w;
    }
    if (r.w > pageWidth) {
        const double f = pageWidth / r.w;
        r.w *= f;
        r.h *= f;
    }
    if (r.h > pageHeight) {
        const double f = pageHeight / r.h;
        r.w *= f;
        r.h *= f;
    }
    r.x = std::clamp(r.x, 0.0, std::max(0.0, pageWidth - r.w));
    r.y = std::clamp(r.y, 0.0, std::max(0.0, pageHeight - r.h));
    return r;
}

std::optional<ViewRect> tightRect(const Shot& shot) {
    if (shot.kind == ShotKind::Card) return std::nullopt;
    const ViewRect& to = shot.to;
    if (to.w >= 0.95 * shot.from.w && to.w > 1200) return std::nullopt;
    return ViewRect{to.x - 0.35 * to.w, to.y - 0.35 * to.h, 1.7 * to.w, 1.7 * to.h};
}

} // namespace tessary::site
