// A page raster held as Cairo images, with the rectangle of the page it covers. Besides the
// raster itself it keeps halved copies down to the least scale it will be shown at, so a frame
// is always drawn from an image at most twice its resolution with a cheap bilinear filter.
#pragma once

#include <cairo.h>

#include <vector>

#include "pdf/render_page.hpp"
#include "site/walkthrough/shot_list.hpp"

namespace tessary::site {

class PageRasterImage {
public:
    struct Level {
        std::vector<unsigned char> bgra;
        int width = 0;
        int height = 0;
        cairo_surface_t* surface = nullptr;
    };

    // Renders `rect` of overlay page `page` at `scale` pixels per point; max(1, round(w × scale))
    // by max(1, round(h × scale)) pixels, the scale lowered if that would exceed the renderer's
    // limit. A page that cannot be drawn gives a white raster. `leastShownScale` is the fewest
    // frame pixels per point it will be drawn at.
    PageRasterImage(pdf::PageRenderer& renderer, int page, const ViewRect& rect, double scale,
                    double leastShownScale);
    ~PageRasterImage();
    PageRasterImage(const PageRasterImage&) = delete;
    PageRasterImage& operator=(const PageRasterImage&) = delete;

    const ViewRect& rect() const { return rect_; }
    // Pixels per point across, of the full raster.
    double scale() const;
    // The smallest copy holding at least `frameScale` pixels per point (the full raster when
    // none does).
    const Level& levelFor(double frameScale) const;

private:
    void addHalfLevel();

    ViewRect rect_;
    std::vector<Level> levels_;
};

} // namespace tessary::site
