// Internal to the adapter: the MuPDF device that captures glyphs and the processor that
// records operators. Both return false when MuPDF failed part-way (results so far are kept).
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstddef>
#include <vector>

#include "pdf/content.hpp"

namespace tessary::pdf {

// Interprets the page contents. With `items`, glyphs are grouped into text items; with only
// `count`, glyphs are counted and nothing is built (the bare reading floor).
bool runTextDevice(fz_context* ctx, pdf_page* page, std::vector<TextItem>* items,
                   std::size_t* count);

// Records the page's operators, form XObjects read inline (their matrix not applied).
bool collectOperators(fz_context* ctx, pdf_document* doc, pdf_page* page,
                      std::vector<Operation>& ops);

} // namespace tessary::pdf
