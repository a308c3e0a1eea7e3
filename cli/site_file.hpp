// `tessary analyze --site FILE`: the site model of the analysed plan set as JSON.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/analyze_plan_set.hpp"

namespace tessary::cli {

// Writes the site model, or null when the set has no usable site. Throws std::runtime_error
// with one plain sentence when the file cannot be written.
void writeSiteFile(const std::shared_ptr<const std::vector<unsigned char>>& bytes,
                   const Analysis& analysis, const std::string& path);

} // namespace tessary::cli
