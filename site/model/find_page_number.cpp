// findPageNumber: the first 2–3 digit number a labelled line of the plan set carries.
#include <cstdlib>

#include "common/text.hpp"
#include "site/model/site_steps.hpp"

namespace tessary {

std::optional<double> findPageNumber(const std::vector<PageModel>& pages, const Regex& pattern) {
    static const Regex number(R"((\d{2,3}(?:\.\d{1,2})?))");
    for (const PageModel& page : pages) {
        for (const TextLine& line : page.lines) {
            std::string text = toUpper(line.text);
            auto match = pattern.search(text);
            if (!match) continue;
            std::string_view part = match->groupCount() > 1 ? match->group(1) : match->group(0);
            auto found = number.search(part);
            if (found) return std::strtod(std::string(found->group(1)).c_str(), nullptr);
        }
    }
    return std::nullopt;
}

} // namespace tessary
