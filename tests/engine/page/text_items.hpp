// Text items as a PDF reader reports them, for page-model tests.
#pragma once

#include <cmath>
#include <numbers>
#include <string>

#include "pdf/content.hpp"

namespace tessary::testing {

// Text at (x, y) of the given size, running at `angle` degrees, `width` long (0: unknown).
inline pdf::TextItem textItem(std::string str, double x, double y, double size, double width,
                              double angle = 0) {
    double r = angle * std::numbers::pi / 180;
    double c = std::cos(r), s = std::sin(r);
    return {std::move(str), {size * c, size * s, -size * s, size * c, x, y}, width, size};
}

} // namespace tessary::testing
