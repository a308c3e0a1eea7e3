/*
 * Keeps positions sorted by y so that a band is found with two binary searches; the band comes
 * back slightly widened, and callers filter it exactly.
 */
#include "detect/y_index.hpp"

#include <cmath>

namespace tessary {

YIndex::YIndex(const std::vector<double>& ys) : YIndex(ys, std::vector<double>(ys.size())) {}

YIndex::YIndex(const std::vector<double>& ys, const std::vector<double>& xs) {
    entries_.reserve(ys.size());
    // NaN is left out because it would break the ordering std::sort needs. The stored index is the
    // position in ys, not in entries_.
    for (std::size_t i = 0; i < ys.size() && i < xs.size(); ++i)
        if (!std::isnan(ys[i])) entries_.push_back({ys[i], static_cast<int>(i), xs[i]});
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.y < b.y; });
}

// The slack is just over 1 for ordinary coordinates and grows with them. Infinite bounds stay as
// they are, since subtracting infinity from infinity gives NaN.
void YIndex::widen(double& lo, double& hi) {
    double slack = 1 + 1e-9 * (std::fabs(lo) + std::fabs(hi));
    if (std::isfinite(slack)) {
        lo -= slack;
        hi += slack;
    }
}

std::pair<YIndex::Iterator, YIndex::Iterator> YIndex::band(double lo, double hi) const {
    // Tested before widening, which would turn the empty band 5..4 into about 4..5.
    if (std::isnan(lo) || std::isnan(hi) || lo > hi) return {entries_.end(), entries_.end()};
    widen(lo, hi);
    auto first = std::lower_bound(entries_.begin(), entries_.end(), lo,
                                  [](const Entry& e, double v) { return e.y < v; });
    auto last = std::upper_bound(first, entries_.end(), hi,
                                 [](double v, const Entry& e) { return v < e.y; });
    return {first, last};
}

} // namespace tessary
