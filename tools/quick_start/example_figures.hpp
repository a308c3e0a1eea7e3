// The example plan set's figures that the quick-start guide quotes, as the analysis finds them.
#pragma once

#include <cstddef>
#include <string>

#include "result/takeoff.hpp"

namespace tessary::quickstart {

struct ExampleFigures {
    std::size_t sheets = 0;
    std::size_t items = 0;
    std::size_t conflicts = 0;
    std::size_t toVerify = 0;
    // The first conflict's id and headline, as the conflicts view lists it; empty without one.
    std::string firstConflictId;
    std::string firstConflictHeadline;
};

ExampleFigures exampleFigures(const TakeoffResult& result);

} // namespace tessary::quickstart
