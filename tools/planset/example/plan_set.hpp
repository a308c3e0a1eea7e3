// Builds the Lakeside Lot F example plan set.
#pragma once

#include "pdf_builder.hpp"

namespace planset::example {

PdfBuilder buildExampleSet();

} // namespace planset::example
