// Changes.xlsx: the comparison of two versions as a workbook, one worksheet per kind of
// change ("Sheets", "Counts", "Conflicts", "Totals"), each with its filter buttons on.
#pragma once

#include <cstdint>
#include <vector>

#include "compare/comparison.hpp"

namespace tessary {

// The bytes of the .xlsx file; the same comparison always gives the same bytes. Throws
// std::runtime_error with one sentence when the spreadsheet library fails.
std::vector<std::uint8_t> writeChangesWorkbook(const Comparison& comparison);

} // namespace tessary
