// How the tag detectors cut a plan line into the words that may be marks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessary {

// A line that may carry tags is short: at most this many characters and words.
inline constexpr std::size_t kMaxTagLineLength = 40;
inline constexpr std::size_t kMaxTagLineWords = 4;

// The words of a text, split at white space.
std::vector<std::string> splitWords(const std::string& text);
// Trailing ( ) , . ; : and leading opening parentheses removed.
std::string stripPunctuation(const std::string& word);

} // namespace tessary
