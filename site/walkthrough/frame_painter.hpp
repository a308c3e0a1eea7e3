// Paints one 1280 × 720 walkthrough frame: a card, or a view of a page with its caption band.
#pragma once

#include <cairo.h>

#include "site/walkthrough/page_raster_image.hpp"
#include "site/walkthrough/shot_list.hpp"
#include "site/walkthrough/walkthrough_fonts.hpp"

namespace tessary::site {

class FramePainter {
public:
    FramePainter(cairo_t* cr, const WalkthroughFonts& fonts) : cr_(cr), fonts_(fonts) {}

    void card(const Shot& shot);
    // The page at shot progress r (0 … 1): the wide raster, the tight one (when there is one)
    // faded in over it, then the caption band.
    void page(const Shot& shot, double r, const PageRasterImage& wide, const PageRasterImage* tight);

private:
    void fill(const char* hex, double alpha = 1);
    void font(cairo_font_face_t* face, double size);
    double measure(const std::string& text);
    void text(const std::string& text, double x, double y);
    void raster(const PageRasterImage& image, const ViewRect& view, double scale, double alpha);
    void captionBand(const Shot& shot);
    void cornerMark();
    void mark(double x, double y, double size);

    cairo_t* cr_;
    const WalkthroughFonts& fonts_;
};

} // namespace tessary::site
