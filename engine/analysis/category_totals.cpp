// Totals by category: the sums by unit and work, and the one-line form shown to the user.
#include <algorithm>

#include "analysis/result_steps.hpp"
#include "common/numbers.hpp"
#include "result/categories.hpp"

namespace tessary {

namespace {

// Sums of known quantities by unit and work, in order of first item; totals that are not
// above zero dropped; new work before removal.
std::vector<TotalPart> partsOf(const std::vector<const Item*>& items) {
    std::vector<TotalPart> parts;
    for (const Item* item : items) {
        if (!item->quantityKnown) continue;
        auto part = std::find_if(parts.begin(), parts.end(), [&](const TotalPart& p) {
            return p.unit == item->unit && p.work == item->work;
        });
        if (part == parts.end()) part = parts.insert(parts.end(), {item->unit, item->work, 0});
        part->total += item->quantity;
    }
    std::erase_if(parts, [](const TotalPart& p) { return !(p.total > 0); });
    std::stable_partition(parts.begin(), parts.end(),
                          [](const TotalPart& p) { return p.work == "new"; });
    return parts;
}

std::string displayOf(const std::vector<TotalPart>& parts, int rows, int unknown) {
    if (rows == 0) return "None in this set";
    std::string out;
    auto add = [&out](const std::string& piece) { out += (out.empty() ? "" : " \u00B7 ") + piece; };
    for (const TotalPart& part : parts)
        add(formatGrouped(part.total, 2) + " " + part.unit +
            (part.work == "removal" ? " removed" : ""));
    if (unknown != 0) add(std::to_string(unknown) + " to measure");
    return out.empty() ? "to measure" : out;
}

} // namespace

std::vector<CategoryTotal> categoryTotals(const std::vector<Item>& items,
                                          const std::set<std::string>& families) {
    std::vector<CategoryTotal> totals;
    for (const CategoryInfo& category : categoryTable()) {
        std::vector<const Item*> members;
        for (const Item& item : items)
            if (item.category == category.key) members.push_back(&item);
        if (members.empty() && !families.contains(category.family)) continue;

        CategoryTotal total;
        total.category = category.key;
        total.label = category.label;
        total.unitHint = category.unitHint;
        total.rows = static_cast<int>(members.size());
        for (const Item* item : members) {
            if (!item->quantityKnown) ++total.unknown;
            if (item->status == "VERIFY") ++total.verify;
        }
        total.parts = partsOf(members);
        total.display = displayOf(total.parts, total.rows, total.unknown);
        total.empty = members.empty();
        totals.push_back(std::move(total));
    }
    return totals;
}

} // namespace tessary
