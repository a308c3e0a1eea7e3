// A sorted index of vertical positions: finds the entries inside a band of y in logarithmic
// time, so that looking up "the lines near this one" does not scan the whole page.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace tessary {

class YIndex {
public:
    YIndex() = default;
    // Indexes entry i at ys[i]; entries whose y is not a number are never returned.
    explicit YIndex(const std::vector<double>& ys);
    // The same, each entry also at xs[i] (same length as ys) for within().
    YIndex(const std::vector<double>& ys, const std::vector<double>& xs);

    // The entries with lo <= y <= hi that `keep` accepts, in ascending entry order. The band
    // is widened by a hair so that rounding at its edges never loses an entry; `keep` makes
    // the caller's exact test, so the result is what a plain scan of all entries would give.
    template <typename Keep> std::vector<int> between(double lo, double hi, Keep keep) const {
        std::vector<int> out;
        auto [first, last] = band(lo, hi);
        for (auto it = first; it != last; ++it)
            if (keep(it->index)) out.push_back(it->index);
        std::sort(out.begin(), out.end());
        return out;
    }

    // The same, for entries also at xLo <= x <= xHi (the x band widened like the y band);
    // the x test runs on the index's own copy, so most entries are passed over cheaply.
    template <typename Keep>
    std::vector<int> within(double lo, double hi, double xLo, double xHi, Keep keep) const {
        std::vector<int> out;
        auto [first, last] = band(lo, hi);
        widen(xLo, xHi);
        for (auto it = first; it != last; ++it)
            if (it->x >= xLo && it->x <= xHi && keep(it->index)) out.push_back(it->index);
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    struct Entry {
        double y;
        int index;
        double x;
    };
    using Iterator = std::vector<Entry>::const_iterator;
    std::pair<Iterator, Iterator> band(double lo, double hi) const;
    static void widen(double& lo, double& hi);

    std::vector<Entry> entries_; // by ascending y
};

} // namespace tessary
