// Internal to the adapter: a PDF held in memory opened for drawing its pages.
#pragma once

#include <mupdf/fitz.h>

#include <span>

namespace tessary::pdf {

struct DrawableDocument {
    fz_document* doc = nullptr; // the caller drops it
    int pages = 0;
};

// Opens `bytes` (which must outlive the document) on `ctx`. Throws PdfError with one plain
// sentence for bytes that are empty, damaged, locked by a user password or hold no pages.
DrawableDocument openForDrawing(fz_context* ctx, std::span<const unsigned char> bytes);

// The page's bounds as displayed (its box turned by its rotation); empty for a page that cannot
// be loaded.
fz_rect displayedBounds(fz_context* ctx, fz_document* doc, int index);

} // namespace tessary::pdf
