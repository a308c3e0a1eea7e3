// How the tag detectors cut a plan line into the words that may be marks.
#pragma once

#include <string>
#include <vector>

namespace tessary {

// The words of a text, split at white space.
std::vector<std::string> splitWords(const std::string& text);
// Trailing ( ) , . ; : and leading opening parentheses removed.
std::string stripPunctuation(const std::string& word);

} // namespace tessary
