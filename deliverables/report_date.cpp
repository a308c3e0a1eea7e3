/*
 * Formats a moment as an English date in the process's local time zone, and turns a finishing
 * timestamp in text form into such a moment. Both formatters return an empty string when the local
 * time cannot be worked out. finishedTime reports no error either: an unusable timestamp gives the
 * caller's fallback.
 */
#include "deliverables/report_date.hpp"

#include <array>
#include <ctime>
#include <fmt/format.h>

#include "common/numbers.hpp"

namespace tessary {

namespace {

// Month names are fixed rather than taken from the C locale, which the process may have changed.
constexpr std::array<const char*, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr std::array<const char*, 12> kLongMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

bool localTime(std::chrono::system_clock::time_point when, std::tm& local) {
    // Rounding down, not toward zero, keeps times before 1970 in their own second: -0.5 s belongs
    // to second -1.
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(when));
    // localtime_r is not required to read the time zone setting itself, so it is loaded first.
    tzset();
    return localtime_r(&t, &local) != nullptr;
}

} // namespace

std::string longDate(std::chrono::system_clock::time_point when) {
    std::tm local{};
    if (!localTime(when, local)) return "";
    // tm_mon counts from 0 and tm_year from 1900: 2, 5 and 124 give "March 5, 2024".
    return fmt::format("{} {}, {}", kLongMonths[static_cast<size_t>(local.tm_mon)], local.tm_mday,
                       local.tm_year + 1900);
}

std::string mediumDateShortTime(std::chrono::system_clock::time_point when) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(when);
    const std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm local{};
    tzset();
    if (localtime_r(&t, &local) == nullptr) return "";
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    return fmt::format("{} {}, {}, {}:{:02} {}", kShortMonths[static_cast<size_t>(local.tm_mon)],
                       local.tm_mday, local.tm_year + 1900, hour12, local.tm_min,
                       local.tm_hour < 12 ? "AM" : "PM");
}

std::chrono::system_clock::time_point finishedTime(const std::string& finishedAt,
                                                   std::chrono::system_clock::time_point fallback) {
    using namespace std::chrono;
    const int64_t ms = parseIsoUtcMs(finishedAt);
    // The clock counts nanoseconds in 64 bits: years past 2262 (or before 1677) do not fit.
    constexpr int64_t kLatest = duration_cast<milliseconds>(system_clock::duration::max()).count();
    // The range is checked before the conversion, which would otherwise overflow. As -1 stands for
    // failure, the millisecond just before 1970 also gets the fallback.
    if (ms == -1 || ms > kLatest || ms < -kLatest) return fallback;
    return system_clock::time_point(milliseconds(ms));
}

} // namespace tessary
