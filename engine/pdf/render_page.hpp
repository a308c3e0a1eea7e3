// Page rasters for video frames and previews: a region of a page drawn at a given scale onto
// white. Part of the MuPDF adapter; errors surface as PdfError with one plain sentence.
#pragma once

#include <memory>
#include <vector>

#include "pdf/document.hpp"

namespace tessary::pdf {

// A page as displayed (its rotation applied), in points.
struct DisplayedSize {
    double width = 0;
    double height = 0;
};

// A rectangle on the displayed page in points, origin at its top-left corner, y downward.
struct Region {
    double x = 0, y = 0, w = 0, h = 0;
};

// `height` rows of `width` pixels, 4 bytes each in the order blue, green, red, alpha, always
// opaque (the byte layout of a Cairo ARGB32 image surface on a little-endian machine).
struct PageRaster {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bgra;
};

// Most pixels one raster may have (256 MB of memory).
inline constexpr long long kMostRasterPixels = 64LL * 1024 * 1024;

class PageRenderer {
public:
    // Opens a document over bytes in memory or an open file, which it shares and never
    // modifies. Throws PdfError when the bytes are not a readable PDF or hold no pages.
    static std::unique_ptr<PageRenderer> open(PdfSource source);
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    int pageCount() const;
    // The displayed size of a page; 0 × 0 for a page that cannot be loaded.
    DisplayedSize pageSize(int index);
    // Draws `region` of page `index` at `scale` pixels per point onto a white raster of
    // width × height pixels. Whatever lies outside the page, and whatever a damaged page
    // cannot draw, stays white. Throws PdfError for a page index out of range or a raster of
    // more than kMostRasterPixels.
    PageRaster render(int index, const Region& region, double scale, int width, int height);

    struct Impl;

private:
    explicit PageRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace tessary::pdf
