// Text helpers shared by every reader of PDF text: normalisation, white space, case.
#pragma once

#include <string>
#include <string_view>

namespace tessary {

// Unicode space characters (no-break, en/em/thin spaces, ideographic space …) become ASCII spaces.
std::string normalizeSpaces(std::string_view s);
// Runs of white space become one space (not trimmed).
std::string collapseWhitespace(std::string_view s);
// White space removed from both ends.
std::string trim(std::string_view s);
// Collapsed and trimmed.
std::string squish(std::string_view s);
// All white space removed.
std::string removeWhitespace(std::string_view s);
// Upper / lower case of ASCII and Latin-1 letters; other characters unchanged.
std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);
bool isSpace(char c);
// Number of Unicode code points.
std::size_t codePointLength(std::string_view s);
// The text with every byte sequence that is not valid UTF-8 (stray bytes, overlong forms,
// surrogates, code points past U+10FFFF) replaced by U+FFFD, one per maximal bad subpart as a
// browser's text decoder does; valid text comes back unchanged.
std::string validUtf8(std::string_view s);
// Lower case, then every letter at the start or after white space upper case ("Pond 1").
std::string titleCase(std::string_view s);

} // namespace tessary
