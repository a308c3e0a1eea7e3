// Writing the deliverables `tessary analyze --out` produces into a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "result/takeoff.hpp"

namespace tessary::cli {

// Writes the five deliverables of `result` into `dir` (made when missing), all or nothing, the
// same way a run does. `elapsedMs` is the time the summary reports; `progress` hears the
// walkthrough's messages. Returns the paths written, in deliverables order; throws
// std::runtime_error with one plain sentence.
std::vector<std::filesystem::path>
writeDeliverables(const TakeoffResult& result,
                  const std::shared_ptr<const std::vector<unsigned char>>& planSet,
                  std::int64_t elapsedMs, const std::filesystem::path& dir,
                  const std::function<void(const std::string&)>& progress);

} // namespace tessary::cli
