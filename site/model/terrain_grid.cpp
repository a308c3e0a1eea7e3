// The terrain grid: inverse-distance heights from the elevation samples, looked up bucket by
// bucket so that each grid point only visits the samples near it, and the pond's basin.
#include <algorithm>
#include <cmath>
#include <limits>

#include "site/model/site_steps.hpp"

namespace tessary {

namespace {

constexpr double kBucketsAcross = 40;
constexpr int kMaxRadius = 39;          // buckets
constexpr int kSamplesPerContour = 60;  // about this many vertices of each contour
constexpr double kBasinBand = 20;       // feet, at least
constexpr double kBasinBandPerFoot = 0.4;  // × feet per inch

class Buckets {
public:
    Buckets(const std::vector<TerrainSample>& samples, const SiteBounds& bounds)
        : side_(std::max({(bounds.x1 - bounds.x0) / kBucketsAcross,
                          (bounds.y1 - bounds.y0) / kBucketsAcross, 1.0})) {
        for (const TerrainSample& s : samples) {
            if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) continue;
            cells_.push_back({cellOf(s.x), cellOf(s.y), s});
        }
        std::sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) {
            return a.bx != b.bx ? a.bx < b.bx : a.by < b.by;
        });
    }

    // Σ w·z / Σ w over the samples within `radius` buckets of the point's bucket; none when
    // there are none.
    std::optional<double> weighted(double x, double y, int radius) const {
        const double bx = cellOf(x), by = cellOf(y);
        double sw = 0, swz = 0;
        bool any = false;
        for (double cx = bx - radius; cx <= bx + radius; ++cx) {
            auto from = std::lower_bound(cells_.begin(), cells_.end(), Cell{cx, by - radius, {}},
                                         byBucket);
            auto to = std::upper_bound(cells_.begin(), cells_.end(), Cell{cx, by + radius, {}},
                                       byBucket);
            for (auto c = from; c != to; ++c) {
                double dx = c->s.x - x, dy = c->s.y - y;
                double w = 1 / (dx * dx + dy * dy + 1);
                sw += w;
                swz += w * c->s.z;
                any = true;
            }
        }
        if (!any) return std::nullopt;
        return swz / sw;
    }

private:
    struct Cell {
        double bx, by;  // bucket column and row (whole numbers)
        TerrainSample s;
    };
    static bool byBucket(const Cell& a, const Cell& b) {
        return a.bx != b.bx ? a.bx < b.bx : a.by < b.by;
    }
    double cellOf(double v) const { return std::floor(v / side_); }

    double side_;
    std::vector<Cell> cells_;
};

double smoothstepBasin(double height, double bottom, double d, double band) {
    if (d <= 0) return bottom;
    if (d >= band) return height;
    double t = d / band;
    return bottom + (height - bottom) * t * t * (3 - 2 * t);
}

} // namespace

std::vector<TerrainSample> terrainSamples(const std::vector<ElevationPoint>& elevations,
                                          const std::vector<ContourLine>& contours) {
    std::vector<TerrainSample> samples;
    for (const ElevationPoint& e : elevations) samples.push_back({e.x, e.y, e.z});
    for (const ContourLine& line : contours) {
        std::size_t count = line.pts.size() / 2;
        std::size_t m = std::max<std::size_t>(2, count / kSamplesPerContour);
        for (std::size_t i = 0; i < count; i += m)
            samples.push_back({line.pts[2 * i], line.pts[2 * i + 1], line.z});
    }
    return samples;
}

double signedDistanceToRing(const std::vector<double>& ring, double x, double y) {
    const std::size_t n = ring.size() / 2;
    double best = std::numeric_limits<double>::infinity();
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        double ax = ring[2 * j], ay = ring[2 * j + 1], bx = ring[2 * i], by = ring[2 * i + 1];
        double ex = bx - ax, ey = by - ay;
        double len2 = ex * ex + ey * ey;
        double t = len2 > 0 ? std::clamp(((x - ax) * ex + (y - ay) * ey) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(x - (ax + t * ex), y - (ay + t * ey)));
        if ((ay > y) != (by > y) && x < ax + (y - ay) * ex / ey) inside = !inside;
    }
    return inside ? -best : best;
}

SiteGrid terrainGrid(const std::vector<TerrainSample>& samples, const SiteBounds& bounds, int n,
                     const std::optional<PondPlan>& pondPlan, double feetPerInch) {
    SiteGrid grid;
    grid.nx = grid.ny = n;
    grid.z.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0f);
    double fallback = 0;
    std::size_t counted = 0;
    for (const TerrainSample& s : samples) {
        if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) continue;
        fallback += s.z;
        ++counted;
    }
    if (counted > 0) fallback /= static_cast<double>(counted);

    const Buckets buckets(samples, bounds);
    const bool basin = pondPlan && pondPlan->bottom && pondPlan->ring.size() >= 6;
    const double band = std::max(kBasinBand, kBasinBandPerFoot * feetPerInch);
    for (int r = 0; r < n; ++r) {
        double y = bounds.y0 + (bounds.y1 - bounds.y0) * r / (n - 1);
        for (int c = 0; c < n; ++c) {
            double x = bounds.x0 + (bounds.x1 - bounds.x0) * c / (n - 1);
            double height = fallback;
            for (int radius = 1; radius <= kMaxRadius; radius += 2) {
                if (std::optional<double> h = buckets.weighted(x, y, radius)) {
                    height = *h;
                    break;
                }
            }
            if (basin)
                height = smoothstepBasin(height, *pondPlan->bottom,
                                         signedDistanceToRing(pondPlan->ring, x, y), band);
            grid.z[static_cast<std::size_t>(r) * n + c] = static_cast<float>(height);
        }
    }
    return grid;
}

} // namespace tessary
