// Small helpers for the lists of texts items carry (sheet labels, reasons, notes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// The texts joined by the separator.
std::string joinTexts(const std::vector<std::string>& texts, std::string_view separator);
// Appends the text unless the list already holds it (lists keep first-seen order).
void addUnique(std::vector<std::string>& texts, const std::string& text);

} // namespace tessary
