// Items on the site frame: each placed at its first location on a mapped sheet, or listed as
// unplaced with the sheet it is drawn on; and the per-category counts of placed items.
#include <algorithm>

#include <fmt/format.h>

#include "site/model/site_steps.hpp"

namespace tessary {

namespace {

std::string whyUnplaced(const Item& item) {
    if (item.locs.empty()) return "shown on no sheet, so it could not be carried onto the site frame";
    return fmt::format("drawn only on {}, which could not be carried onto the site frame",
                       item.locs.front().sheet);
}

} // namespace

SiteItems placeItems(const std::vector<Item>& items, const SiteFrame& frame) {
    SiteItems out;
    for (const Item& item : items) {
        auto loc = std::find_if(item.locs.begin(), item.locs.end(),
                                [&](const Location& l) { return frame.isMapped(l.page); });
        if (loc != item.locs.end()) {
            FramePoint at = *frame.toFrame(loc->page, loc->inX, loc->inY);
            out.placed.push_back({item.n, item.key, item.mark, item.category, item.description,
                                  item.quantity, item.unit, item.quantityKnown, item.work,
                                  item.status, loc->sheet, at.x, at.y});
        } else {
            out.unplaced.push_back({item.n, item.description,
                                    item.locs.empty() ? "" : item.locs.front().sheet,
                                    whyUnplaced(item), item.category, item.quantity, item.unit,
                                    item.quantityKnown, item.work});
        }
    }
    return out;
}

std::vector<CategoryCount> categoryCounts(const std::vector<CategoryTotal>& totals,
                                          const std::vector<PlacedItem>& placed) {
    std::vector<CategoryCount> out;
    for (const CategoryTotal& total : totals) {
        if (total.empty) continue;
        int count = static_cast<int>(std::count_if(placed.begin(), placed.end(), [&](const auto& p) {
            return p.category == total.category;
        }));
        out.push_back({total.category, total.label, total.display, count});
    }
    return out;
}

} // namespace tessary
