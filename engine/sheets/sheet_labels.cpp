// Sheet records for a whole set, each with a label no other sheet shares.
#include <fmt/format.h>

#include <unordered_map>

#include "sheets/sheet_index.hpp"

namespace tessary {

std::vector<Sheet> indexSheets(const std::vector<PageModel>& pages) {
    std::vector<Sheet> sheets;
    sheets.reserve(pages.size());
    for (const PageModel& page : pages)
        sheets.push_back(readTitleBlock(page));
    labelSheets(sheets);
    return sheets;
}

void labelSheets(std::vector<Sheet>& sheets) {
    std::unordered_map<std::string, int> uses;
    for (Sheet& sheet : sheets) {
        std::string label =
            sheet.number.empty() ? fmt::format("Page {}", sheet.page + 1) : sheet.number;
        int use = ++uses[label];
        sheet.label = use == 1 ? label : fmt::format("{} ({})", label, use);
    }
}

} // namespace tessary
