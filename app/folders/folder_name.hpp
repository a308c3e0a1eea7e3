// The folder name a plan set's deliverables are written under.
#pragma once

#include <string>
#include <string_view>

namespace tessary {

// Runs of the characters \ / : * ? " < > | and of control characters become one space, runs
// of white space one space, the ends are trimmed, then the first 80 characters kept; an empty
// result, or one that is only dots (which would name the folder itself or its parent), is
// "Plan set".
std::string folderNameFor(std::string_view planSetName);

} // namespace tessary
