/*
 * Renders a page rectangle once and builds a chain of images from it, each half as wide and high
 * as the one before. The constructor does all the rendering and halving, and levelFor picks from
 * the finished chain. Each Cairo surface points straight into its level's bgra vector, so that
 * buffer must stay in place while the surface lives.
 */
#include "site/walkthrough/page_raster_image.hpp"

#include <algorithm>
#include <cmath>

#include "common/numbers.hpp"

namespace tessary::site {

namespace {

int pixelsFor(double points, double scale) {
    return static_cast<int>(std::max(1.0, roundHalfUp(points * scale)));
}

} // namespace

PageRasterImage::PageRasterImage(pdf::PageRenderer& renderer, int page, const ViewRect& rect, double scale,
                                 double leastShownScale)
    : rect_(rect) {
    int width = pixelsFor(rect.w, scale);
    int height = pixelsFor(rect.h, scale);
    const double pixels = double(width) * height;
    if (pixels > double(pdf::kMostRasterPixels)) {
        // The pixel count grows with the square of the scale, hence the root: at four times the
        // limit the scale is multiplied by 0.5 × 0.99 = 0.495. The 0.99 leaves room for rounding
        // up.
        scale *= std::sqrt(double(pdf::kMostRasterPixels) / pixels) * 0.99;
        width = pixelsFor(rect.w, scale);
        height = pixelsFor(rect.h, scale);
    }
    pdf::PageRaster raster;
    try {
        raster = renderer.render(page, {rect.x, rect.y, rect.w, rect.h}, scale, width, height);
    } catch (const pdf::PdfError&) {
        raster = {1, 1, std::vector<unsigned char>(4, 255)};
    }
    levels_.reserve(4);
    levels_.push_back({std::move(raster.bgra), raster.width, raster.height, nullptr});
    Level& full = levels_.back();
    full.surface =
        cairo_image_surface_create_for_data(full.bgra.data(), CAIRO_FORMAT_RGB24, full.width, full.height, full.width * 4);
    // The number of levels so far is the next level's power of two. From scale 4 with a least
    // scale of 1, levels at 2 and 1 are added and 0.5 is refused.
    while (levels_.back().width >= 2 && levels_.back().height >= 2 &&
           this->scale() / double(1 << levels_.size()) >= leastShownScale)
        addHalfLevel();
}

PageRasterImage::~PageRasterImage() {
    for (Level& level : levels_) cairo_surface_destroy(level.surface);
}

double PageRasterImage::scale() const { return rect_.w > 0 ? levels_.front().width / rect_.w : 0; }

// Each pixel of the new level is the mean of a 2 × 2 block of the last one.
void PageRasterImage::addHalfLevel() {
    const Level& from = levels_.back();
    Level half;
    half.width = from.width / 2;
    half.height = from.height / 2;
    half.bgra.resize(std::size_t(half.width) * half.height * 4);
    const std::size_t stride = std::size_t(from.width) * 4;
    for (int y = 0; y < half.height; ++y) {
        const unsigned char* top = &from.bgra[std::size_t(2 * y) * stride];
        const unsigned char* bottom = top + stride;
        unsigned char* out = &half.bgra[std::size_t(y) * half.width * 4];
        for (int x = 0; x < half.width * 4; x += 4) {
            const int at = 2 * x;
            // Adding 2 before dividing by 4 rounds to nearest, so a sum of 7 gives 2, not 1. An
            // odd last column or row is left out: width 5 becomes 2.
            for (int c = 0; c < 4; ++c)
                out[x + c] = static_cast<unsigned char>(
                    (top[at + c] + top[at + 4 + c] + bottom[at + c] + bottom[at + 4 + c] + 2) / 4);
        }
    }
    half.surface =
        cairo_image_surface_create_for_data(half.bgra.data(), CAIRO_FORMAT_RGB24, half.width, half.height, half.width * 4);
    // Moving the vector keeps its buffer at the same address, so the surface made above stays
    // valid.
    levels_.push_back(std::move(half));
}

const PageRasterImage::Level& PageRasterImage::levelFor(double frameScale) const {
    // Levels run from large to small, so the last match is the smallest. With 4, 2 and 1 pixels
    // per point, a frame scale of 1.5 gets the 2.
    const Level* chosen = &levels_.front();
    for (const Level& level : levels_)
        if (rect_.w <= 0 || level.width / rect_.w >= frameScale) chosen = &level;
    return *chosen;
}

} // namespace tessary::site
