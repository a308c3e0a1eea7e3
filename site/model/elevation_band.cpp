// elevationBand: the range of elevations the site plausibly spans, read from the contour
// labels' spacing so that stray numbers (scale bars, sheet numbers) fall outside it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/numbers.hpp"
#include "site/model/site_steps.hpp"

namespace tessary {

namespace {

// The most frequent step between successive values (two decimals); the first met wins ties.
double commonInterval(const std::vector<double>& values) {
    if (values.size() < 2) return 1;
    std::vector<std::pair<double, int>> seen;
    for (std::size_t i = 1; i < values.size(); ++i) {
        double step = roundHalfUp((values[i] - values[i - 1]) * 100) / 100;
        auto found = std::find_if(seen.begin(), seen.end(),
                                  [&](const auto& s) { return s.first == step; });
        if (found == seen.end()) seen.push_back({step, 1});
        else ++found->second;
    }
    auto best = seen.begin();
    for (auto s = seen.begin(); s != seen.end(); ++s)
        if (s->second > best->second) best = s;
    return best->first;
}

} // namespace

ElevationBand elevationBand(std::vector<double> contourValues,
                            const std::vector<double>& spotValues) {
    std::sort(contourValues.begin(), contourValues.end());
    contourValues.erase(std::unique(contourValues.begin(), contourValues.end()),
                        contourValues.end());
    if (contourValues.empty()) {
        if (spotValues.empty())
            return {-std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
        auto [low, high] = std::minmax_element(spotValues.begin(), spotValues.end());
        return {*low - 2, *high + 2};
    }
    const double interval = commonInterval(contourValues);
    // Runs of values no further apart than 1.5 intervals; the widest wins, the later on ties.
    std::size_t runStart = 0, bestStart = 0, bestEnd = 0;
    for (std::size_t i = 1; i <= contourValues.size(); ++i) {
        bool runEnds = i == contourValues.size() ||
                       contourValues[i] - contourValues[i - 1] > 1.5 * interval;
        if (!runEnds) continue;
        double span = contourValues[i - 1] - contourValues[runStart];
        if (span >= contourValues[bestEnd] - contourValues[bestStart]) {
            bestStart = runStart;
            bestEnd = i - 1;
        }
        runStart = i;
    }
    return {contourValues[bestStart] - interval, contourValues[bestEnd] + interval};
}

bool inBand(const ElevationBand& band, double z) { return z >= band.low && z <= band.high; }

} // namespace tessary
