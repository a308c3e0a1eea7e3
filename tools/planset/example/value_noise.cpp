/*
 * Fills a square lattice with seeded random values and blends between them, so the same seed and
 * cell count give the same noise. fractal() sums at() over finer and finer scales of that one
 * lattice.
 */
#include "value_noise.hpp"

#include <cmath>

#include "random.hpp"

namespace planset::example {

ValueNoise::ValueNoise(std::uint64_t seed, int cells)
    : cells_(cells), lattice_(static_cast<std::size_t>(cells * cells)) {
    SeededRandom random(seed);
    for (double& v : lattice_)
        v = random.unit();
}

double ValueNoise::at(double x, double y) const {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const auto cell = [this](int i, int j) {
        // The second remainder brings negative indices into range, so the pattern repeats every
        // cells_ units: with 8 cells, -1 becomes 7.
        const int wi = ((i % cells_) + cells_) % cells_, wj = ((j % cells_) + cells_) % cells_;
        return lattice_[static_cast<std::size_t>(wj * cells_ + wi)];
    };
    const auto fade = [](double t) { return t * t * (3 - 2 * t); };
    const double tx = fade(x - fx), ty = fade(y - fy);
    const double top = cell(ix, iy) + (cell(ix + 1, iy) - cell(ix, iy)) * tx;
    const double bottom = cell(ix, iy + 1) + (cell(ix + 1, iy + 1) - cell(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

double ValueNoise::fractal(double x, double y, int octaves) const {
    double sum = 0, weight = 0, amplitude = 1, scale = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += at(x * scale, y * scale) * amplitude;
        weight += amplitude;
        amplitude *= 0.5;
        scale *= 2;
    }
    // Dividing by the total weight, 1.75 for three octaves, keeps the range of at(). At least one
    // octave is needed.
    return sum / weight;
}

} // namespace planset::example
