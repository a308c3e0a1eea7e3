// A line's label part and the attribute (and feature) it names.
#include <sstream>
#include <vector>

#include "common/text.hpp"
#include "conflicts/facts.hpp"

namespace tessary {

std::optional<LabelSplit> splitLabel(std::string_view text) {
    std::size_t at = text.find_first_of(":=");
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    return LabelSplit{std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
}

std::optional<LabelAttribute> findAttributeInLabel(std::string_view label) {
    std::vector<std::string> words;
    std::istringstream in{std::string(label)};
    for (std::string w; in >> w;)
        words.push_back(w);
    for (std::size_t dropped = 0; dropped < words.size(); ++dropped) {
        std::string tail;
        for (std::size_t i = dropped; i < words.size(); ++i)
            tail += (i > dropped ? " " : "") + words[i];
        if (auto attribute = recognizeAttribute(tail)) {
            std::string subject;
            for (std::size_t i = 0; i < dropped; ++i)
                subject += (i > 0 ? " " : "") + words[i];
            return LabelAttribute{*attribute, subject};
        }
    }
    return std::nullopt;
}

} // namespace tessary
