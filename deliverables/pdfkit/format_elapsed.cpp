/*
 * Rounds to whole seconds before choosing the form, so 59,600 ms becomes 60 seconds and prints "1
 * min" rather than "60 s"; below ten seconds one decimal is kept.
 */
#include "deliverables/pdfkit/format_elapsed.hpp"

#include <fmt/format.h>

#include "common/numbers.hpp"

namespace tessary::pdfkit {

std::string formatElapsed(int64_t milliseconds) {
    if (milliseconds < 10000) return toFixed(double(milliseconds) / 1000, 1) + " s";
    const auto seconds = static_cast<int64_t>(roundHalfUp(double(milliseconds) / 1000));
    if (seconds < 60) return fmt::format("{} s", seconds);
    const int64_t minutes = seconds / 60, rest = seconds % 60;
    return rest == 0 ? fmt::format("{} min", minutes) : fmt::format("{} min {} s", minutes, rest);
}

} // namespace tessary::pdfkit
