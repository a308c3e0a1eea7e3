// Writing the deliverables the command line produces into a folder.
#pragma once

#include <filesystem>
#include <vector>

#include "result/takeoff.hpp"

namespace tessary::cli {

// Writes Discrepancies.md and Schedule.xlsx into `dir` (created when missing); each file is
// written beside its final name and renamed into place, so a failure never leaves half a
// file. Returns the paths written; throws std::runtime_error with one plain sentence.
std::vector<std::filesystem::path> writeDeliverables(const TakeoffResult& result,
                                                     const std::filesystem::path& dir);

} // namespace tessary::cli
