#include "detect/y_index.hpp"

#include <algorithm>
#include <cmath>

namespace tessary {

YIndex::YIndex(const std::vector<double>& ys) {
    entries_.reserve(ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i)
        if (!std::isnan(ys[i])) entries_.push_back({ys[i], static_cast<int>(i)});
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.y < b.y; });
}

std::vector<int> YIndex::between(double lo, double hi) const {
    std::vector<int> out;
    if (std::isnan(lo) || std::isnan(hi) || lo > hi) return out;
    double slack = 1 + 1e-9 * (std::fabs(lo) + std::fabs(hi));
    if (std::isfinite(slack)) {
        lo -= slack;
        hi += slack;
    }
    auto first = std::lower_bound(entries_.begin(), entries_.end(), lo,
                                  [](const Entry& e, double v) { return e.y < v; });
    auto last = std::upper_bound(entries_.begin(), entries_.end(), hi,
                                 [](double v, const Entry& e) { return v < e.y; });
    for (auto it = first; it < last; ++it)
        out.push_back(it->index);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace tessary
