// Sheet records for a whole set, each with a label no other sheet shares.
#include <fmt/format.h>

#include <unordered_map>

#include "common/pages_in_parallel.hpp"
#include "sheets/sheet_index.hpp"

namespace tessary {

std::vector<Sheet> indexSheets(const std::vector<PageModel>& pages) {
    std::vector<Sheet> sheets =
        collectByPage<Sheet>(pages.size(), [&pages](std::size_t p, std::vector<Sheet>& out) {
            out.push_back(readTitleBlock(pages[p]));
        });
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
