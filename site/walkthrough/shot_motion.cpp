#include "site/walkthrough/shot_motion.hpp"

#include <algorithm>

namespace tessary::site {

double ease(double e) {
    return e < 0.5 ? 2 * e * e : 1 - (2 - 2 * e) * (2 - 2 * e) / 2;
}

ViewRect viewAt(const Shot& shot, double r) {
    const double e = ease(std::min(1.0, r / kMovingShare));
    const auto lerp = [e](double a, double b) { return a + (b - a) * e; };
    return {lerp(shot.from.x, shot.to.x), lerp(shot.from.y, shot.to.y), lerp(shot.from.w, shot.to.w),
            lerp(shot.from.h, shot.to.h)};
}

double tightOpacity(double scale, double widePixelsPerPoint) {
    if (widePixelsPerPoint <= 0) return 1;
    return std::clamp((scale / widePixelsPerPoint - 1) / 0.6, 0.0, 1.0);
}

} // namespace tessary::site
