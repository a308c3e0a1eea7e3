// The sheet index as a readable text table.
#pragma once

#include <string>
#include <vector>

#include "result/takeoff.hpp"

namespace tessary::cli {

std::string sheetTable(const std::vector<Sheet>& sheets);

} // namespace tessary::cli
