// Internal to the adapter: the MuPDF device that captures glyphs and the processor that hands
// on operators. Both return false when MuPDF failed part-way (results so far are kept) and
// throw std::bad_alloc when memory ran out.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "pdf/content.hpp"

namespace tessary::pdf {

// Interprets the page contents. With `items`, glyphs are grouped into text items by a run that
// leaves out what cannot hold text (runPageText); with only `count`, glyphs are counted through
// MuPDF's own full run and nothing is built (the bare reading floor).
bool runTextDevice(fz_context* ctx, pdf_page* page, std::vector<TextItem>* items,
                   std::size_t* count);

// Runs the page contents onto `dev` as MuPDF's page run does, with the same text, but without
// building paths or loading images and shadings unless a pattern or soft mask may draw text.
// Throws MuPDF errors (fz_throw).
void runPageText(fz_context* ctx, pdf_page* page, fz_device* dev, fz_matrix ctm);

// Hands the page's operators to `visit` one at a time as they are parsed, form XObjects read
// inline (their matrix not applied). An exception thrown by `visit` ends the handing on and is
// rethrown once MuPDF is done with the page.
bool streamOperators(fz_context* ctx, pdf_document* doc, pdf_page* page,
                     const std::function<void(const Operation&)>& visit);

// The same operators gathered into a list (a thin wrapper over streamOperators).
bool collectOperators(fz_context* ctx, pdf_document* doc, pdf_page* page,
                      std::vector<Operation>& ops);

} // namespace tessary::pdf
