// A generated Takeoff result of a given size over 300 sheets, for the writer benchmarks.
#pragma once

#include "result/takeoff.hpp"

namespace tessary::bench {

TakeoffResult largeResult(int items, int conflicts);

} // namespace tessary::bench
