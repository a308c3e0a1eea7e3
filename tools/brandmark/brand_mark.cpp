// Draws the 256-pixel product mark: an ink tile with four mosaic pieces, the first in gold.
// The drawing uses only exact shapes and fixed colours, so the PNG is the same on every run.
#include <cairo.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kSize = 256;
constexpr double kCorner = 56; // radius of the outer tile's corners
constexpr double kInset = 48;  // from the tile's edge to the mosaic
constexpr double kGap = 16;    // between mosaic pieces
constexpr double kPieceCorner = 10;

struct Rgb {
    double r, g, b;
};
constexpr Rgb kInk{0.078, 0.078, 0.078};
constexpr Rgb kGold{0.69, 0.553, 0.247};
constexpr Rgb kIvory{0.969, 0.957, 0.925};

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fill(cairo_t* cr, Rgb colour) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_fill(cr);
}

void drawMark(cairo_t* cr) {
    roundedRect(cr, 0, 0, kSize, kSize, kCorner);
    fill(cr, kInk);
    const double piece = (kSize - 2 * kInset - kGap) / 2;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            const double x = kInset + col * (piece + kGap);
            const double y = kInset + row * (piece + kGap);
            roundedRect(cr, x, y, piece, piece, kPieceCorner);
            fill(cr, row == 0 && col == 0 ? kGold : kIvory);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brand-mark OUTPUT.png\n");
        return 2;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    drawMark(cr);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "Could not write %s.\n", argv[1]);
        return 1;
    }
    return 0;
}
