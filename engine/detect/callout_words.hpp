// Reading the words of a call-out: its category, its kind of work, and a title-case form.
#pragma once

#include <string>
#include <string_view>

namespace tessary {

// The category key a call-out's words name; "other" when none.
std::string classifyCallout(std::string_view text);
// "removal" when the words call for removing, demolishing, sawcutting, milling or abandoning;
// else "new".
std::string workOf(std::string_view text);
// Lower case with the first letter and every letter after white space in upper case.
std::string titleCase(std::string_view text);

} // namespace tessary
