/*
 * Joins lists of texts and appends to them without duplicates.
 */
#include "detect/text_lists.hpp"

#include <algorithm>

namespace tessary {

std::string joinTexts(const std::vector<std::string>& texts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += separator;
        out += texts[i];
    }
    return out;
}

void addUnique(std::vector<std::string>& texts, const std::string& text) {
    // Compares exactly and scans the whole list, which suits short lists only.
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
}

} // namespace tessary
