// Number rounding and formatting with the semantics users and stored files expect
// (halves upward, exact-tie handling, en-US grouping).
#pragma once

#include <cstdint>
#include <string>

namespace tessary {

// floor(x + 0.5): halves go upward, also for negative numbers.
double roundHalfUp(double x);
// Rounded to one decimal, halves upward.
double round1(double x);
// Fixed notation with `digits` decimals of the exact binary value; exact ties go to the
// larger magnitude (0.125 -> "0.13", 2.5 -> "3", -2.5 -> "-3").
std::string toFixed(double x, int digits);
// Shortest decimal text that reads back as the same number, without exponent ("40", "2.5").
std::string shortest(double x);
// en-US digit grouping with at most `maxFraction` decimals, trailing zeros dropped, halves
// away from zero on the shortest round-trip decimal form ("1,234.5"; 2.675 -> "2.68", where
// toFixed gives "2.67"). A result that rounds to zero has no sign.
std::string formatGrouped(double x, int maxFraction = 2);
// The current time as ISO 8601 UTC with milliseconds ("2026-12-14T07:44:05.123Z").
std::string isoNowUtc();
// Milliseconds since the Unix epoch for an ISO 8601 UTC text of that form; -1 when malformed.
int64_t parseIsoUtcMs(const std::string& iso);
// An ISO 8601 UTC text for milliseconds since the epoch.
std::string isoFromMs(int64_t ms);

} // namespace tessary
