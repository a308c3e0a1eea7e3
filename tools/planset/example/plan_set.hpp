// Builds the Lakeside Lot F example plan set.
#pragma once

#include "pdf_builder.hpp"

namespace planset::example {

PdfBuilder buildExampleSet();
// The same set as reissued by its first addendum (sheets.hpp, addendumSheets).
PdfBuilder buildAddendumSet();

} // namespace planset::example
