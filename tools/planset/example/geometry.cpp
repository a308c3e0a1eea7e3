/*
 * Distance, length, arc and offset calculations on plain points and open polylines, with no state
 * between calls.
 */
#include "geometry.hpp"

#include <algorithm>

namespace planset::example {

double distanceToSegment(Vec p, Vec a, Vec b) {
    const Vec ab = b - a;
    const double len2 = dot(ab, ab);
    // Clamping t keeps the nearest point on the segment; a zero-length segment is measured from a.
    const double t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return length(p - (a + ab * t));
}

double polylineLength(const Polyline& pts) {
    double total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i)
        total += length(pts[i] - pts[i - 1]);
    return total;
}

Polyline arc(Vec centre, double radius, double a0Deg, double a1Deg, int segments) {
    Polyline pts;
    for (int i = 0; i <= segments; ++i) {
        const double a = a0Deg + (a1Deg - a0Deg) * i / segments;
        pts.push_back(centre + direction(a) * radius);
    }
    return pts;
}

// Uses up s segment by segment: with lengths 10 and 5, s = 12 lands 2 into the second. An s beyond
// the end stops at the last point.
Vec pointAlong(const Polyline& pts, double s, Vec* directionOut) {
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const Vec seg = pts[i] - pts[i - 1];
        const double len = length(seg);
        if (s <= len || i + 1 == pts.size()) {
            if (directionOut) *directionOut = unit(seg);
            return pts[i - 1] + unit(seg) * std::min(s, len);
        }
        s -= len;
    }
    if (directionOut) *directionOut = {1, 0};
    return pts.empty() ? Vec{} : pts.front();
}

Polyline offsetPolyline(const Polyline& pts, double offset) {
    Polyline out;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vec before = i > 0 ? unit(pts[i] - pts[i - 1]) : unit(pts[i + 1] - pts[i]);
        const Vec after = i + 1 < pts.size() ? unit(pts[i + 1] - pts[i]) : before;
        const Vec normal = unit(leftNormal(before) + leftNormal(after));
        // Dividing by this cosine keeps both sides at the full offset: at a right-angle turn, 2
        // becomes about 2.83. The floor of 0.2 limits spikes at sharp turns to five times the
        // offset.
        const double cosHalf = std::max(0.2, dot(normal, leftNormal(after)));
        out.push_back(pts[i] + normal * (offset / cosHalf));
    }
    return out;
}

double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace planset::example
