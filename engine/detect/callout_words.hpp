// Reading the words of a call-out: its category and its kind of work (titleCase lives with
// the shared text helpers).
#pragma once

#include <string>
#include <string_view>

#include "common/text.hpp"

namespace tessary {

// The category key a call-out's words name; "other" when none.
std::string classifyCallout(std::string_view text);
// "removal" when the words call for removing, demolishing, sawcutting, milling or abandoning;
// else "new".
std::string workOf(std::string_view text);

} // namespace tessary
