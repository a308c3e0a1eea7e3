#include "deliverables/summary/summary_texts.hpp"

#include <fmt/format.h>

#include "common/numbers.hpp"

namespace tessary {
namespace {

std::string counted(std::size_t n, const char* word) {
    return fmt::format("{} {}{}", n, word, n == 1 ? "" : "s");
}

} // namespace

std::string formatNumber(double value) {
    return formatGrouped(value, 2);
}

std::string formatElapsedShort(int64_t milliseconds) {
    const auto seconds = static_cast<int64_t>(roundHalfUp(double(milliseconds) / 1000));
    if (seconds < 1) return "<1s";
    if (seconds < 60) return fmt::format("{}s", seconds);
    return fmt::format("{}m{:02}s", seconds / 60, seconds % 60);
}

std::string formatDeliverySummary(const std::string& planSetName, const TakeoffResult& result,
                                  int64_t elapsedMs) {
    return fmt::format("{}: {}, {}, {}, {}, truth panel {}", planSetName,
                       counted(result.sheets.size(), "sheet"), counted(result.items.size(), "item"),
                       counted(result.conflicts.size(), "conflict"), formatElapsedShort(elapsedMs),
                       result.truth.ok ? "GREEN" : "AMBER");
}

} // namespace tessary
