// Text-aligned coordinates shared by line and block building: items are grouped by their
// angle rounded to a whole degree and measured along (u) and across (v, upward) that angle.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "common/numbers.hpp"

namespace tessary {

struct AngleGroup {
    double angle = 0; // whole degrees
    std::vector<int> members;
};

// Indices of `items` grouped by roundHalfUp(angleOf(item)); groups in the order in which
// their angle first occurs.
template <typename T, typename AngleOf>
std::vector<AngleGroup> groupByWholeDegree(const std::vector<T>& items, AngleOf angleOf) {
    std::vector<AngleGroup> groups;
    std::size_t last = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        double angle = roundHalfUp(angleOf(items[i]));
        if (last >= groups.size() || groups[last].angle != angle) {
            last = 0;
            while (last < groups.size() && groups[last].angle != angle)
                ++last;
            if (last == groups.size()) groups.push_back({angle, {}});
        }
        groups[last].members.push_back(static_cast<int>(i));
    }
    return groups;
}

// Rotation by minus a whole-degree angle: u runs along the text, v across it, upward.
class TextAxes {
public:
    explicit TextAxes(double degrees)
        : cos_(std::cos(degrees * std::numbers::pi / 180)),
          sin_(std::sin(degrees * std::numbers::pi / 180)) {}
    double u(double x, double y) const { return x * cos_ + y * sin_; }
    double v(double x, double y) const { return -x * sin_ + y * cos_; }

private:
    double cos_, sin_;
};

} // namespace tessary
