// A plan set written afresh the way the reader sees it, for the PDF writer when it cannot take
// a damaged file as it is. Part of the MuPDF adapter.
#pragma once

#include <vector>

#include "pdf/pdf_source.hpp"

namespace tessary::pdf {

// The file rewritten: a new cross-reference table, objects renumbered from 1, no encryption,
// and one flat page tree that holds exactly the pages Document reads from it (pageCount()), in
// its order, each carrying the attributes it inherited. Whatever the old tree claimed or
// linked wrongly is gone with it. Throws PdfError with one plain sentence when the reader
// cannot read the file either, and std::bad_alloc when memory runs out.
std::vector<unsigned char> cleanCopy(const PdfSource& source);

} // namespace tessary::pdf
