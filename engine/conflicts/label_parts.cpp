// A line's label part and the attribute (and feature) it names.
#include <sstream>
#include <vector>

#include "conflicts/facts.hpp"

namespace tessary {

std::optional<LabelSplit> splitLabel(std::string_view text) {
    std::size_t at = text.find_first_of(":=");
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    return LabelSplit{std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
}

std::optional<LabelAttribute> findAttributeInLabel(std::string_view label) {
    // The words joined by single spaces; each try is a tail of it, from the start of a word.
    std::string joined;
    std::vector<std::size_t> starts;
    std::istringstream in{std::string(label)};
    for (std::string w; in >> w;) {
        if (!joined.empty()) joined += ' ';
        starts.push_back(joined.size());
        joined += w;
    }
    for (std::size_t start : starts) {
        if (auto attribute = recognizeAttribute(std::string_view(joined).substr(start))) {
            std::string subject = start == 0 ? std::string() : joined.substr(0, start - 1);
            return LabelAttribute{*attribute, subject};
        }
    }
    return std::nullopt;
}

} // namespace tessary
