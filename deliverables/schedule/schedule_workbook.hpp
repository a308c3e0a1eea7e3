// Schedule.xlsx: the priceable takeoff as a spreadsheet workbook.
#pragma once

#include <cstdint>
#include <vector>

#include "result/takeoff.hpp"

namespace tessary {

// The bytes of the .xlsx file: worksheets "Schedule", "Conflicts", "Site data" and
// "Sheet index". The same result always gives the same bytes. Throws std::runtime_error
// when the spreadsheet library fails.
std::vector<std::uint8_t> writeScheduleWorkbook(const TakeoffResult& result);

} // namespace tessary
