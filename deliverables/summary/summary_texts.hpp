// The short texts of a run's summary: numbers, elapsed time and the one-line delivery summary.
#pragma once

#include <cstdint>
#include <string>

#include "result/takeoff.hpp"

namespace tessary {

// US English with thousands separators and at most two decimals ("1,234", "0.33").
std::string formatNumber(double value);

// "<1s", "59s", "2m05s".
std::string formatElapsedShort(int64_t milliseconds);

// "Harbor Plaza: 12 sheets, 1 item, 0 conflicts, 2m05s, truth panel GREEN"
std::string formatDeliverySummary(const std::string& planSetName, const TakeoffResult& result,
                                  int64_t elapsedMs);

} // namespace tessary
