// Writing the deliverables the command line produces into a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "result/takeoff.hpp"

namespace tessary::cli {

// Writes Overlay.pdf, Schedule.xlsx, Discrepancies.md and Summary.pdf into `dir` (created when
// missing); each file is written beside its final name and renamed into place, so a failure
// never leaves half a file. `elapsedMs` is the time the summary reports. Returns the paths
// written; throws std::runtime_error with one plain sentence.
std::vector<std::filesystem::path> writeDeliverables(const TakeoffResult& result,
                                                     std::span<const unsigned char> planSet,
                                                     std::int64_t elapsedMs,
                                                     const std::filesystem::path& dir);

} // namespace tessary::cli
