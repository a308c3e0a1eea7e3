// Smooth lattice noise for the picture sheets (vegetation, paper grain).
#pragma once

#include <cstdint>
#include <vector>

namespace planset::example {

class ValueNoise {
public:
    ValueNoise(std::uint64_t seed, int cells);
    // Smoothly varying value in [0, 1] at (x, y), lattice spacing 1.
    double at(double x, double y) const;
    // Octaves of the noise, each twice as fine and half as strong.
    double fractal(double x, double y, int octaves) const;

private:
    int cells_;
    std::vector<double> lattice_;
};

} // namespace planset::example
