// Changes.md: what changed between two versions of a plan set, written to be forwarded and
// read as plain text.
#pragma once

#include <chrono>
#include <string>

#include "compare/comparison.hpp"

namespace tessary {

// The whole text, lines joined by single line feeds, ending in one line feed. Dates show each
// version's finishedAt; `now` stands in only where that is not a stored time.
std::string
writeChangesMarkdown(const Comparison& comparison,
                     std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// An item's count as the change lists show it: "4 EA", "1,140 LF", or "to measure".
std::string countText(const ItemSide& side);

} // namespace tessary
