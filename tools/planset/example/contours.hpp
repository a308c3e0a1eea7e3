// Contour lines of a ground function by marching squares over a regular grid.
#pragma once

#include <functional>
#include <vector>

#include "geometry.hpp"

namespace planset::example {

struct ContourLine {
    double elevation = 0;
    Polyline pts;
    bool closed = false;
};

struct ContourGrid {
    Vec min;         // lowest x and y of the grid (site feet)
    Vec max;         // highest x and y
    double step = 3; // grid spacing (feet)
};

// Every contour at elevations lowest, lowest + interval, … up to highest, each traced into
// the longest polylines the grid allows (closed rings and lines ending at the grid's edge).
std::vector<ContourLine> traceContours(const std::function<double(Vec)>& ground,
                                       const ContourGrid& grid, double lowest, double highest,
                                       double interval);

} // namespace planset::example
