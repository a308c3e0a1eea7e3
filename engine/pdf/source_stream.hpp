// Internal to the adapter: a MuPDF stream over a PdfSource.
#pragma once

#include <mupdf/fitz.h>

#include "pdf/pdf_source.hpp"

namespace tessary::pdf {

// Bytes in memory are read in place; a file is read through a buffer of its own with positioned
// reads, so several streams share one open file. Call inside fz_try; the stream keeps the source
// alive until it is dropped.
fz_stream* openSourceStream(fz_context* ctx, const PdfSource& source);

} // namespace tessary::pdf
