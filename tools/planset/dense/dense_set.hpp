// A large, dense plan set for reading benchmarks: 34 × 22 in sheets packed with short text runs
// and long vector lines, with rotated, scanned and mixed pages in between.
#pragma once

#include "pdf_builder.hpp"

namespace planset {

// `sheets` pages (at least 1). Page n (from 1) has /Rotate 90 when n is a multiple of 25, is a
// full-page scan with a few stamped words when n is a multiple of 40, and otherwise a large
// image with typed notes when n is a multiple of 50; every other page is a vector sheet with
// about 4,000 text runs. The same count always gives the same bytes.
PdfBuilder buildDenseSet(int sheets);

} // namespace planset
