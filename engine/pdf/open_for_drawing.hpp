// Internal to the adapter: a PDF opened for drawing its pages.
#pragma once

#include <mupdf/fitz.h>

#include "pdf/pdf_source.hpp"

namespace tessary::pdf {

struct DrawableDocument {
    fz_document* doc = nullptr; // the caller drops it
    int pages = 0;
};

// Opens `source` on `ctx` (bytes in memory must outlive the document). Throws PdfError with one
// plain sentence for bytes that are empty, damaged, locked by a user password or hold no pages.
DrawableDocument openForDrawing(fz_context* ctx, const PdfSource& source);

// The page's bounds as displayed (its box turned by its rotation); empty for a page that cannot
// be loaded.
fz_rect displayedBounds(fz_context* ctx, fz_document* doc, int index);

} // namespace tessary::pdf
