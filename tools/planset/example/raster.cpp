/*
 * Draws into an in-memory grid of 8-bit samples and writes the result as PDF operators. Shapes
 * come down to pixels: stroke hands one quadrilateral per segment to fillPolygon, while
 * fillPolygon and disc pass pixels to blend, which drops those outside the image and does the
 * writing. Shape coordinates are in pixels with y growing down the rows, and a pixel belongs to a
 * shape when its centre, at x + 0.5 and y + 0.5, does.
 */
#include "raster.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace planset::example {

namespace {

// Rounds, then limits the value before narrowing it; a sum of 260 becomes 255, where a bare cast
// would wrap to 4.
std::uint8_t clampSample(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

std::string deflate(const std::vector<std::uint8_t>& data) {
    // compressBound gives the worst-case size, so the output buffer is large enough before
    // anything is compressed.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, data.data(),
                  static_cast<uLong>(data.size()), 9) != Z_OK) {
        throw std::runtime_error("could not compress image samples");
    }
    // compress2 has replaced size with the length really used; the unused tail must go or it would
    // be written out as image data.
    out.resize(size);
    return out;
}

} // namespace

// The samples start at zero and are then painted at full opacity through blend, so a grey raster
// gets its background converted like any other colour.
Raster::Raster(int width, int height, int channels, Colour background)
    : width_(width), height_(height), channels_(channels),
      samples_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
               static_cast<std::size_t>(channels)) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            blend(x, y, background);
}

// The pixel must lie inside the image, as nothing is checked here; blend tests the range before it
// calls. A grey sample is returned in all three components.
Colour Raster::get(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          static_cast<std::size_t>(channels_);
    if (channels_ == 1) return {samples_[i] * 1.0, samples_[i] * 1.0, samples_[i] * 1.0};
    return {samples_[i] * 1.0, samples_[i + 1] * 1.0, samples_[i + 2] * 1.0};
}

void Raster::blend(int x, int y, Colour c, double alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const Colour old = get(x, y);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          static_cast<std::size_t>(channels_);
    const auto mix = [alpha](double a, double b) { return a + (b - a) * alpha; };
    if (channels_ == 1) {
        // Grey is a weighted sum of the colour: {200, 100, 50} gives 60 + 59 + 5.5 = 124.5, and at
        // alpha 0.5 over white the sample becomes 190.
        const double grey = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
        samples_[i] = clampSample(mix(old.r, grey));
        return;
    }
    samples_[i] = clampSample(mix(old.r, c.r));
    samples_[i + 1] = clampSample(mix(old.g, c.g));
    samples_[i + 2] = clampSample(mix(old.b, c.b));
}

// Fills by scanline: for each row it collects where the edges cross the row's centre line, sorts
// the crossings and fills between pairs. Overlapping parts of one outline therefore follow the
// even-odd rule.
void Raster::fillPolygon(const Polyline& pts, Colour c, double alpha) {
    if (pts.size() < 3) return;
    double minY = pts[0].y, maxY = pts[0].y;
    for (Vec p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (int y = std::max(0, static_cast<int>(std::floor(minY)));
         y <= std::min(height_ - 1, static_cast<int>(std::ceil(maxY))); ++y) {
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Vec a = pts[i];
            const Vec b = pts[(i + 1) % pts.size()];
            // Counting only one end as on the line makes a shared vertex count once and keeps the
            // crossings even in number. It also skips level edges, which would divide by zero.
            if ((a.y <= sy) != (b.y <= sy))
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        // Crossings at 14.5 and 18.2 fill pixels 14 to 17, whose centres run from 14.5 to 17.5.
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = static_cast<int>(std::ceil(xs[k] - 0.5));
                 x <= static_cast<int>(std::floor(xs[k + 1] - 0.5)); ++x)
                blend(x, y, c, alpha);
    }
}

void Raster::disc(Vec centre, double radius, Colour c, double alpha) {
    for (int y = static_cast<int>(std::floor(centre.y - radius));
         y <= static_cast<int>(std::ceil(centre.y + radius)); ++y)
        for (int x = static_cast<int>(std::floor(centre.x - radius));
             x <= static_cast<int>(std::ceil(centre.x + radius)); ++x)
            if (length(Vec{x + 0.5, y + 0.5} - centre) <= radius) blend(x, y, c, alpha);
}

// Each segment becomes its own rectangle, half the width to either side, with no joins or caps
// added.
void Raster::stroke(const Polyline& pts, double width, Colour c, double alpha) {
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const Vec a = pts[i - 1], b = pts[i];
        const Vec n = leftNormal(unit(b - a)) * (width / 2);
        fillPolygon({a + n, b + n, b - n, a - n}, c, alpha);
    }
}

std::string inlineImageOps(const Raster& raster, double x, double y, double w, double h) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::string packed = deflate(raster.samples());
    // An image fills the unit square, so the matrix scales it to w by h at (x, y); q and Q keep
    // that scaling from what follows.
    std::string ops = fmt::format("q {:.3f} 0 0 {:.3f} {:.3f} {:.3f} cm\n", w, h, x, y);
    // Filters are named in decoding order, hex first and then Flate, the reverse of how the data
    // is packed here.
    fmt::format_to(std::back_inserter(ops), "BI /W {} /H {} /CS /{} /BPC 8 /F [/AHx /Fl] ID\n",
                   raster.width(), raster.height(), raster.channels() == 1 ? "G" : "RGB");
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const auto byte = static_cast<unsigned char>(packed[i]);
        ops.push_back(kHex[byte >> 4]);
        ops.push_back(kHex[byte & 15]);
        if (i % 64 == 63) ops.push_back('\n');
    }
    // The > ends the hex data, and the line breaks put in after every 64 bytes are ignored by the
    // decoder.
    ops += ">\nEI Q\n";
    return ops;
}

} // namespace planset::example
