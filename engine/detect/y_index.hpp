// A sorted index of vertical positions: finds the entries inside a band of y in logarithmic
// time, so that looking up "the lines near this one" does not scan the whole page.
#pragma once

#include <vector>

namespace tessary {

class YIndex {
public:
    YIndex() = default;
    // Indexes entry i at ys[i]; entries whose y is not a number are never returned.
    explicit YIndex(const std::vector<double>& ys);

    // Every entry with lo <= y <= hi, and possibly a few just outside (the band is widened
    // by a hair so that rounding at its edges never loses one), in ascending entry order.
    // Callers apply their own exact test to what it returns.
    std::vector<int> between(double lo, double hi) const;

private:
    struct Entry {
        double y;
        int index;
    };
    std::vector<Entry> entries_; // by ascending y
};

} // namespace tessary
