// Items whose locations do not land on their sheet become VERIFY with the spots listed.
#include <cmath>
#include <unordered_map>

#include "analysis/result_steps.hpp"
#include "common/numbers.hpp"

namespace tessary {

namespace {

bool landsOnSheet(const Location& loc, const Sheet* sheet) {
    if (!sheet || !std::isfinite(loc.inX) || !std::isfinite(loc.inY)) return false;
    return !(loc.inX < -0.5 || loc.inY < -0.5 || loc.inX > sheet->widthIn + 0.5 ||
             loc.inY > sheet->heightIn + 0.5);
}

} // namespace

OffSheetCheck checkOffSheet(std::vector<Item> items, const std::vector<Sheet>& sheets) {
    std::unordered_map<int, const Sheet*> sheetOfPage;
    for (const Sheet& sheet : sheets)
        sheetOfPage.try_emplace(sheet.page, &sheet);

    OffSheetCheck check;
    for (Item& item : items) {
        int bad = 0;
        std::string list;
        for (const Location& loc : item.locs) {
            auto it = sheetOfPage.find(loc.page);
            if (landsOnSheet(loc, it == sheetOfPage.end() ? nullptr : it->second)) continue;
            ++bad;
            list += (list.empty() ? "" : "; ") + loc.sheet + " @ " + toFixed(loc.inX, 1) + "in," +
                    toFixed(loc.inY, 1) + "in";
        }
        if (bad == 0) continue;
        ++check.offSheet;
        const std::size_t k = item.locs.size();
        std::string reason = std::to_string(bad) + " of " + std::to_string(k) +
                             (k == 1 ? " location" : " locations") + " do not land on the sheet (" +
                             list + ") \u2014 the coordinate is wrong, find it by eye";
        item.status = "VERIFY";
        item.reason = item.reason.empty() ? reason : item.reason + "; " + reason;
    }
    check.items = std::move(items);
    return check;
}

} // namespace tessary
