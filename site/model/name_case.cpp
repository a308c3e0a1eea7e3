// nameCase: a name written in capitals as a name ("HERON POINT DRIVE" → "Heron Point Drive").
#include "common/text.hpp"
#include "site/model/site_steps.hpp"

namespace tessary {

std::string nameCase(std::string_view text) {
    std::string out = toLower(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        bool startsWord = i == 0 || isSpace(out[i - 1]) || out[i - 1] == '-';
        // Only a lower-case letter changes; digits and '_' are word characters already upright.
        if (startsWord && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 32);
    }
    return out;
}

} // namespace tessary
