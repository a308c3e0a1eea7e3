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

// Samples filed by bucket (compressed rows), with a running count per bucket so that the
// first radius holding any sample is found without visiting the empty buckets around a point.
// Buckets further than the largest radius from every grid point are left out: no search can
// reach them.
class Buckets {
public:
    Buckets(const std::vector<TerrainSample>& samples, const SiteBounds& bounds)
        : side_(std::max({(bounds.x1 - bounds.x0) / kBucketsAcross,
                          (bounds.y1 - bounds.y0) / kBucketsAcross, 1.0})) {
        bx0_ = cellOf(bounds.x0) - kMaxRadius;
        by0_ = cellOf(bounds.y0) - kMaxRadius;
        w_ = static_cast<int>(cellOf(bounds.x1) + kMaxRadius - bx0_ + 1);
        h_ = static_cast<int>(cellOf(bounds.y1) + kMaxRadius - by0_ + 1);
        std::vector<int> cellOfSample;
        starts_.assign(static_cast<std::size_t>(w_) * h_ + 1, 0);
        for (const TerrainSample& s : samples) {
            int cell = -1;
            if (std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z)) {
                double cx = cellOf(s.x) - bx0_, cy = cellOf(s.y) - by0_;
                if (cx >= 0 && cx < w_ && cy >= 0 && cy < h_)
                    cell = static_cast<int>(cy) * w_ + static_cast<int>(cx);
            }
            cellOfSample.push_back(cell);
            if (cell >= 0) ++starts_[cell + 1];
        }
        for (std::size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
        std::vector<int> next(starts_.begin(), starts_.end() - 1);
        filed_.resize(starts_.back());
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (cellOfSample[i] >= 0) filed_[next[cellOfSample[i]]++] = samples[i];
        counts_.assign(static_cast<std::size_t>(w_ + 1) * (h_ + 1), 0);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                counts_[(y + 1) * (w_ + 1) + x + 1] = counts_[y * (w_ + 1) + x + 1] +
                                                      counts_[(y + 1) * (w_ + 1) + x] -
                                                      counts_[y * (w_ + 1) + x] +
                                                      (starts_[y * w_ + x + 1] - starts_[y * w_ + x]);
    }

    // Σ w·z / Σ w over the samples within the first radius (1, 3, 5 … 39 buckets around the
    // point's bucket) that holds any; none when even the largest holds none.
    std::optional<double> weighted(double x, double y) const {
        const int bx = static_cast<int>(cellOf(x) - bx0_), by = static_cast<int>(cellOf(y) - by0_);
        for (int r = 1; r <= kMaxRadius; r += 2) {
            int x0 = std::max(bx - r, 0), x1 = std::min(bx + r, w_ - 1);
            int y0 = std::max(by - r, 0), y1 = std::min(by + r, h_ - 1);
            if (countIn(x0, y0, x1, y1) == 0) continue;
            double sw = 0, swz = 0;
            for (int cy = y0; cy <= y1; ++cy) {
                for (int i = starts_[cy * w_ + x0]; i < starts_[cy * w_ + x1 + 1]; ++i) {
                    const TerrainSample& s = filed_[i];
                    double dx = s.x - x, dy = s.y - y;
                    double w = 1 / (dx * dx + dy * dy + 1);
                    sw += w;
                    swz += w * s.z;
                }
            }
            return swz / sw;
        }
        return std::nullopt;
    }

private:
    double cellOf(double v) const { return std::floor(v / side_); }
    int countIn(int x0, int y0, int x1, int y1) const {
        const int stride = w_ + 1;
        return counts_[(y1 + 1) * stride + x1 + 1] - counts_[y0 * stride + x1 + 1] -
               counts_[(y1 + 1) * stride + x0] + counts_[y0 * stride + x0];
    }

    double side_;
    double bx0_, by0_;  // bucket of the first column and row kept
    int w_, h_;
    std::vector<int> starts_;  // samples of bucket (row y, column x) are filed_[starts_[y·w + x] …)
    std::vector<TerrainSample> filed_;
    std::vector<int> counts_;  // samples in buckets above and left of each corner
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
            if (std::optional<double> h = buckets.weighted(x, y)) height = *h;
            if (basin)
                height = smoothstepBasin(height, *pondPlan->bottom,
                                         signedDistanceToRing(pondPlan->ring, x, y), band);
            grid.z[static_cast<std::size_t>(r) * n + c] = static_cast<float>(height);
        }
    }
    return grid;
}

} // namespace tessary
