// MuPDF page rendering. Every MuPDF call runs inside fz_try; no C++ object with a destructor
// lives between fz_try and the MuPDF call it guards.
#include "pdf/render_page.hpp"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>

#include "pdf/open_for_drawing.hpp"

namespace tessary::pdf {

namespace {

void silent(void*, const char*) {}

} // namespace

struct PageRenderer::Impl {
    fz_context* ctx = nullptr;
    fz_document* doc = nullptr;
    PdfSource source;
    int pages = 0;

    ~Impl() {
        if (ctx) {
            fz_drop_document(ctx, doc);
            fz_drop_context(ctx);
        }
    }
};

PageRenderer::PageRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PageRenderer::~PageRenderer() = default;

std::unique_ptr<PageRenderer> PageRenderer::open(PdfSource source) {
    if (!source) throw PdfError("This file is not a PDF.");
    auto impl = std::make_unique<Impl>();
    impl->source = std::move(source);
    impl->ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!impl->ctx) throw PdfError("The PDF reader could not start (out of memory).");
    fz_set_warning_callback(impl->ctx, silent, nullptr);
    fz_set_error_callback(impl->ctx, silent, nullptr);
    const DrawableDocument opened = openForDrawing(impl->ctx, impl->source);
    impl->doc = opened.doc;
    impl->pages = opened.pages;
    return std::unique_ptr<PageRenderer>(new PageRenderer(std::move(impl)));
}

int PageRenderer::pageCount() const { return impl_->pages; }

DisplayedSize PageRenderer::pageSize(int index) {
    if (index < 0 || index >= impl_->pages) throw PdfError("Page number out of range.");
    const fz_rect bounds = displayedBounds(impl_->ctx, impl_->doc, index);
    if (fz_is_empty_rect(bounds)) return {};
    return {bounds.x1 - bounds.x0, bounds.y1 - bounds.y0};
}

PageRaster PageRenderer::render(int index, const Region& region, double scale, int width, int height) {
    if (index < 0 || index >= impl_->pages) throw PdfError("Page number out of range.");
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMostRasterPixels)
        throw PdfError("Page " + std::to_string(index + 1) + " is too large to draw.");
    PageRaster raster;
    raster.width = width;
    raster.height = height;
    raster.bgra.assign(static_cast<std::size_t>(width) * height * 4, 255);

    fz_context* ctx = impl_->ctx;
    unsigned char* samples = raster.bgra.data();
    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    fz_var(page);
    fz_var(pixmap);
    fz_var(device);
    fz_try(ctx) {
        page = fz_load_page(ctx, impl_->doc, index);
        const fz_rect bounds = fz_bound_page(ctx, page);
        pixmap = fz_new_pixmap_with_bbox_and_data(ctx, fz_device_bgr(ctx), fz_make_irect(0, 0, width, height),
                                                  nullptr, 1, samples);
        const fz_matrix ctm = fz_concat(fz_translate(-(bounds.x0 + region.x), -(bounds.y0 + region.y)),
                                        fz_scale(scale, scale));
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        fz_run_page(ctx, page, device, ctm, nullptr);
        fz_close_device(ctx, device);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, page);
    }
    // A page that fails part-way keeps what it drew; the rest of the raster stays white.
    fz_catch(ctx) {}
    return raster;
}

} // namespace tessary::pdf
