// A small raster canvas for the two picture sheets (the scanned sheet and the aerial photo),
// written into the page as an inline image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry.hpp"

namespace planset::example {

struct Colour {
    double r = 0, g = 0, b = 0; // 0..255
};

class Raster {
public:
    // `channels` is 1 (grey) or 3 (RGB); every sample starts at `background`.
    Raster(int width, int height, int channels, Colour background);

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    const std::vector<std::uint8_t>& samples() const { return samples_; }

    Colour get(int x, int y) const;
    // Blends `c` over the pixel with opacity `alpha` (0..1); pixels outside are ignored.
    void blend(int x, int y, Colour c, double alpha = 1);
    void fillPolygon(const Polyline& pts, Colour c, double alpha = 1);
    void disc(Vec centre, double radius, Colour c, double alpha = 1);
    void stroke(const Polyline& pts, double width, Colour c, double alpha = 1);

private:
    int width_, height_, channels_;
    std::vector<std::uint8_t> samples_;
};

// Content-stream operators painting the raster over the rectangle: q … cm BI … ID … EI Q,
// samples Flate-compressed and hex-encoded so the stream stays plain text.
std::string inlineImageOps(const Raster& raster, double x, double y, double w, double h);

} // namespace planset::example
