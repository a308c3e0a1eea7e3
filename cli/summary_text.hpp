// The readable summary of a Takeoff result that `tessary analyze` prints.
#pragma once

#include <string>

#include "result/takeoff.hpp"

namespace tessary::cli {

std::string summaryText(const TakeoffResult& result);

} // namespace tessary::cli
