// Every MuPDF call runs inside fz_try; no C++ object with a destructor lives between fz_try and
// the MuPDF call it guards.
#include "pdf/open_for_drawing.hpp"

#include <mupdf/pdf.h>

#include "pdf/document.hpp"
#include "pdf/source_stream.hpp"

namespace tessary::pdf {

DrawableDocument openForDrawing(fz_context* ctx, const PdfSource& source) {
    if (source.size() == 0) throw PdfError("This file is not a PDF.");
    pdf_document* doc = nullptr;
    fz_stream* stream = nullptr;
    int pages = 0;
    int unlocked = 0;
    bool failed = false;
    fz_var(doc);
    fz_var(stream);
    fz_var(pages);
    fz_var(unlocked);
    fz_var(failed);
    fz_try(ctx) {
        stream = openSourceStream(ctx, source);
        doc = pdf_open_document_with_stream(ctx, stream);
        unlocked = !pdf_needs_password(ctx, doc) || pdf_authenticate_password(ctx, doc, "");
        if (unlocked) pages = pdf_count_pages(ctx, doc);
    }
    fz_always(ctx) { fz_drop_stream(ctx, stream); }
    fz_catch(ctx) { failed = true; }
    const char* refusal = failed      ? "This PDF is damaged and could not be read."
                          : !unlocked ? "This PDF is protected by a password; remove the password and try again."
                          : pages <= 0 ? "This PDF has no pages."
                                       : nullptr;
    if (refusal) {
        if (doc) fz_drop_document(ctx, &doc->super);
        throw PdfError(refusal);
    }
    return {&doc->super, pages};
}

fz_rect displayedBounds(fz_context* ctx, fz_document* doc, int index) {
    fz_page* page = nullptr;
    fz_rect bounds = fz_empty_rect;
    fz_var(page);
    fz_var(bounds);
    fz_try(ctx) {
        page = fz_load_page(ctx, doc, index);
        bounds = fz_bound_page(ctx, page);
    }
    fz_always(ctx) { fz_drop_page(ctx, page); }
    fz_catch(ctx) { bounds = fz_empty_rect; }
    return bounds;
}

} // namespace tessary::pdf
