// Draws the product mark: an ink tile with four mosaic pieces, the first in gold. 256 pixels by
// default; any size on request, and a maskable variant (the mark inside the safe circle of a
// white square, for launchers that crop icons to their own shapes).
// The drawing uses only exact shapes and fixed colours, so the PNG is the same on every run.
#include <cairo.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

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
constexpr Rgb kWhite{1, 1, 1};

constexpr int kLargestSize = 4096;
// The maskable icon's mark spans this share of the square, so its rounded corners stay inside
// the safe circle (radius 40 % of the square) that every launcher's mask keeps.
constexpr double kMaskableShare = 0.6;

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

bool readSize(const char* text, int& size) {
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, size);
    return error == std::errc() && last == end && size >= 16 && size <= kLargestSize;
}

void drawIcon(cairo_t* cr, int size, bool maskable) {
    if (maskable) {
        cairo_rectangle(cr, 0, 0, size, size);
        fill(cr, kWhite);
        const double mark = size * kMaskableShare;
        cairo_translate(cr, (size - mark) / 2, (size - mark) / 2);
        cairo_scale(cr, mark / kSize, mark / kSize);
    } else {
        cairo_scale(cr, static_cast<double>(size) / kSize, static_cast<double>(size) / kSize);
    }
    drawMark(cr);
}

} // namespace

int main(int argc, char** argv) {
    int size = kSize;
    const bool maskable = argc == 4 && std::strcmp(argv[3], "maskable") == 0;
    if (argc < 2 || argc > 4 || (argc >= 3 && !readSize(argv[2], size)) || (argc == 4 && !maskable)) {
        std::fprintf(stderr, "usage: brand-mark OUTPUT.png [SIZE [maskable]]   (SIZE 16 to %d, default %d)\n",
                     kLargestSize, kSize);
        return 2;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, size, maskable);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "Could not write %s.\n", argv[1]);
        return 1;
    }
    return 0;
}
