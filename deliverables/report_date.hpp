// Dates as the deliverables print them: US English, in the machine's local time zone.
#pragma once

#include <chrono>
#include <string>

namespace tessary {

// Medium date and short time, e.g. "Dec 14, 2026, 7:44 AM". Follows TZ.
std::string mediumDateShortTime(std::chrono::system_clock::time_point when);

// Long date, e.g. "December 14, 2026". Follows TZ.
std::string longDate(std::chrono::system_clock::time_point when);

// The moment a result's finishedAt names; `fallback` when the text is not a stored time or
// names one the clock cannot hold.
std::chrono::system_clock::time_point finishedTime(const std::string& finishedAt,
                                                   std::chrono::system_clock::time_point fallback);

} // namespace tessary
