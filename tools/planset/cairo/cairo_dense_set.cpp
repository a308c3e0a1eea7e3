/*
 * Writes a whole set to one PDF by drawing every catalogue sheet on its own page. The fonts and
 * shared recordings live for the whole run, while each sheet gets a fresh canvas. The fonts load
 * first, so a missing one throws before the output surface is created.
 */
#include "cairo_dense_set.hpp"

#include <cairo-pdf.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "cairo_canvas.hpp"
#include "cairo_fonts.hpp"

namespace planset {
namespace {

using namespace dense;
using namespace cairo_set;

// A fifth of the sheets are stored portrait with the drawing turned on the page.
constexpr bool isTurned(int n) {
    return n % 5 == 0;
}
// The one sheet whose text is shown glyph by glyph.
constexpr int kGlyphByGlyphSheet = 2;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

} // namespace

void writeCairoDenseSet(int sheets, const std::string& path) {
    const CairoFonts fonts;
    SharedDrawings shared;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create(path.c_str(), kSheetWidth, kSheetHeight));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                   "RIVERBEND COMMONS - PHASE 2 SITE IMPROVEMENTS - BID SET");
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    for (const SheetInfo& sheet : sheetCatalog(std::max(sheets, 1))) {
        // Pages count from 0 but the sheet rules count from 1: page 4 is n = 5, the first turned
        // sheet.
        const int n = sheet.page + 1;
        const bool turned = isTurned(n);
        // Cairo takes a new page size only before anything is drawn on that page.
        if (turned)
            cairo_pdf_surface_set_size(surface.get(), kSheetHeight, kSheetWidth);
        else
            cairo_pdf_surface_set_size(surface.get(), kSheetWidth, kSheetHeight);
        {
            CairoCanvas canvas(cr.get(), fonts, shared, turned,
                               n == kGlyphByGlyphSheet ? GlyphPlacement::ByGlyph
                                                       : GlyphPlacement::ByWord);
            drawDenseSheet(canvas, sheet);
        }
        cairo_show_page(cr.get());
    }
    // The context goes first, then finishing writes out the rest of the file. The surface
    // remembers an error, so this one check also covers failures on earlier pages.
    cr.reset();
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("Could not write " + path + ".");
}

} // namespace planset
