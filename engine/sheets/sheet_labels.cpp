// Sheet records for a whole set, each with a label no other sheet shares.
#include <fmt/format.h>

#include <unordered_map>

#include "common/pages_in_parallel.hpp"
#include "sheets/sheet_index.hpp"

namespace tessary {

std::vector<Sheet> indexSheets(const std::vector<PageModel>& pages) {
    const std::set<std::string> repeated = repeatedTitleBlockLines(pages);
    std::vector<Sheet> sheets =
        collectByPage<Sheet>(pages.size(), [&pages, &repeated](std::size_t p, std::vector<Sheet>& out) {
            Sheet sheet = readTitleBlock(pages[p], repeated);
            if (sheet.kind != "raster") {
                sheet.titleBlock = readTitleBlockFields(pages[p], repeated);
                applyTitleBlockReading(sheet);
            }
            sheet.fingerprint = sheetFingerprint(pages[p]);
            out.push_back(std::move(sheet));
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
