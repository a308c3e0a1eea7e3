// UTF-8 to code points and back, for the text the PDF kit measures and draws.
#pragma once

#include <string>
#include <string_view>

namespace tessary::pdfkit {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Each byte that does not start a valid, shortest-form sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t c);
std::string encodeUtf8(std::u32string_view text);

} // namespace tessary::pdfkit
